#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "animation/turn.h"
#include "app/program_folder.h"
#include "app/settings_file.h"
#include "app/window_proc.h"
#include "model/history.h"
#include "render/colours.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "input/view_input.h"
#include "support/core_state.h"
#include "base/settings.h"
#include "render/sliders.h"
#include "model/cube.h"

namespace tesseron {
namespace {

TEST(ProgramFolder, CutAfterTheLastSlash) {
    const struct {
        const char* Path;
        const char* Folder;
    } cases[] = {{"/usr/lib/tesseron/tesseron", "/usr/lib/tesseron/"},
                 {"/tesseron", "/"},
                 {"/a/b/", "/a/b/"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(ProgramFolderOf(c.Path), c.Folder) << c.Path;
}

class StartUp : public test::CoreTest {
  protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        char pattern[] = "/tmp/tesseron-startup-XXXXXX";
        folder_ = std::string(mkdtemp(pattern)) + "/";
    }
    void TearDown() override {
        std::remove((folder_ + "Tesseron.ini").c_str());
        std::remove(folder_.c_str());
    }
    std::string folder_;
};

TEST_F(StartUp, WithoutASettingsFileEverythingHasItsDefault) {
    // Leave state from an earlier run behind, as if the globals had been used.
    Settings.AStep = 3;
    Settings.HideBars = 0;
    Settings.RotBy = 0;
    ColourTable[2] = 0x123456;
    Animation.TurnCode = 7;
    MoveHistory.HistoryLength = 9;
    Scramble.ScrambleRemaining = 4;
    Sliders.TopSliderAngle = 30;
    Input.KeyLayoutMode = 2;
    Painter.FaceMarkers = 1;
    RotateViewY(30);

    InitialiseState(folder_, 7);
    EXPECT_EQ(ProgramFolder, folder_);
    EXPECT_EQ(Settings.AStep, 10.0);
    EXPECT_EQ(Settings.HideBars, 1);
    EXPECT_EQ(Settings.RotBy, 1);
    ColourTableType defaults;
    SetDefaultColours(defaults);
    EXPECT_EQ(ColourTable, defaults);
    EXPECT_EQ(Animation.TurnCode, -1);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_EQ(Scramble.ScrambleRemaining, 0);
    EXPECT_EQ(Sliders.TopSliderAngle, 0.0);
    EXPECT_EQ(Input.KeyLayoutMode, 0);
    EXPECT_EQ(Painter.FaceMarkers, 0);
    EXPECT_EQ(ViewMatrix[0][0], 1.0);
    EXPECT_EQ(VertexTable.Count, 128);
    EXPECT_EQ(IsSolved(), 1);
}

TEST_F(StartUp, TheSettingsFileOverridesTheDefaults) {
    std::ofstream(folder_ + "Tesseron.ini") << "AStep=30\nHideBars=0\nRotBy=0\nColor6=255\n";
    InitialiseState(folder_, 7);
    EXPECT_EQ(Settings.AStep, 30.0);
    EXPECT_EQ(Settings.HideBars, 0);
    EXPECT_EQ(Settings.RotBy, 0);
    EXPECT_EQ(ColourTable[6], 255u);
}

} // namespace
} // namespace tesseron
