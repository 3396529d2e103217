// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window's size on the offscreen platform: the opening size for the room on the
// screen, the smallest view that still shows the cube, and resizing that refits and repaints.

#include <QSize>
#include <algorithm>
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "render/lattice.h"
#include "render/painter.h"

namespace tesseron {
namespace {

using test::MainWindowTest;

TEST(OpeningClientSize, StartSizeOrTheLargestOfItsShapeThatFits) {
    const QSize start(480, 536), minimum(160, 180);
    const struct {
        const char* what;
        QSize room, expected;
    } cases[] = {
        {"room to spare", {1200, 900}, {480, 536}},
        {"exactly the start size", {480, 536}, {480, 536}},
        {"too low: the height decides", {1000, 400}, {358, 400}},
        {"too narrow: the width decides", {300, 1000}, {300, 335}},
        {"one pixel too low", {480, 535}, {479, 535}},
        // 1280 x 900 at ratio 2, less a 4-pixel frame and 50 pixels of menu bar and toolbar.
        {"640 x 450 logical", {636, 396}, {354, 396}},
        {"below the minimum", {100, 120}, {160, 180}},
        {"low and wide: the minimum height", {1000, 150}, {160, 180}},
        {"no room at all", {-20, -50}, {160, 180}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpeningClientSize(start, c.room, minimum), c.expected) << c.what;
}

TEST_F(MainWindowTest, ShrinksNoFurtherThanTheSmallestViewThatStillShowsTheCube) {
    window_->resize(1, 1);
    ASSERT_TRUE(test::WaitFor([&] {
        return View().size() != QSize(480, 536) && Painter.PaintedHeight == View().height();
    }));
    EXPECT_EQ(View().size(), QSize(CubeView::MinimumWidth, CubeView::MinimumHeight));
    EXPECT_EQ(Painter.PaintedWidth, CubeView::MinimumWidth);
    EXPECT_EQ(Projection.HalfWidth, CubeView::MinimumWidth / 2);
    EXPECT_EQ(Projection.HalfHeight, CubeView::MinimumHeight / 2);
    ExpectTheCubeInsideTheView();
    // On screen: the front centre sticker shows its colour.
    ASSERT_TRUE(WaitForTheScreen());
    EXPECT_EQ(Screen().pixel(CentreOf(2 * 9 + 4)), ColourOnScreen(2));
}

TEST_F(MainWindowTest, ResizingRefitsAndRepaintsTheWholeView) {
    window_->resize(window_->size() + QSize(220, -136));
    ASSERT_TRUE(test::WaitFor([&] { return View().size() == QSize(700, 400); }));
    ASSERT_TRUE(WaitForTheScreen());
    EXPECT_EQ(Projection.HalfWidth, 350);
    EXPECT_EQ(Projection.HalfHeight, 200);
    EXPECT_EQ(Painter.PaintedWidth, 700);
    EXPECT_EQ(Painter.PaintedHeight, 400);
    // The newly uncovered right part shows the background, not stale pixels.
    EXPECT_EQ(Screen().pixel(690, 10), ColourOnScreen(BackgroundColour));
}

} // namespace
} // namespace tesseron
