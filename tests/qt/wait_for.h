// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting in the widget tests: for the state a test checks, however long a loaded machine takes
// to reach it. The limit lies far beyond any CTest TIMEOUT, so that a state that never comes
// ends the test by CTest's timeout, never by a shorter deadline of the test's own.

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tesseron::test {

inline constexpr int WaitLimitMs = 10 * 60 * 1000;

// Runs the event loop until `predicate` holds; false only after the limit.
template <class Predicate> [[nodiscard]] bool WaitFor(Predicate predicate) {
    return QTest::qWaitFor(predicate, WaitLimitMs);
}

[[nodiscard]] inline bool WaitForExposed(QWidget* widget) {
    return QTest::qWaitForWindowExposed(widget, WaitLimitMs);
}

// Until the widget's own window is on the screen and the active one, with the keyboard focus in
// it. QTest::qWaitForWindowActive is no use for a dialog: QWindow::isActive counts a window
// active while its transient parent is, so it answers true for a dialog while the main window
// behind it still holds the keys.
[[nodiscard]] inline bool WaitForActive(QWidget* widget) {
    QWidget* window = widget->window();
    return WaitFor([window] {
        const QWindow* handle = window->windowHandle();
        return window->isVisible() && handle && handle->isExposed() &&
               QApplication::activeWindow() == window && QGuiApplication::focusWindow() == handle;
    });
}

// Gives `widget` the keyboard focus as Tab would and waits until the application's focus is
// there: the keys a test sends next then reach it.
[[nodiscard]] inline bool FocusOn(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    return WaitFor([widget] { return QApplication::focusWidget() == widget; });
}

// The span over which a test checks that something does not happen: `count` periods of
// `intervalMs`, each one seen by a timer of the test's own. A starved event loop on a loaded
// machine makes the span longer, never emptier: each period seen is a pass of the loop in which
// the program's own timers and paints ran as well.
inline void RunTimerPeriods(int count, int intervalMs) {
    int seen = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&seen] { ++seen; });
    timer.start(intervalMs);
    (void)WaitFor([&seen, count] { return seen >= count; });
}

} // namespace tesseron::test
