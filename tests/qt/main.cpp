// SPDX-License-Identifier: GPL-3.0-or-later
// Qt test runner: a QGuiApplication on the offscreen platform, so fonts and painting work
// without a display (test discovery runs this binary too).

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
