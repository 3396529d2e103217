// Widget test runner: a QApplication (widgets need one, not only a QGuiApplication) on the
// offscreen platform, so the real main window runs without a display.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Each test closes its window; the program's own loop is not running here.
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
