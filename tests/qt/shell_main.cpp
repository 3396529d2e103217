// SPDX-License-Identifier: GPL-3.0-or-later
// Widget test runner: a QApplication (widgets need one, not only a QGuiApplication) on the
// offscreen platform, so the real main window runs without a display. Built with
// TESSERON_SCREEN_CONFIG, the offscreen platform shows the screens of that file instead of its
// own 800 x 800 one.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
#ifdef TESSERON_SCREEN_CONFIG
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TESSERON_SCREEN_CONFIG);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Each test closes its window; the program's own loop is not running here.
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
