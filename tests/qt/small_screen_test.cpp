// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window on a small high-density screen: 1280 x 900 device pixels at a device
// pixel ratio of 2, so 640 x 450 logical pixels, where the start size does not fit.

#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "qt/cube_view.h"
#include "qt/main_window.h"
#include "render/painter.h"
#include "wait_for.h"

namespace tesseron {
namespace {

class SmallScreen : public test::MainWindowTest {
  protected:
    SmallScreen() : MainWindowTest(Ready::Exposed) {}
};

TEST_F(SmallScreen, WindowOpensAtTheLargestSizeOfItsShapeThatFitsWithTheStatusLineOnScreen) {
    MainWindow* window = window_.get();

    const QScreen* screen = window->screen();
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    const QRect available = screen->availableGeometry();
    ASSERT_EQ(available.size(), QSize(640, 450));

    const CubeView& view = window->View();
    ASSERT_TRUE(test::WaitFor([&] { return Painter.PaintedHeight == view.height(); }));
    // The whole window with its frame is on screen, and the height, the tighter direction, is
    // used to the last pixel.
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    EXPECT_EQ(window->frameGeometry().height(), available.height());
    // The start size's shape, up to the rounding of one pixel.
    const QSize client = view.size();
    EXPECT_LT(
        std::abs(client.width() * CubeView::StartHeight - client.height() * CubeView::StartWidth),
        CubeView::StartHeight);
    EXPECT_LT(client.height(), CubeView::StartHeight);
    // The status line, the view's bottom rows, lies inside the screen.
    const QPoint lastRow = view.mapToGlobal(QPoint(0, client.height() - 1));
    EXPECT_TRUE(available.contains(lastRow)) << lastRow.y();
    EXPECT_EQ(Painter.PaintedWidth, client.width());
}

} // namespace
} // namespace tesseron
