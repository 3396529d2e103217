// SPDX-License-Identifier: GPL-3.0-or-later
// An installed copy's files: the shipped ones from <prefix>/share/tesseron/, the user's in the
// config and data folders, each made only when something is saved there. The portable layout
// is what the other suites test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "app/startup.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "model/cube.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "support/temp_folder.h"
#include "ui/commands.h"
#include "ui/macro_files.h"
#include "ui/option_dialogs.h"
#include "ui/replay_files.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;

// Root/bin/ holds only the program; Root/share/tesseron/ the shipped help page, two macros and a
// replay; the user's folders are Root/config and Root/data.
class InstalledLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        Put("bin/tesseron", "");
        Put("share/tesseron/Help/tesseron.htm", "<html></html>\n");
        Put("share/tesseron/Macro/1.mac", "Shipped one\n0\n");
        Put("share/tesseron/Macro/2.mac", "Shipped two\n1\n");
        Put("share/tesseron/Replay/Scramble.tsn", "-1\n3\n");
    }
    void TearDown() override { ResetCoreState(); }

    void Put(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(Root + name).parent_path());
        std::ofstream(Root + name, std::ios::binary) << text;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Root + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // What start-up does: the layout chosen for the program folder, then the state.
    void Start() {
        const std::string program = Root + "bin/";
        InitialiseState(
            program, 1,
            ChooseFileFolders(program, "../share/tesseron", {Root + "config", Root + "data"}));
        ASSERT_EQ(FileFolders.Layout, FileLayout::Installed);
    }
    std::vector<std::string> MenuTitles() const {
        std::vector<std::string> titles;
        for (const auto& [command, text] : platform.MenuTexts) titles.push_back(text);
        return titles;
    }

    test::ScopedRecordingPlatform platform;
    test::TempFolder temp_{"installed"};
    const std::string Root = temp_.Path(); // ends in '/'
};

TEST_F(InstalledLayout, SettingsAreSavedToTheConfigFolderMadeOnTheFirstSaveAndReadBack) {
    Start();
    EXPECT_EQ(SettingsFilePath(), Root + "config/tesseron/Tesseron.ini");
    EXPECT_FALSE(fs::exists(Root + "config"));
    owned::Settings.HideSliders = 0;
    ASSERT_TRUE(WriteSettings());
    EXPECT_EQ(Get("config/tesseron/Tesseron.ini").substr(0, 27), "AStep=10.000000\nHideBars=0\n");
    // Nowhere else: not beside the program, not among the shipped files.
    EXPECT_FALSE(fs::exists(Root + "bin/Tesseron.ini"));
    EXPECT_FALSE(fs::exists(Root + "share/tesseron/Tesseron.ini"));

    Start();
    EXPECT_EQ(Settings.HideSliders, 0);
}

TEST_F(InstalledLayout, HelpOpensTheShippedPage) {
    Start();
    DispatchCommand(CommandHelp);
    EXPECT_EQ(platform.HelpPages,
              std::vector<std::string>{Root + "share/tesseron/Help/tesseron.htm"});
}

TEST_F(InstalledLayout, TheShippedMacrosUntilTheUserHasA1Mac) {
    Start();
    LoadMacros();
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"Shipped one", "Shipped two"}));

    // Only the user's: the shipped 2.mac does not fill in for a missing one.
    Put("data/tesseron/Macro/1.mac", "Mine\n5\n");
    platform.MenuTexts.clear();
    Start();
    LoadMacros();
    EXPECT_EQ(MenuTitles(), std::vector<std::string>{"Mine"});
    EXPECT_EQ(MacroCount(), 1);
}

TEST_F(InstalledLayout, ReplaysGoToTheUsersFolderMadeOnTheFirstSave) {
    Start();
    // Nothing of the user's yet: the open dialog offers the shipped examples.
    LoadReplay();
    const std::string userReplays = Root + "data/tesseron/Replay";
    EXPECT_FALSE(fs::exists(userReplays));

    platform.FileAnswers.push_back(userReplays + "/mine.tsn");
    ApplyMove(3);
    SaveReplay();
    LoadReplay();
    ASSERT_EQ(platform.FileDialogs.size(), 3u);
    EXPECT_EQ(platform.FileDialogs[0].Folder, Root + "share/tesseron/Replay");
    EXPECT_EQ(platform.FileDialogs[1].Folder, userReplays);
    EXPECT_EQ(platform.FileDialogs[2].Folder, userReplays);
    EXPECT_EQ(platform.Messages.back().first, "Replay saved succesfully!");
    EXPECT_TRUE(fs::is_regular_file(userReplays + "/mine.tsn"));
}

TEST_F(InstalledLayout, AboutSaysWhereTheFilesAre) {
    Start();
    std::vector<std::string> lines;
    std::istringstream text(AboutText());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"Settings: " + Root + "config/tesseron/",
                                        "Replays: " + Root + "data/tesseron/Replay/",
                                        "Macros: " + Root + "share/tesseron/Macro/",
                                        "Help: " + Root + "share/tesseron/Help/tesseron.htm"}));
}

} // namespace
} // namespace tesseron
