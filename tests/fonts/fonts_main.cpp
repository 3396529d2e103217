// SPDX-License-Identifier: GPL-3.0-or-later
// The font tests' runner: a QGuiApplication on the offscreen platform, as tesseron-render
// starts Qt, so that Qt's pixels are the ones the face must draw. --fontconfig=FILE gives Qt and
// the face that fontconfig file, before either starts fontconfig; --hintstyle=N is the hint style
// it sets (read by DefaultFaceSettings.FollowsTheHintStyleFontconfigGives).

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--fontconfig="))
            setenv("FONTCONFIG_FILE", argv[i] + arg.find('=') + 1, 1);
        else if (arg.starts_with("--hintstyle="))
            setenv("TESSERON_EXPECT_HINTSTYLE", argv[i] + arg.find('=') + 1, 1);
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
