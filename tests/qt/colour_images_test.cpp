// SPDX-License-Identifier: GPL-3.0-or-later
// The colour dialog's pictures through the QImage canvas: each shows in red exactly the part
// its entry colours, at both pixel ratios.

#include <gtest/gtest.h>

#include <string>

#include "qt/qimage_canvas.h"
#include "ui/colour_images.h"
#include "ui/option_dialogs.h"

namespace tesseron {
namespace {

// Places in the picture, each well inside one region of the drawing (a facelet's middle, the
// frame around the cube, a point of the outline).
struct Place {
    const char* Name;
    ScreenPoint Point;
};

TEST(ColourImages, EachPictureShowsItsPartInRed) {
    const Place places[] = {
        {"right face, lower middle", ColourImagePoint(0, -2, 3)},
        {"front face, lower middle", ColourImagePoint(3, -2, 0)},
        {"top face, right", ColourImagePoint(-2, 3, 0)},
        {"top face, left", ColourImagePoint(0, 3, -2)},
        {"right face, upper middle", ColourImagePoint(0, 2, 3)},
        {"front face, upper middle", ColourImagePoint(3, 2, 0)},
        {"beside the cube", {2, 2}},
        {"the outline's left edge", {ColourImagePoint(3, 0, -3).x, ColourImagePoint(3, 0, -3).y}},
    };
    // Per entry, which places are red: the hidden faces lie behind two faces in view each, the
    // panel under the top layer behind the upper rows of the front and right faces.
    const struct {
        int Entry;
        const char* Red; // one letter per place, 'R' red
    } cases[] = {
        // clang-format off
        {0, "R---R---"}, // Right
        {1, "--RR----"}, // Top
        {2, "-R---R--"}, // Front
        {3, "--R-R---"}, // Back, behind on the upper right
        {4, "RR------"}, // Bottom
        {5, "---R-R--"}, // Left, behind on the upper left
        {6, "------R-"}, // BackGround
        {7, "-------R"}, // Lines
        {8, "----RR--"}, // Internal
        // clang-format on
    };
    const QColor red(255, 0, 0);
    for (double ratio : {1.0, 2.0}) {
        for (const auto& c : cases) {
            QImageCanvas canvas(ratio);
            DrawColourImage(canvas, c.Entry);
            const QImage image = canvas.Frame();
            ASSERT_EQ(image.size(), QSize(ColourImageWidth, ColourImageHeight) * ratio);
            for (int i = 0; i < 8; ++i) {
                const ScreenPoint p = places[i].Point;
                const QColor seen =
                    image.pixelColor(static_cast<int>(p.x * ratio), static_cast<int>(p.y * ratio));
                EXPECT_EQ(seen == red, c.Red[i] == 'R')
                    << ColourEntryNames[c.Entry] << ", " << places[i].Name << ", ratio " << ratio
                    << ": " << seen.name().toStdString();
            }
        }
    }
}

} // namespace
} // namespace tesseron
