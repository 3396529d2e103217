// SPDX-License-Identifier: GPL-3.0-or-later
// The real painter through the QImage canvas: every facelet in view shows its colour at its
// centre, at the identity view and at a turned one, at both pixel ratios.

#include <gtest/gtest.h>

#include "animation/turn.h"
#include "app/input_router.h"
#include "app/startup.h"
#include "base/platform.h"
#include "model/cube.h"
#include "qt/qimage_canvas.h"
#include "render/colours.h"
#include "render/lattice.h"
#include "render/painter.h"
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

// A turn shown at a new angle in every frame, as between ticks, keeps no outlines of the turning
// layer: what the canvas keeps after many such frames is what it kept after the first one. The
// frames are still exactly what a fresh canvas paints.
TEST(PainterPixels, ATurnAtNewAnglesKeepsNoOutlinesOfTheTurningLayer) {
    HeadlessPlatform platform({480, 536});
    ScopedPlatform installed(platform);
    ResetCoreState();
    StartView();
    QImageCanvas canvas;
    OnPaint(canvas);
    StartTurn(2);
    SetTurnAngle(1);
    RefreshView();
    OnPaint(canvas);
    const size_t afterFirst = canvas.KeptOutlineBytes();
    for (int step = 1; step < 60; ++step) {
        ShowTurnAt(1 + step * 1.37);
        OnPaint(canvas);
    }
    EXPECT_EQ(canvas.KeptOutlineBytes(), afterFirst);
    QImageCanvas fresh;
    OnPaint(fresh);
    EXPECT_EQ(canvas.Frame(), fresh.Frame());
    DropTurn();
    ResetCoreState();
}

// At the smallest view, at both pixel ratios, every status line the program shows stays clear of
// the key layout indicator and of the view's sides: a line too wide is broken into lines, the
// last at the bottom. Beside the text's room the frame is the one with no status text at all.
TEST(PainterPixels, StatusLineAtTheSmallestViewIsNeitherCutNorOverTheIndicator) {
    const Size client{160, 180}; // CubeView's minimum
    const char* const texts[] = {
        "Turns=1024/1024",
        "Preparing tables\u2026",
        "Construct Mode: reachable",
        "Construct Mode: not reachable (twist)",
        "Construct Mode: not reachable (colours)",
        "Construct Mode: not reachable (twist, flip, swap)",
    };
    for (const double ratio : {1.0, 2.0}) {
        HeadlessPlatform platform(client);
        ScopedPlatform installed(platform);
        ResetCoreState();
        StartView();
        const auto frame = [&](const std::string& text, int mode) {
            QImageCanvas canvas(ratio);
            PaintMainWindow(canvas, client, {text, mode, false});
            return canvas.Frame();
        };
        for (const int mode : {0, 1, 2}) {
            const QImage bare = frame("", mode);
            for (const char* text : texts) {
                const QImage shown = frame(text, mode);
                const int height = Painter.StatusTextHeight;
                ASSERT_GT(height, 0);
                // The text's room: 16 pixels in from either side, over the lines' height.
                int differing = 0;
                for (int y = static_cast<int>((client.height - height - 1) * ratio);
                     y < static_cast<int>(client.height * ratio); ++y)
                    for (int x = 0; x < static_cast<int>(client.width * ratio); ++x) {
                        const bool room = x >= static_cast<int>(16 * ratio) &&
                                          x < static_cast<int>((client.width - 16) * ratio);
                        if (!room && shown.pixel(x, y) != bare.pixel(x, y)) ++differing;
                    }
                EXPECT_EQ(differing, 0) << text << " ratio " << ratio << " layout " << mode;
            }
        }
    }
    ResetCoreState();
}

} // namespace
} // namespace tesseron
