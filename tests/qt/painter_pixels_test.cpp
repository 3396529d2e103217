// SPDX-License-Identifier: GPL-3.0-or-later
// The real painter through the QImage canvas: every facelet in view shows its colour at its
// centre, at the identity view and at a turned one, at both pixel ratios.

#include <gtest/gtest.h>

#include "app/input_router.h"
#include "app/startup.h"
#include "base/platform.h"
#include "model/cube.h"
#include "qt/qimage_canvas.h"
#include "render/colours.h"
#include "render/lattice.h"
#include "render/projection.h"
#include "support/owned_state.h"

namespace tesseron {
namespace {

struct ViewCase {
    double Y, X;
    double Ratio;
};

TEST(PainterPixels, EveryVisibleFaceletShowsItsColourAtItsCentre) {
    const ViewCase views[] = {{0, 0, 1.0}, {0, 0, 2.0}, {35, -25, 1.0}, {200, 60, 2.0}};
    for (const ViewCase& v : views) {
        HeadlessPlatform platform({480, 536});
        ScopedPlatform installed(platform);
        ResetCoreState();
        owned::ColourTable[4] = 0x336699; // not a colour any other face has
        for (int code : {3, 16, 9, 0, 13}) ApplyMove(code);
        StartView();
        RotateViewY(v.Y);
        RotateViewX(v.X);
        RefreshView();

        QImageCanvas canvas(v.Ratio);
        OnPaint(canvas);
        const QImage frame = canvas.Frame();
        int checked = 0;
        for (int i = 0; i < FaceletCount; ++i) {
            const Facelet& f = Facelets.Records[i];
            const ScreenPoint p0 = ScreenPointTable[f.Corner[0]],
                              p1 = ScreenPointTable[f.Corner[1]],
                              p2 = ScreenPointTable[f.Corner[2]],
                              p3 = ScreenPointTable[f.Corner[3]];
            const long long facing = static_cast<long long>(p2.y - p1.y) * (p0.x - p1.x) -
                                     static_cast<long long>(p2.x - p1.x) * (p0.y - p1.y);
            // Faces seen nearly edge-on have no inside wide enough to sample.
            const double area =
                std::abs(0.5 * ((p0.x - p2.x) * (p1.y - p3.y) - (p1.x - p3.x) * (p0.y - p2.y)));
            if (facing <= 0 || area < 150) continue;
            const int x = (p0.x + p1.x + p2.x + p3.x) / 4, y = (p0.y + p1.y + p2.y + p3.y) / 4;
            const QColor seen = frame.pixelColor(static_cast<int>(x * v.Ratio + v.Ratio / 2),
                                                 static_cast<int>(y * v.Ratio + v.Ratio / 2));
            EXPECT_EQ(seen, ToQColor(ColourTable[f.Colour]))
                << "facelet " << i << " view " << v.Y << "," << v.X << " ratio " << v.Ratio;
            ++checked;
        }
        EXPECT_GE(checked, 18) << "view " << v.Y << "," << v.X;
    }
    ResetCoreState();
}

} // namespace
} // namespace tesseron
