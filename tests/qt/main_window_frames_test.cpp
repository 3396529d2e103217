// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window's frames on the offscreen platform: a turn shown between the ticks, a view
// at rest that paints nothing, and a view larger than the screens drawn in bands within their
// area.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "base/settings.h"
#include "main_window_fixture.h"
#include "render/projection.h"
#include "support/owned_state.h"

namespace tesseron {
namespace {

using test::MainWindowTest;

// Counts the paint events of a widget.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

// "Paints nothing" is checked over five ticks' worth of the event loop, once the screen shows the
// last frame expected.
constexpr int QuietTicks = 5;

TEST_F(MainWindowTest, ATurnIsShownBetweenTheTicksAndTheViewAtRestPaintsNothing) {
    ASSERT_TRUE(WaitForTheScreen());
    PaintCounter counter(View());
    test::RunTimerPeriods(QuietTicks, CubeView::TickInterval);
    EXPECT_EQ(counter.Paints, 0) << "at rest";
    EXPECT_FALSE(View().FramePending());

    // A slow turn: 45 ticks.
    owned::Settings.AnimationStep = 2;
    std::vector<double> between;
    QTest::keyClick(&View(), Qt::Key_1);
    ASSERT_NE(Animation.TurnCode, -1);
    ASSERT_TRUE(test::WaitFor([&] {
        if (Projection.TurnAngleShown != Animation.TurnAngle)
            between.push_back(Projection.TurnAngleShown);
        return Animation.TurnCode == NoMove;
    }));
    EXPECT_GT(between.size(), 20u) << "pictures between the ticks";
    ASSERT_TRUE(WaitForTheScreen());
    counter.Paints = 0;
    test::RunTimerPeriods(QuietTicks, CubeView::TickInterval);
    EXPECT_EQ(counter.Paints, 0) << "after the turn";
    EXPECT_FALSE(View().FramePending());
}

// Keeps the regions of the paint events that come while a turn runs.
class TurnPaints final : public QObject {
  public:
    explicit TurnPaints(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRegion> Regions;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && Animation.TurnCode != NoMove)
            Regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// The turn counter moves as the turn starts: the ticks and frames after it repaint no pixel of
// the status line, and the screen shows the new count all the same.
TEST_F(MainWindowTest, ATurnRepaintsTheStatusLineOnlyAsItStarts) {
    ASSERT_TRUE(WaitForTheScreen());
    owned::Settings.AnimationStep = 2;
    QTest::keyClick(&View(), Qt::Key_1);
    ASSERT_NE(Animation.TurnCode, -1);
    const QRect strip(0, Painter.PaintedHeight - Painter.StatusTextHeight, Painter.PaintedWidth,
                      Painter.StatusTextHeight);
    ASSERT_GT(strip.height(), 0);
    ASSERT_TRUE(test::WaitFor([&] { return Screen() == FreshFrame(); })) << "the count shown";
    TurnPaints paints(View());
    ASSERT_TRUE(test::WaitFor([&] { return Animation.TurnCode == NoMove; }));
    EXPECT_GT(paints.Regions.size(), 20u);
    for (const QRegion& region : paints.Regions)
        EXPECT_FALSE(region.intersects(strip))
            << region.boundingRect().y() << " " << region.boundingRect().height();
    ASSERT_TRUE(WaitForTheScreen());
}

// The backing store keeps the last frame: the view draws into it, with no buffer of its own and
// no copy, and what it shows is the frame of the core, during a turn and after it.
TEST_F(MainWindowTest, TheViewDrawsStraightIntoTheBackingStore) {
    ASSERT_TRUE(WaitForTheScreen());
    EXPECT_TRUE(View().Canvas()->BackBuffer().isNull());
    owned::Settings.AnimationStep = 2;
    QTest::keyClick(&View(), Qt::Key_3);
    ASSERT_TRUE(test::WaitFor([&] { return Animation.TurnAngle >= 20; }));
    // Frames go on: the screen catches up with the frame of the tick.
    ASSERT_TRUE(test::WaitFor([&] { return Screen() == FreshFrame(); }));
    EXPECT_TRUE(View().Canvas()->BackBuffer().isNull());
    ASSERT_TRUE(WaitForRest());
    ASSERT_TRUE(WaitForTheScreen());
    // A grab paints into its pixmap, and the backing store goes on where it was.
    EXPECT_EQ(View().grab().toImage().convertToFormat(QImage::Format_RGB32), FreshFrame());
    View().update(QRect(10, 10, 30, 30));
    ASSERT_TRUE(WaitForTheScreen());
    EXPECT_TRUE(View().Canvas()->BackBuffer().isNull());
}

// An image of another pixel format (16-bit pixels here) is drawn through the canvas's own buffer.
QImage RenderedIn16Bits(QWidget& view) {
    QImage image(view.size() * view.devicePixelRatioF(), QImage::Format_RGB16);
    image.setDevicePixelRatio(view.devicePixelRatioF());
    view.render(&image);
    return image;
}

TEST_F(MainWindowTest, AViewLargerThanTheScreensIsDrawnInBandsWithinTheirArea) {
    const long long limit = View().BufferLimit();
    ASSERT_GT(limit, 0);
    // Wider and taller than every screen together.
    const QScreen* screen = window_->screen();
    const QSize client(screen->geometry().width() + 300, screen->geometry().height() + 200);
    window_->FitClientArea(client.width(), client.height());
    ASSERT_TRUE(test::WaitFor([&] { return View().size() == client; }));
    ASSERT_GT(static_cast<long long>(client.width()) * client.height(), limit);
    ASSERT_TRUE(WaitForTheScreen());
    const QImage rendered = RenderedIn16Bits(View());
    const QImage& buffer = View().Canvas()->BackBuffer();
    EXPECT_GT(buffer.width(), 0);
    EXPECT_LE(static_cast<long long>(buffer.width()) * buffer.height(), limit);
    EXPECT_EQ(rendered, FreshFrame().convertToFormat(QImage::Format_RGB16));
    // Down to the smallest view: the buffer is given back for one of that size.
    window_->FitClientArea(CubeView::MinimumWidth, CubeView::MinimumHeight);
    ASSERT_TRUE(test::WaitFor([&] { return View().width() < 2 * CubeView::MinimumWidth; }));
    ASSERT_TRUE(WaitForTheScreen());
    RenderedIn16Bits(View());
    const QSize shown = View().size() * View().devicePixelRatioF();
    EXPECT_EQ(View().Canvas()->BackBuffer().size(), shown);
}

} // namespace
} // namespace tesseron
