// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real main window on the offscreen platform, opened as the program opens it: start-up in a
// program folder of the test's own, the window made by the program's own function, shown, its
// tick started, and waited for until it is on the screen or also the active window. At the end
// the program's order: the core shuts down, then the window goes. Every window test starts from
// here; a suite that needs files in the program folder first, or no window at all, overrides
// SetUp and calls Start or Open itself.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "animation/turn.h"
#include "app/input_router.h"
#include "app/startup.h"
#include "model/cube.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"
#include "qt/cube_view.h"
#include "qt/main_window.h"
#include "qt/qimage_canvas.h"
#include "render/colours.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"
#include "support/temp_folder.h"
#include "wait_for.h"

namespace tesseron::test {

class MainWindowTest : public ::testing::Test {
  protected:
    // How far the window has come when a test begins.
    enum class Ready {
        Exposed, // on the screen
        Active,  // also the active window, the keys with its view: a menu command comes from it
    };
    explicit MainWindowTest(Ready ready = Ready::Active) : ready_(ready) {}

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open()); }
    void TearDown() override {
        // The program's order: the core shuts down, then the window goes.
        if (started_) ShutDown();
        window_.reset();
    }

    // Start-up in the program folder (an empty one: no settings file, so the defaults hold,
    // the sliders hidden) and the window made, not yet shown.
    void Start() {
        InitialiseState(programFolder_.Path(), 1);
        started_ = true;
        window_ = CreateMainWindow();
        ASSERT_NE(window_, nullptr);
    }

    // Start, then the window shown and ticking, waited for as the fixture's Ready says.
    void Open() {
        ASSERT_NO_FATAL_FAILURE(Start());
        window_->show();
        window_->StartTicking();
        if (ready_ == Ready::Exposed) {
            ASSERT_TRUE(WaitForExposed(window_.get()));
            return;
        }
        // Asked for before the wait: an activation that comes in late would land behind the
        // dialog a menu command opens.
        window_->activateWindow();
        ASSERT_TRUE(WaitForActive(window_.get()));
    }

    CubeView& View() const { return window_->View(); }

    // A path in the program folder, which ends in '/'.
    QString InProgramFolder(const QString& name = {}) const {
        return QString::fromStdString(programFolder_.Path()) + name;
    }
    // Writes a file of the program folder, and the folders on its way.
    void Put(const QString& name, const QByteArray& text) const {
        const QString path = InProgramFolder(name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text);
    }

    // Runs the event loop until the keys are back with the view: no pop-up open, the view
    // holding the window's focus. A desktop keeps the window active while its menus open and
    // close; the offscreen platform hands the window focus to each pop-up, at times only once it
    // has closed again, so the window is made active again as the desktop would have kept it.
    bool WaitForTheKeysOnTheView() {
        if (!WaitFor([&] {
                return !QApplication::activePopupWidget() && window_->focusWidget() == &View();
            }))
            return false;
        // First what the platform queued while the menus opened and closed.
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != window_.get()) window_->activateWindow();
        return WaitFor([&] {
            return QApplication::activeWindow() == window_.get() &&
                   QApplication::focusWidget() == &View();
        });
    }

    // What the screen shows of the view: the window's backing store, not a fresh paint.
    QImage Screen() const {
        const QPoint origin = View().mapTo(window_.get(), QPoint(0, 0));
        return window_->screen()
            ->grabWindow(window_->winId(), origin.x(), origin.y(), View().width(), View().height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // A whole frame the core paints now.
    QImage FreshFrame() const {
        QImageCanvas canvas(View().devicePixelRatioF());
        OnPaint(canvas);
        return canvas.Frame().convertToFormat(QImage::Format_RGB32);
    }
    // Runs the event loop until the screen shows the whole frame the core paints now: the last
    // tick's or size change's paint has reached it, and nothing stale is left around it.
    bool WaitForTheScreen() const {
        return WaitFor([&] { return Screen() == FreshFrame(); });
    }

    // Runs the event loop (and so the real 60 ms tick) until the cube is at rest.
    static bool WaitForRest() {
        return WaitFor(
            [] { return Animation.TurnCode == NoMove && Scramble.ScrambleRemaining == 0; });
    }

    // What the user does while a modal widget runs its own loop: called with the widget in
    // front every few milliseconds, until it returns true.
    void WhileModal(std::function<bool(QWidget*)> act) {
        auto* timer = new QTimer(window_.get());
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
            QWidget* front = QApplication::activeModalWidget();
            if (front && act(front)) timer->deleteLater();
        });
        timer->start(5);
    }

    // The centre of a facelet at rest, from its four projected corners.
    static QPoint CentreOf(int facelet) {
        const Facelet& f = Facelets.Records[facelet];
        int x = 0, y = 0;
        for (int k = 0; k < 4; ++k) {
            x += ScreenPointTable[f.Corner[k] % 64].x;
            y += ScreenPointTable[f.Corner[k] % 64].y;
        }
        return {x / 4, y / 4};
    }

    static QRgb ColourOnScreen(int colourIndex) { return ToQColor(ColourTable[colourIndex]).rgb(); }

    static ColourSnapshot Colours(const FaceletArray& cube) {
        ColourSnapshot c{};
        for (int i = 0; i < FaceletCount; ++i) c[i] = cube.Records[i].Colour;
        return c;
    }

    static ColourSnapshot SolvedThen(int code) {
        FaceletArray cube;
        BuildSolved(cube);
        ApplyMove(cube, code);
        return Colours(cube);
    }

    // The cube at rest lies inside the view, clear of the status line below it, and is still
    // big enough to aim at.
    void ExpectTheCubeInsideTheView() const {
        int top = View().height(), bottom = 0, left = View().width(), right = 0;
        for (int i = 0; i < VertexTable.Count / 2; ++i) {
            top = std::min(top, ScreenPointTable[i].y);
            bottom = std::max(bottom, ScreenPointTable[i].y);
            left = std::min(left, ScreenPointTable[i].x);
            right = std::max(right, ScreenPointTable[i].x);
        }
        EXPECT_GE(left, 0);
        EXPECT_LT(right, View().width());
        EXPECT_GE(top, 0);
        EXPECT_GT(Painter.StatusTextHeight, 0);
        EXPECT_LT(bottom, View().height() - Painter.StatusTextHeight);
        EXPECT_GT(right - left, 80);
    }

    TempFolder programFolder_{"window"};
    std::unique_ptr<MainWindow> window_;

  private:
    Ready ready_;
    bool started_ = false;
};

} // namespace tesseron::test
