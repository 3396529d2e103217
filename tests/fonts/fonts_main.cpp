// SPDX-License-Identifier: GPL-3.0-or-later
// The font tests' runner: a QGuiApplication on the offscreen platform, as tesseron-render
// starts Qt, so that Qt's pixels are the ones the face must draw.

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
