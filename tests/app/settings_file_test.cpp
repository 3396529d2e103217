// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/program_folder.h"
#include "base/settings.h"
#include "render/colours.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/temp_folder.h"
#include "support/unprivileged_child.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

struct Values {
    double AStep = 10.0;
    int HideBars = 1;
    int RotBy = 1;
    int RestoreSession = 1;
    bool MoveList = false;
    int Threads = 0;
};

void ExpectSettings(const Values& expected) {
    EXPECT_EQ(Settings.AnimationStep, expected.AStep);
    EXPECT_EQ(Settings.HideSliders, expected.HideBars);
    EXPECT_EQ(Settings.RotationMode, expected.RotBy);
    EXPECT_EQ(Settings.RestoreSession, expected.RestoreSession);
    EXPECT_EQ(Settings.MoveListShown, expected.MoveList);
    EXPECT_EQ(Settings.SolverThreads, expected.Threads);
}

ColourTableType DefaultTable() {
    ColourTableType table;
    SetDefaultColours(table);
    return table;
}

const std::string DefaultText =
    "AStep=10.000000\n"
    "HideBars=1\n"
    "RotBy=1\n"
    "Color0=16711680\n"
    "Color1=65280\n"
    "Color2=16777215\n"
    "Color3=255\n"
    "Color4=16711935\n"
    "Color5=65535\n"
    "Color6=16777215\n"
    "Color7=8421504\n"
    "Color8=0\n"
    "RestoreSession=1\n"
    "MoveList=0\n"
    "Threads=0\n";

// Each test works in a folder of its own, removed afterwards.
class SettingsFile : public test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        SavedProgramFolder = ProgramFolder;
    }

    void TearDown() override {
        CoreTest::TearDown();
        owned::ProgramFolder = SavedProgramFolder;
    }

    std::string Path() const { return Folder + "Tesseron.ini"; }

    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(Folder + name, std::ios::binary) << text;
    }

    std::string Get(const std::string& name) const {
        std::ifstream in(Folder + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Starts from the defaults and reads `text` as the whole settings file.
    void ReadText(const std::string& text) {
        test::StartCore();
        Put("Tesseron.ini", text);
        ReadSettingsFile(Path());
    }

    test::TempFolder temp_{"settings"};
    std::string Folder = temp_.Path();
    std::string SavedProgramFolder;
};

// --- Reading: how a line is cut into key and value, and how values convert ---

struct LineCase {
    const char* Note;
    std::string Text;
    Values Expected;
};

TEST_F(SettingsFile, LinesSetTheirKeysOnlyWhenKeyAndValueAreCutAsWritten) {
    // RotBy and HideBars default to 1 and an empty value reads as 0, so a case that leaves 1
    // shows the key was not recognised.
    const LineCase cases[] = {
        {"all three keys", "AStep=45\nHideBars=0\nRotBy=0\n", {45.0, 0, 0}},
        {"comment after a space", "AStep=5 ; five degrees\n", {.AStep = 5.0}},
        {"comment right after the value", "HideBars=7;seven\n", {.HideBars = 7}},
        {"spaces around '=' belong to key and value", "RotBy = 0\n", {}},
        {"leading space in the key", " RotBy=0\n", {}},
        {"leading tab in the key", "\tRotBy=0\n", {}},
        {"keys compare with letter case", "rotby=0\nROTBY=0\nRotby=0\n", {}},
        {"empty value reads as 0", "RotBy=\n", {.RotBy = 0}},
        {"last line without a line end", "RotBy=", {.RotBy = 0}},
        {"';' first ends the value at once", "HideBars=;7\n", {.HideBars = 0}},
        {"a space after '=' is not skipped", "HideBars= 7\n", {.HideBars = 0}},
        {"a tab after '=' is skipped", "HideBars=\t7\n", {.HideBars = 7}},
        {"codes 1 to 31 after '=' are skipped",
         "HideBars=\x01\x02\x1f"
         "7\n",
         {.HideBars = 7}},
        {"a space after the skipped tab ends the value", "HideBars=\t 7\n", {.HideBars = 0}},
        {"DEL is neither skipped nor a number",
         "HideBars=\x7f"
         "7\n",
         {.HideBars = 0}},
        {"a second '=' is part of the value", "HideBars=7=8\n", {.HideBars = 7}},
        {"'==' leaves no number", "HideBars==5\n", {.HideBars = 0}},
        {"CR LF line ends", "HideBars=7\r\nRotBy=0\r\n", {.HideBars = 7, .RotBy = 0}},
        {"a repeated key takes its last value", "HideBars=0\nHideBars=5\n", {.HideBars = 5}},
        {"lines that set nothing", "=0\nHideBars\nHideBars 0\n; HideBars=0\n#RotBy=0\n\n\n", {}},
        {"unknown keys are skipped", "Unknown=3\nSpeed=1\nHideBars=0\n", {.HideBars = 0}},
        {"the session is not restored", "RestoreSession=0 ; fresh starts\n", {.RestoreSession = 0}},
        {"restoresession is not the key", "restoresession=0\n", {}},
        // Only 1 shows the move list; whatever else the value holds hides it.
        {"the move list shown", "MoveList=1 ; beside the cube\n", {.MoveList = true}},
        {"the move list hidden", "MoveList=1\nMoveList=0\n", {}},
        {"a move list value that is no number", "MoveList=yes\n", {}},
        {"a move list value other than 1", "MoveList=2\nMoveList=-1\n", {}},
        {"a move list value of 1 and more", "MoveList=1x\n", {.MoveList = true}},
        {"an empty move list value", "MoveList=1\nMoveList=\n", {}},
        {"movelist is not the key", "movelist=1\n", {}},
        // Threads: 0 and below are all the cores (0), above 256 is 256; written back the same.
        {"one solver thread", "Threads=1 ; today's search\n", {.Threads = 1}},
        {"eight solver threads", "Threads=8\n", {.Threads = 8}},
        {"the most solver threads", "Threads=256\n", {.Threads = 256}},
        {"more than the most", "Threads=257\n", {.Threads = 256}},
        {"far more than the most", "Threads=99999999999\n", {.Threads = 256}},
        {"a negative thread count", "Threads=4\nThreads=-1\n", {}},
        {"a thread count that is no number", "Threads=4\nThreads=all\n", {}},
        {"an empty thread count", "Threads=4\nThreads=\n", {}},
        {"threads is not the key", "threads=4\n", {}},

        // A line without '=' is all key, its line end included, with an empty value.
        {"a last line without '=' or line end", "RotBy=0\nHideBars", {.HideBars = 0, .RotBy = 0}},
        {"a file of one such line", "RotBy", {.RotBy = 0}},
        {"a bare AStep falls back to the default", "AStep=5\nAStep", {}},
        {"the line end is part of the key", "HideBars\n", {}},
        {"a CR LF is part of the key", "HideBars\r\n", {}},
        {"a last CR is part of the key", "HideBars\r", {}},
        {"the whole line is the key", "HideBars 0", {}},
        {"the last piece of a long last line", std::string(255, '-') + "HideBars", {.HideBars = 0}},

        {"hexadecimal stops at the letter", "HideBars=0x1\n", {.HideBars = 0}},
        {"partial number", "HideBars=12abc\n", {.HideBars = 12}},
        {"negative integers are stored as read", "HideBars=-3\n", {.HideBars = -3}},
        {"out-of-range RotBy is stored as read", "RotBy=2\n", {.RotBy = 2}},
        {"plus sign", "HideBars=+4\n", {.HideBars = 4}},
        {"an integer stops at the point", "HideBars=2.9\n", {.HideBars = 2}},
        {"a sign alone", "HideBars=-\n", {.HideBars = 0}},
        {"integers clamp to 32 bits",
         "HideBars=99999999999\nRotBy=-99999999999\n",
         {.HideBars = Int32Max, .RotBy = Int32Min}},

        {"fraction", "AStep=2.5\n", {.AStep = 2.5}},
        {"no digit before the point", "AStep=.5\n", {.AStep = 0.5}},
        {"no digit after the point", "AStep=15.\n", {.AStep = 15.0}},
        {"exponent", "AStep=3e1\n", {.AStep = 30.0}},
        {"signed exponent then junk", "AStep=3E+1x\n", {.AStep = 30.0}},
        {"an exponent without digits is left off",
         "AStep=3e\nHideBars=0\n",
         {.AStep = 3.0, .HideBars = 0}},
        {"an exponent sign without digits is left off", "AStep=3e+\n", {.AStep = 3.0}},
        {"partial decimal number", "AStep=12abc\n", {.AStep = 12.0}},
        {"a comma is no decimal point", "AStep=2,5\n", {.AStep = 2.0}},
        {"plus sign on a double", "AStep=+15\n", {.AStep = 15.0}},
        {"one tick per turn", "AStep=90\n", {.AStep = 90.0}},
        {"hexadecimal is no decimal number", "AStep=0x10\n", {}},

        // A step that never reaches 90 degrees falls back to the default.
        {"zero step", "AStep=5\nAStep=0\n", {}},
        {"negative step", "AStep=5\nAStep=-5\n", {}},
        {"negative zero step", "AStep=5\nAStep=-0.0\n", {}},
        {"empty step", "AStep=5\nAStep=\n", {}},
        {"no number", "AStep=5\nAStep=fast\n", {}},
        {"underflow to zero", "AStep=5\nAStep=1e-400\n", {}},
        {"infinity is no decimal number", "AStep=5\nAStep=inf\n", {}},
        {"NaN is no decimal number", "AStep=5\nAStep=nan\n", {}},
        {"minus one", "AStep=5\nAStep=-1\n", {}},

        // A tiny positive step would keep a turn going for good; it is raised to 0.5 degrees.
        {"just below the minimum step", "AStep=0.4999\n", {.AStep = 0.5}},
        {"the minimum step", "AStep=0.5\n", {.AStep = 0.5}},
        {"just above the minimum step", "AStep=0.5001\n", {.AStep = 0.5001}},
        {"a ten-thousandth of a degree", "AStep=0.0001\n", {.AStep = 0.5}},
        {"a step of 1e-300", "AStep=1e-300\n", {.AStep = 0.5}},
        {"a subnormal step", "AStep=4e-320\n", {.AStep = 0.5}},

        // A line of more than 255 characters is read in pieces of 255, each a line of its own.
        {"a key starting at character 256",
         "; " + std::string(253, '-') + "RotBy=0\n",
         {.RotBy = 0}},
        {"a key starting at character 255", std::string(254, '-') + "RotBy=0\n", {}},
        {"a key cut by the piece boundary", std::string(250, '-') + "RotBy=0\n", {}},
        {"a line of exactly 255 characters",
         "HideBars=" + std::string(245, '0') + "7\nRotBy=0\n",
         {.HideBars = 7, .RotBy = 0}},
        {"a value cut by the piece boundary",
         "HideBars=" + std::string(246, '0') + "7\n",
         {.HideBars = 0}},
        {"the tail of a long line sets nothing",
         "HideBars=7" + std::string(300, ' ') + "=0\n",
         {.HideBars = 7}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Note);
        ReadText(c.Text);
        ExpectSettings(c.Expected);
        EXPECT_EQ(ColourTable, DefaultTable());
    }
}

struct ColourCase {
    const char* Note;
    std::string Text;
    int Index; // -1: no entry changes
    ColourRef Expected;
};

TEST_F(SettingsFile, ColourKeysSetTheirEntryFromADecimalColourValue) {
    const ColourCase cases[] = {
        {"decimal value of blue", "Color3=16711680\n", 3, 0xff0000},
        {"only the line colour", "Color7=0\n", 7, 0x000000},
        {"first entry", "Color0=255\n", 0, 0x0000ff},
        {"last entry", "Color8=16777215\n", 8, 0xffffff},
        {"keys compare with letter case", "color0=255\nCOLOR0=255\n", -1, 0},
        {"no such entries", "Color9=1\nColor=1\nColor00=1\nColor 0=1\nColor-1=1\n", -1, 0},
        {"partial number", "Color2=12abc\n", 2, 12},
        {"a last line without '=' or line end", "Color3", 3, 0},
        {"a line end after a bare key", "Color3\n", -1, 0},
        {"hexadecimal stops at the letter", "Color2=0x00ff00\n", 2, 0},
        {"no number", "Color5=#00ffff\n", 5, 0},
        {"a negative value keeps its 32 bits", "Color2=-1\n", 2, 0xffffffff},
        {"above 24 bits is stored as read", "Color2=4294967295\n", 2, 0xffffffff},
        {"beyond 32 bits clamps", "Color2=99999999999\n", 2, 0xffffffff},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.Note);
        ReadText(c.Text);
        ColourTableType expected = DefaultTable();
        if (c.Index >= 0) expected[c.Index] = c.Expected;
        EXPECT_EQ(ColourTable, expected);
        ExpectSettings({});
    }
}

TEST_F(SettingsFile, HandEditedFixture) {
    ReadSettingsFile(TESSERON_TEST_DATA "/settings_hand_edited.ini");
    // "HideBars = 0" and "rotby" are not the keys; "Color7= 255" has an empty value.
    ExpectSettings({.AStep = 15.0, .HideBars = 1, .RotBy = 0});
    ColourTableType expected = DefaultTable();
    expected[0] = 0x0000ff;
    expected[1] = 0x008000;
    expected[3] = 0x0080ff;
    expected[6] = 0xc0c0c0;
    expected[7] = 0x000000;
    EXPECT_EQ(ColourTable, expected);
}

TEST_F(SettingsFile, MalformedFixture) {
    // CR LF and LF mixed, a byte-order mark, control and high bytes, a NUL, a 263-character
    // line and no line end at the end.
    ReadSettingsFile(TESSERON_TEST_DATA "/settings_malformed.ini");
    ExpectSettings({.AStep = 10.0, .HideBars = 0, .RotBy = 0});
    ColourTableType expected = DefaultTable();
    expected[3] = 0;          // a high byte is no digit
    expected[4] = 0xffffffff; // twenty digits clamp
    expected[5] = 0;          // the key begins a piece of its own
    expected[6] = 0;
    expected[7] = 0; // escape skipped, "[31m" is no number
    expected[8] = 0x808080;
    EXPECT_EQ(ColourTable, expected);
}

TEST_F(SettingsFile, FileThatCannotBeReadChangesNothing) {
    fs::create_directory(Folder + "folder.ini");
    for (const std::string& path :
         {Folder + "absent.ini", Folder + "missing/Tesseron.ini", Folder + "folder.ini"}) {
        SCOPED_TRACE(path);
        ReadSettingsFile(path);
        ExpectSettings({});
        EXPECT_EQ(ColourTable, DefaultTable());
    }
}

// --- Writing ---

TEST_F(SettingsFile, DefaultsAreWrittenAsFifteenLinesInOrder) {
    ASSERT_TRUE(WriteSettingsFile(Path()));
    EXPECT_EQ(Get("Tesseron.ini"), DefaultText);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Tesseron.ini"});
}

TEST_F(SettingsFile, WriteThenReadGivesTheSameValues) {
    const ColourTableType colours = {0x000000, 0x123456, 0xffffffff, 0x80000000, 0x7fffffff,
                                     0x00c0ff, 0x010203, 0xfefefe,   0x808080};
    // The eight steps the rotation dialog offers, and one with a fraction.
    for (double step : {2.0, 3.0, 5.0, 10.0, 15.0, 30.0, 45.0, 90.0, 2.5}) {
        SCOPED_TRACE(step);
        test::StartCore();
        // The move list shown and hidden by turns.
        const bool moveList = step > 10.0;
        // And a thread count of its own.
        const int threads = static_cast<int>(step * 2) % 17;
        owned::Settings = {step, 0, 0, 0, moveList, threads};
        owned::ColourTable = colours;
        ASSERT_TRUE(WriteSettingsFile(Path()));

        test::StartCore();
        ReadSettingsFile(Path());
        ExpectSettings({step, 0, 0, 0, moveList, threads});
        EXPECT_EQ(ColourTable, colours);
    }
    // A colour above 0x7fffffff is written as its signed 32-bit value.
    const std::string text = Get("Tesseron.ini");
    EXPECT_NE(text.find("\nColor2=-1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nColor3=-2147483648\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("AStep=2.500000\n", 0), 0u) << text;
}

// Found by fuzz_settings: "AStep=9E1111" overflowed to infinity, which was written back as
// "AStep=inf" and then read as no number, the default 10. A step of 1e241 or more was written as
// a line longer than the reader's 255 characters, read back as a different number. Any step from
// 90 on turns in one tick, so the reader lowers them to 1e9, which survives the round trip.
TEST_F(SettingsFile, HugeStepsAreLoweredToOneThatReadsBackTheSame) {
    std::ifstream fixture(TESSERON_TEST_DATA "/settings_astep_overflow.ini", std::ios::binary);
    const std::string fuzzed{std::istreambuf_iterator<char>(fixture),
                             std::istreambuf_iterator<char>()};
    ASSERT_EQ(fuzzed, "AStep=9E1111");
    struct StepCase {
        const char* Note;
        std::string Text;
        double Expected;
    };
    const StepCase cases[] = {
        {"the fuzzed file", fuzzed, 1e9},
        {"309 digits", "AStep=" + std::string(309, '9') + "\n", 1e9},
        {"a step whose line is too long", "AStep=1e300\n", 1e9},
        {"just above the maximum", "AStep=1000000000.5\n", 1e9},
        {"the maximum", "AStep=1e9\n", 1e9},
        {"above 90 is kept", "AStep=120\n", 120.0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.Note);
        ReadText(c.Text);
        EXPECT_EQ(Settings.AnimationStep, c.Expected);
        ASSERT_TRUE(WriteSettingsFile(Path()));
        const std::string written = Get("Tesseron.ini");
        owned::Settings.AnimationStep = 3.0;
        ReadSettingsFile(Path());
        EXPECT_EQ(Settings.AnimationStep, c.Expected);
        ASSERT_TRUE(WriteSettingsFile(Path()));
        EXPECT_EQ(Get("Tesseron.ini"), written);
    }
}

TEST_F(SettingsFile, ValuesAreWrittenAsHeld) {
    owned::Settings = {1.0 / 3.0, -7, 2};
    owned::ColourTable[8] = 0xff000000;
    ASSERT_TRUE(WriteSettingsFile(Path()));
    const std::string text = Get("Tesseron.ini");
    EXPECT_EQ(text.rfind("AStep=0.333333\nHideBars=-7\nRotBy=2\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nColor8=-16777216\n"), std::string::npos) << text;
}

// The settings must read and write the same whatever LC_NUMERIC the shell leaves behind.
TEST_F(SettingsFile, NumbersIgnoreTheProcessLocale) {
    const char* commaLocale = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                             "ru_RU.UTF-8", "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            commaLocale = name;
            break;
        }
    ASSERT_NE(commaLocale, nullptr)
        << "no locale with a decimal comma is installed; scripts/setup generates de_DE.UTF-8";
    struct RestoreLocale {
        ~RestoreLocale() { std::setlocale(LC_NUMERIC, "C"); }
    } restore;
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << commaLocale;

    owned::Settings.AnimationStep = 2.5;
    ASSERT_TRUE(WriteSettingsFile(Path()));
    EXPECT_EQ(Get("Tesseron.ini").rfind("AStep=2.500000\n", 0), 0u);
    ReadText("AStep=7.5\n");
    EXPECT_EQ(Settings.AnimationStep, 7.5);
    ReadText("AStep=7,5\n");
    EXPECT_EQ(Settings.AnimationStep, 7.0);
}

TEST_F(SettingsFile, FailedSaveReturnsFalseLeavesTheOldFileAndNoTemporary) {
    owned::Settings.RotationMode = 0;
    // The folder does not exist.
    EXPECT_FALSE(WriteSettingsFile(Folder + "missing/Tesseron.ini"));
    EXPECT_EQ(Entries(), std::vector<std::string>{});

    // A folder of that name is not replaced.
    fs::create_directory(Path());
    Put("Tesseron.ini/keep", "x");
    EXPECT_FALSE(WriteSettingsFile(Path()));
    EXPECT_EQ(Entries(), std::vector<std::string>{"Tesseron.ini"});
    EXPECT_EQ(Get("Tesseron.ini/keep"), "x");
    fs::remove_all(Path());

    // A file the user made read-only stays as it was, although the folder would let a rename
    // replace it. The save runs in a child that keeps to permission bits, also under root.
    ASSERT_TRUE(test::HandToChildUser(Folder));
    Put("Tesseron.ini", "RotBy=1\n");
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(test::RunUnprivileged([&] { return WriteSettingsFile(Path()); }),
              std::optional<bool>(false));
    EXPECT_EQ(Get("Tesseron.ini"), "RotBy=1\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Tesseron.ini"});
    fs::permissions(Path(), fs::perms::owner_write, fs::perm_options::add);

    // A read-only folder, with a file the user may write; in the child as well.
    ASSERT_TRUE(test::HandToChildUser(Path()));
    fs::permissions(Folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(test::RunUnprivileged([&] { return WriteSettingsFile(Path()); }),
              std::optional<bool>(false));
    EXPECT_EQ(Get("Tesseron.ini"), "RotBy=1\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Tesseron.ini"});
}

TEST_F(SettingsFile, SaveReplacesTheFileAsAWhole) {
    // A second name for the old file keeps its old text: the new text went into a new file
    // that was renamed over, not into the old one.
    Put("Tesseron.ini", "RotBy=0\n");
    ASSERT_EQ(link(Path().c_str(), (Folder + "old.ini").c_str()), 0);
    // A file with a temporary's look is never clobbered: each save takes a name no file has.
    Put("Tesseron.ini.tmp", std::string(1000, 'x'));

    ASSERT_TRUE(WriteSettingsFile(Path()));
    EXPECT_EQ(Get("Tesseron.ini"), DefaultText);
    EXPECT_EQ(Get("old.ini"), "RotBy=0\n");
    EXPECT_EQ(Get("Tesseron.ini.tmp"), std::string(1000, 'x'));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Tesseron.ini", "Tesseron.ini.tmp", "old.ini"}));
}

// --- The program folder ---

TEST_F(SettingsFile, TheFileLivesInTheProgramFolder) {
    owned::ProgramFolder = Folder;
    EXPECT_EQ(SettingsFilePath(), Path());
    owned::Settings.HideSliders = 0;
    owned::ColourTable[7] = 0;
    ASSERT_TRUE(WriteSettings());
    EXPECT_EQ(Entries(), std::vector<std::string>{"Tesseron.ini"});

    test::StartCore();
    owned::ProgramFolder = Folder;
    ReadSettings();
    ExpectSettings({.HideBars = 0});
    EXPECT_EQ(ColourTable[7], 0u);
}

TEST_F(SettingsFile, PathJoinsFolderAndFileName) {
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/tesseron/", "/opt/tesseron/Tesseron.ini"},
        {"/opt/tesseron", "/opt/tesseron/Tesseron.ini"},
        {"/", "/Tesseron.ini"},
        {"", "/Tesseron.ini"},
    };
    for (const auto& [folder, path] : cases) {
        owned::ProgramFolder = folder;
        EXPECT_EQ(SettingsFilePath(), path) << '"' << folder << '"';
    }
}

} // namespace
} // namespace tesseron
