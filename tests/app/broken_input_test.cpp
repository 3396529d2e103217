// SPDX-License-Identifier: GPL-3.0-or-later
// Readers fed without end and a program folder in a poor state: the settings, replay and macro
// readers refuse what is no regular file (a named pipe without a writer would block the open, a
// link to /dev/zero would never end) and stop after the line that reaches the first MiB of a
// regular one; start-up then comes through with what it could read, saying nothing.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "app/startup.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "base/text_file.h"
#include "model/cube.h"
#include "render/colours.h"
#include "support/core_state.h"
#include "support/recording_platform.h"
#include "support/unprivileged_child.h"
#include "ui/macro_files.h"
#include "ui/replay_files.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;

// Sparse: the file takes no room on the disk.
constexpr off_t SeveralGigabytes = off_t{4} << 30;

// A reader that does not stop would hold the test for good; the alarm ends the test program
// instead, which fails the test.
class Watchdog {
  public:
    Watchdog() { alarm(30); }
    ~Watchdog() { alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

// `text`, NUL bytes and a line end, so that the next line begins one byte before the limit
// and reaches past it. (A piece of NUL bytes is an empty line: it sets nothing and makes no
// entry.)
std::string UpToTheLimit(const std::string& text) {
    const auto limit = static_cast<std::size_t>(TextFileReadLimit);
    return text + std::string(limit - 2 - text.size(), '\0') + "\n";
}

// Each test has a program folder of its own, removed afterwards. Its helpers are
// public for the table of broken folders.
class BrokenInput : public test::ProgramFolderTest {
  protected:
    BrokenInput() : ProgramFolderTest("broken") {}

  public:
    std::string Path(const std::string& name) const { return Folder + name; }
    void MakeParent(const std::string& name) const {
        fs::create_directories(fs::path(Path(name)).parent_path());
    }
    void Put(const std::string& name, const std::string& text, mode_t mode = 0644) const {
        MakeParent(name);
        std::ofstream(Path(name), std::ios::binary) << text;
        ASSERT_EQ(chmod(Path(name).c_str(), mode), 0) << name;
    }
    // `head`, NUL bytes up to several GB, and `tail` at the very end.
    void PutHuge(const std::string& name, const std::string& head,
                 const std::string& tail = "") const {
        Put(name, head);
        const off_t size = SeveralGigabytes - static_cast<off_t>(tail.size());
        ASSERT_EQ(truncate(Path(name).c_str(), size), 0) << name;
        std::ofstream(Path(name), std::ios::binary | std::ios::app) << tail;
    }
    void Link(const std::string& name, const std::string& target) const {
        MakeParent(name);
        ASSERT_EQ(symlink(target.c_str(), Path(name).c_str()), 0) << name;
    }
    void Fifo(const std::string& name) const {
        MakeParent(name);
        ASSERT_EQ(mkfifo(Path(name).c_str(), 0644), 0) << name;
    }

    test::ScopedRecordingPlatform platform;
    Watchdog watchdog;
};

// --- The readers ---

TEST_F(BrokenInput, NoReaderOpensWhatIsNoRegularFile) {
    Link("zero", "/dev/zero");
    Fifo("fifo");
    Link("fifo-link", "fifo");
    fs::create_directory(Path("folder"));
    for (const char* name : {"zero", "fifo", "fifo-link", "folder"}) {
        SCOPED_TRACE(name);
        test::StartCore();
        ReadSettingsFile(Path(name));
        EXPECT_EQ(Settings, SettingsState{});
        EXPECT_FALSE(ReadReplay(Path(name)));
        EXPECT_FALSE(ReadMacro(Path(name)));
        platform.Messages.clear();
        platform.FileAnswers.push_back(Path(name));
        LoadReplay();
        EXPECT_EQ(platform.Messages, (std::vector<std::pair<std::string, std::string>>{
                                         {"Cannot open file", "Error"}}));
    }
}

TEST_F(BrokenInput, EachReaderStopsAfterTheLineThatReachesTheFirstMebibyte) {
    // The line that begins just before the limit still counts; the next one is not read, nor
    // are the gigabytes of NUL bytes after it.
    PutHuge("Tesseron.ini", UpToTheLimit("RotBy=0\n") + "HideBars=0\nAStep=45\n");
    ReadSettingsFile(Path("Tesseron.ini"));
    EXPECT_EQ(Settings,
              (SettingsState{.AnimationStep = 10.0, .HideSliders = 0, .RotationMode = 0}));

    PutHuge("game.tsn", UpToTheLimit("-1\n13\n") + "4\n16\n");
    const std::optional<ReplayContents> replay = ReadReplay(Path("game.tsn"));
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->Entries, (std::vector<std::int8_t>{-1, 13, 4}));

    PutHuge("1.mac", UpToTheLimit("Title\n5\n") + "7\n9\n");
    const std::optional<MacroContents> macro = ReadMacro(Path("1.mac"));
    ASSERT_TRUE(macro);
    EXPECT_EQ(macro->Title, "Title");
    EXPECT_EQ(macro->Moves, (std::vector<std::int8_t>{5, 7}));
}

TEST_F(BrokenInput, NulBytesCountTowardsTheLimitThoughTheyMakeNoLine) {
    // Each piece of NUL bytes is an empty line, which sets nothing and makes no entry; the lines
    // at the end of the file are never reached.
    PutHuge("zeros", "", "\nRotBy=0\n5\n");
    ReadSettingsFile(Path("zeros"));
    EXPECT_EQ(Settings, SettingsState{});
    const std::optional<ReplayContents> replay = ReadReplay(Path("zeros"));
    ASSERT_TRUE(replay);
    EXPECT_TRUE(replay->Entries.empty());
    EXPECT_FALSE(replay->StartColours);
    const std::optional<MacroContents> macro = ReadMacro(Path("zeros"));
    ASSERT_TRUE(macro);
    EXPECT_EQ(macro->Title, "");
    EXPECT_TRUE(macro->Moves.empty());
}

// --- Start-up in a broken program folder ---

// What start-up came to, seen from the child that ran it.
struct StartOutcome {
    SettingsState Values;
    bool DefaultColours = false;
    int Macros = -1;
    int Messages = -1;
    bool Solved = false;
    bool ReplayFolderIsTheProgramFolder = false;
    bool SettingsSaved = false;
};

struct BrokenFolder {
    const char* Note;
    std::function<void(const BrokenInput&)> Make;
    int RotationMode; // 0: the settings file was read
    int Macros;
    bool SettingsSaved;
};

// Every name under the folder, the folder included, becomes the unprivileged child's.
void HandOver(const std::string& folder) {
    ASSERT_TRUE(test::HandToChildUser(folder));
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_TRUE(test::HandToChildUser(entry.path().string())) << entry.path();
}

TEST_F(BrokenInput, StartUpComesThroughABrokenProgramFolderAndSaysNothing) {
    const std::string settings = "RotBy=0\n";
    const std::string macro = "Title\n3\n";
    const BrokenFolder cases[] = {
        {"no Macro/, Help/ or Replay/ and no settings file", [](const BrokenInput&) {}, 1, 0, true},
        {"Tesseron.ini is a folder",
         [](const BrokenInput& t) { fs::create_directory(t.Path("Tesseron.ini")); }, 1, 0, false},
        {"Tesseron.ini links to /dev/zero, Macro/1.mac is a named pipe",
         [](const BrokenInput& t) {
             t.Link("Tesseron.ini", "/dev/zero");
             t.Fifo("Macro/1.mac");
         },
         1, 0, false},
        {"files of several GB, then a macro that links to /dev/zero",
         [&](const BrokenInput& t) {
             t.PutHuge("Tesseron.ini", settings);
             t.PutHuge("Macro/1.mac", macro);
             t.Link("Macro/2.mac", "/dev/zero");
         },
         0, 1, true},
        {"unreadable files",
         [&](const BrokenInput& t) {
             t.Put("Tesseron.ini", settings, 0);
             t.Put("Macro/1.mac", macro, 0);
         },
         1, 0, false},
        {"a read-only program folder",
         [&](const BrokenInput& t) {
             t.Put("Tesseron.ini", settings, 0444);
             t.Put("Macro/1.mac", macro, 0444);
             fs::permissions(t.Path(""),
                             fs::perms::owner_write | fs::perms::group_write |
                                 fs::perms::others_write,
                             fs::perm_options::remove);
         },
         0, 1, false},
    };
    for (const BrokenFolder& c : cases) {
        SCOPED_TRACE(c.Note);
        fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(Folder);
        ASSERT_TRUE(fs::create_directory(Folder));
        c.Make(*this);
        HandOver(Folder);
        // In a child that keeps to permission bits, also under root; the alarm ends it should
        // a reader not stop.
        const std::optional<StartOutcome> outcome = test::RunUnprivileged([&] {
            alarm(10);
            platform.Messages.clear();
            InitialiseState(Folder, 1);
            StartView();
            StartOutcome o;
            o.Values = Settings;
            ColourTableType defaults;
            SetDefaultColours(defaults);
            o.DefaultColours = ColourTable == defaults;
            o.Macros = MacroCount();
            o.Solved = IsSolved();
            o.ReplayFolderIsTheProgramFolder = ReplayFolder() == Folder;
            o.SettingsSaved = WriteSettings();
            o.Messages = static_cast<int>(platform.Messages.size());
            return o;
        });
        ASSERT_TRUE(outcome) << "start-up did not come through";
        EXPECT_EQ(outcome->Values,
                  (SettingsState{
                      .AnimationStep = 10.0, .HideSliders = 1, .RotationMode = c.RotationMode}));
        EXPECT_TRUE(outcome->DefaultColours);
        EXPECT_EQ(outcome->Macros, c.Macros);
        EXPECT_EQ(outcome->Messages, 0);
        EXPECT_TRUE(outcome->Solved);
        EXPECT_TRUE(outcome->ReplayFolderIsTheProgramFolder);
        EXPECT_EQ(outcome->SettingsSaved, c.SettingsSaved);
    }
}

} // namespace
} // namespace tesseron
