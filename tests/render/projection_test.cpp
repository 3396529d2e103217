// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/projection.h"

#include <gtest/gtest.h>

#include "animation/turn.h"
#include "render/painter.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"

namespace tesseron {
namespace {

// Tests how the cube is scaled to the client area and which screen rectangles are invalidated when
// the view or a turning layer changes. Tests set platform.Client as input and read
// platform.Invalidated as output.
class Fit : public test::CoreTest {
  protected:
    // Its client area starts at 240 by 268, the size behind the expected numbers wherever a test
    // sets none.
    test::ScopedRecordingPlatform platform;
};

// The limits start inverted, so the first point replaces all four; an empty range leaves each min
// above its max.
struct Span {
    int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
};

// Covers the half-open range from..to of ScreenPointTable, so 0, 128 takes in both the cube's
// points and the turning copies from 64 on.
Span SpanOf(int from, int to) {
    Span s;
    for (int i = from; i < to; ++i) {
        s.minX = std::min(s.minX, ScreenPointTable[i].x);
        s.maxX = std::max(s.maxX, ScreenPointTable[i].x);
        s.minY = std::min(s.minY, ScreenPointTable[i].y);
        s.maxY = std::max(s.maxY, ScreenPointTable[i].y);
    }
    return s;
}

TEST_F(Fit, Client240By268AtTheIdentityView) {
    PrepareVertices();
    ApplyViewMatrix();
    // A trial projection at scale 1000 gives the extents the fit starts from: 10392 across (5316 +
    // 5076) and 11998 down (6133 + 5865).
    ProjectVertices(1000.0, 120, 134);
    const Span measured = SpanOf(0, 128);
    EXPECT_EQ(measured.minX, -5076);
    EXPECT_EQ(measured.maxX, 5316);
    EXPECT_EQ(measured.minY, -5865);
    EXPECT_EQ(measured.maxY, 6133);

    FitViewToWindow();
    EXPECT_EQ(Projection.HalfWidth, 120);
    EXPECT_EQ(Projection.HalfHeight, 134);
    // The height decides: 228 / 11998 is about 0.01900, below 200 / 10392, about 0.01925, with 40
    // pixels taken off each client side.
    EXPECT_DOUBLE_EQ(Projection.ViewScale, 228.0 / 11998 * 1000.0 / 1.2);
    EXPECT_NEAR(Projection.ViewScale, 15.836, 0.001);
    const Span fitted = SpanOf(0, 128);
    EXPECT_EQ(fitted.minX, 37);
    EXPECT_EQ(fitted.maxX, 202);
    EXPECT_EQ(fitted.minY, 38);
    EXPECT_EQ(fitted.maxY, 229);
    // 180 / 120 across and 180 / 134 down, so the drag scales follow the half sizes.
    EXPECT_DOUBLE_EQ(Projection.DragScaleX, 1.5);
    EXPECT_NEAR(Projection.DragScaleY, 1.3433, 1e-4);
}

TEST_F(Fit, OddSizesLoseTheirLastPixel) {
    const struct {
        Size Client;
        int HalfWidth, HalfHeight;
    } cases[] = {{{240, 268}, 120, 134},
                 {{241, 268}, 120, 134},
                 {{241, 269}, 120, 134},
                 {{481, 536}, 240, 268}};
    for (const auto& c : cases) {
        platform.Client = c.Client;
        test::FitIdentityView();
        EXPECT_EQ(Projection.HalfWidth, c.HalfWidth);
        EXPECT_EQ(Projection.HalfHeight, c.HalfHeight);
    }
}

TEST_F(Fit, DegenerateFitsKeepThePreviousScaleAndCentre) {
    test::FitIdentityView();
    const ProjectionState good = Projection;
    // Both are copies, so later fits cannot change what they are compared with.
    const auto points = ScreenPointTable;
    for (Size client :
         {Size{0, 0}, Size{1, 268}, Size{40, 268}, Size{41, 268}, Size{240, 20}, Size{-5, 300}}) {
        platform.Client = client;
        // A side of 40 leaves nothing after the 40 pixel margin, and 41 is first halved to 20,
        // which makes it 40 again.
        FitViewToWindow();
        EXPECT_EQ(Projection.ViewScale, good.ViewScale) << client.width << "x" << client.height;
        EXPECT_EQ(Projection.HalfWidth, good.HalfWidth);
        EXPECT_EQ(Projection.DragScaleY, good.DragScaleY);
        EXPECT_EQ(ScreenPointTable, points);
    }
    // A vertex table with no extent, as before the first preparation.
    platform.Client = {300, 300};
    owned::ViewVertexTable = {};
    FitViewToWindow();
    EXPECT_EQ(Projection.ViewScale, good.ViewScale);
    EXPECT_EQ(Projection.HalfWidth, good.HalfWidth);
    EXPECT_EQ(ScreenPointTable[0], points[0]);
}

TEST_F(Fit, CubeExtentCoversTheCopiesOnlyDuringATurn) {
    test::FitIdentityView();
    // Move a turning copy far out: only a turn's box may include it.
    owned::ScreenPointTable[100] = {500, 600};
    InvalidateCubeExtent();
    ASSERT_EQ(platform.Invalidated.size(), 1u);
    // The projected extent 37..202 by 38..229, widened by 3 pixels on every side.
    EXPECT_EQ(platform.Invalidated[0], (Rect{34, 35, 205, 232}));
    // Drops the first box, so the size check below counts only the one made during the turn.
    platform.Clear();
    StartTurn(4);
    InvalidateCubeExtent();
    ASSERT_EQ(platform.Invalidated.size(), 1u);
    EXPECT_EQ(platform.Invalidated[0], (Rect{34, 35, 503, 603}));
}

TEST_F(Fit, StatusStripFollowsEveryBoxOnceTextWasPainted) {
    test::FitIdentityView();
    // Set by hand because nothing is painted here; the strip is then the bottom 13 rows of the
    // painted area, 268 - 13 = 255.
    owned::Painter.StatusTextHeight = 13;
    owned::Painter.PaintedWidth = 240;
    owned::Painter.PaintedHeight = 268;
    StartTurn(0);
    InvalidateTurningExtent();
    ASSERT_EQ(platform.Invalidated.size(), 2u);
    EXPECT_EQ(platform.Invalidated[1], (Rect{0, 255, 240, 268}));
    // The turning box is the top layer's: narrower in y than the cube's.
    const Rect box = platform.Invalidated[0];
    EXPECT_EQ(box.left, 34);
    EXPECT_EQ(box.right, 205);
    EXPECT_EQ(box.top, 35);
    EXPECT_LT(box.bottom, 232);
}

TEST_F(Fit, RefreshViewTwiceInvalidatesTheSameBoxFourTimes) {
    test::FitIdentityView();
    const auto before = ScreenPointTable;
    RefreshView();
    RefreshView();
    // Each refresh invalidates the box before and the box after; with the view unchanged all four
    // coincide.
    ASSERT_EQ(platform.Invalidated.size(), 4u);
    for (const Rect& r : platform.Invalidated) EXPECT_EQ(r, platform.Invalidated[0]);
    EXPECT_EQ(ScreenPointTable, before);
}

TEST_F(Fit, RefreshTurningLayerMovesOnlyTheTurningBlock) {
    test::FitIdentityView();
    StartTurn(0);
    owned::Animation.TurnAngle = 45;
    // Taken after the angle is set, so any difference comes from the refresh alone.
    const auto before = ScreenPointTable;
    RefreshTurningLayer();
    for (int i = 0; i < 64; ++i) EXPECT_EQ(ScreenPointTable[i], before[i]);
    EXPECT_NE(ScreenPointTable[64], before[64]);
    ASSERT_EQ(platform.Invalidated.size(), 2u);
    // The box after is that of the turned layer, not the one before.
    EXPECT_NE(platform.Invalidated[1], platform.Invalidated[0]);
}

} // namespace
} // namespace tesseron
