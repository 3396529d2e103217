// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse through the real main window on the offscreen platform: drags that turn a slice, also
// when released off the view or the window, drags that turn the view, and the on-screen sliders.

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "base/settings.h"
#include "main_window_fixture.h"
#include "render/lattice.h"
#include "render/sliders.h"

namespace tesseron {
namespace {

using test::MainWindowTest;

TEST_F(MainWindowTest, DragAcrossAFaceTurnsItsSlice) {
    // Front face (2), row 1: from the left sticker to the middle one.
    const QPoint from = CentreOf(2 * 9 + 3), to = CentreOf(2 * 9 + 4);
    QTest::mousePress(&View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&View(), (from + to) / 2);
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
    const int code = Animation.TurnCode;
    ASSERT_NE(code, -1);
    EXPECT_EQ(MoveHistory.HistoryLength, 1);
    ASSERT_TRUE(WaitForRest());
    EXPECT_EQ(Colours(Facelets), SolvedThen(code));
    ASSERT_TRUE(WaitForTheScreen());
    // The dragged row moved on: the start sticker now shows another face's colour.
    EXPECT_NE(Screen().pixel(from), ColourOnScreen(2));
}

TEST_F(MainWindowTest, OnlyTheLeftButtonTurns) {
    const QPoint from = CentreOf(2 * 9 + 3), to = CentreOf(2 * 9 + 4);
    QTest::mousePress(&View(), Qt::RightButton, {}, from);
    QTest::mouseRelease(&View(), Qt::RightButton, {}, to);
    EXPECT_EQ(Animation.TurnCode, -1);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
}

TEST_F(MainWindowTest, DragOffTheCubeRotatesTheView) {
    const Matrix3 start = ViewMatrix;
    const QPoint from(20, View().height() - 20);
    QTest::mousePress(&View(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(&View(), from + QPoint(8 * step, 0));
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, from + QPoint(80, 0));
    EXPECT_NE(ViewMatrix, start);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
}

// A drag through the window as the platform delivers it: pressed on the view, which then holds
// the mouse, moved and released wherever the points lie (view coordinates, maybe negative).
void DragThroughTheWindow(MainWindow& window, QPoint from, QPoint to) {
    QWindow* w = window.windowHandle();
    const auto at = [&](QPoint p) { return window.View().mapTo(&window, p); };
    QTest::mousePress(w, Qt::LeftButton, {}, at(from));
    QTest::mouseMove(w, at((from + to) / 2));
    QTest::mouseMove(w, at(to));
    QTest::mouseRelease(w, Qt::LeftButton, {}, at(to));
}

TEST_F(MainWindowTest, DragReleasedAboveTheViewTurnsTheSliceUpwards) {
    // From the Front face's centre sticker straight up (its column runs up the screen in the
    // start-up view): onto the sticker above it, near the view's top edge, on the menu bar, and
    // above the window.
    const QPoint from = CentreOf(2 * 9 + 4);
    const int viewTop = View().mapTo(window_.get(), QPoint(0, 0)).y();
    ASSERT_GT(viewTop, 10); // the menu bar and toolbar lie above the view
    const struct {
        const char* what;
        QPoint to;
    } cases[] = {
        {"onto the sticker above", CentreOf(2 * 9 + 3)},
        {"near the view's top", {from.x(), 2}},
        {"on the menu bar", {from.x(), 5 - viewTop}},
        {"above the window", {from.x(), -viewTop - 40}},
    };
    int upwards = -1;
    for (const auto& c : cases) {
        ResetToSolved();
        RefreshView();
        DragThroughTheWindow(*window_, from, c.to);
        EXPECT_EQ(MoveHistory.HistoryLength, 1) << c.what;
        const int code = Animation.TurnCode;
        ASSERT_NE(code, -1) << c.what;
        if (upwards == -1) upwards = code;
        EXPECT_EQ(code, upwards) << c.what << " at y " << c.to.y();
        ASSERT_TRUE(WaitForRest()) << c.what;
        EXPECT_EQ(Colours(Facelets), SolvedThen(upwards)) << c.what;
    }
}

// The on-screen sliders shown: the settings file of the program folder says HideBars=0.
class MainWindowWithSlidersTest : public MainWindowTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Put("Tesseron.ini", "HideBars=0\n"));
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        ASSERT_EQ(Settings.HideSliders, 0);
        // Laid out by the window's start-up, before any paint.
        ASSERT_GT(Sliders.TopSliderRect.right, 0);
    }
};

TEST_F(MainWindowWithSlidersTest, SliderDraggedPastTheViewsEdgeStopsAtTheNearEnd) {
    // The top slider past the view's left edge and the left slider past its top edge (onto the
    // toolbar): each stops at its own end, -180 degrees, never at the far end.
    const SliderState& s = Sliders;
    const int viewTop = View().mapTo(window_.get(), QPoint(0, 0)).y();
    const Matrix3 start = ViewMatrix;
    const QPoint topThumb(s.TopSliderThumb, (s.TopSliderRect.top + s.TopSliderRect.bottom) / 2);
    DragThroughTheWindow(*window_, topThumb, {-30, topThumb.y()});
    EXPECT_EQ(s.TopSliderAngle, -180.0);
    EXPECT_NE(ViewMatrix, start);

    const QPoint leftThumb((s.LeftSliderRect.left + s.LeftSliderRect.right) / 2, s.LeftSliderThumb);
    DragThroughTheWindow(*window_, leftThumb, {leftThumb.x(), 5 - viewTop});
    EXPECT_EQ(s.LeftSliderAngle, -180.0);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
}

} // namespace
} // namespace tesseron
