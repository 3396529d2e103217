// SPDX-License-Identifier: GPL-3.0-or-later
// Replay files through the commands' own functions: saving and loading with the file dialogs
// answered by the recording platform, the reader on hand-made and malformed files, and the shipped
// replays played to their end.

#include "ui/replay_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/notation.h"
#include "support/core_state.h"
#include "support/file_test_fixture.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "support/unprivileged_child.h"
#include "ui/file_lines.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;
using namespace test;

class ReplayFiles : public FileTest {
  protected:
    ReplayFiles() : FileTest("replays") {}
};

// --- Saving and loading ---

TEST_F(ReplayFiles, SavedReplayLoadsToTheSameStartAndPlaysToTheSameCube) {
    Turn({3, 16, 7});
    ApplyMove(9); // a start that is not solved: the history began here
    ClearHistory();
    const ColourLine start = ColoursOf(Facelets);
    Turn({0, 14, 11, 5, 17, 12});
    const ColourLine end = ColoursOf(Facelets);

    SaveAs("game.tsn");
    EXPECT_EQ(platform.Messages, std::vector<Message>{Saved});
    // The colour line, then one code per line; the cube itself is as it was.
    const std::string line = FormatColourLine(Facelets);
    FaceletArray startCube = Facelets;
    SetColours(startCube, start);
    EXPECT_EQ(Get("game.tsn"), FormatColourLine(startCube) + "\n" + Lines({0, 14, 11, 5, 17, 12}));
    EXPECT_EQ(FormatColourLine(Facelets), line);

    ResetToSolved();
    LoadFrom(Path("game.tsn"));
    EXPECT_EQ(ColoursOf(Facelets), start); // at once, before the first tick
    EXPECT_EQ(QueueEntries(), (Entries{0, 14, 11, 5, 17, 12}));
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), end);
    EXPECT_EQ(HistoryEntries(), (Entries{0, 14, 11, 5, 17, 12}));
    EXPECT_EQ(MoveHistory.HistoryPosition, 6);
}

TEST_F(ReplayFiles, AnEmptyHistorySavesThePositionAloneAndLoadingItPlaysNothing) {
    ApplyMove(4);
    ApplyMove(13);
    const ColourLine here = ColoursOf(Facelets);
    SaveAs("here.tsn");
    EXPECT_EQ(Get("here.tsn"), FormatColourLine(Facelets) + "\n");

    ResetToSolved();
    platform.Clear();
    LoadFrom(Path("here.tsn"));
    EXPECT_EQ(ColoursOf(Facelets), here);
    EXPECT_EQ(PlaybackQueue.PlaybackLength, 0);
    // Nothing plays, so the load repaints the whole window itself.
    EXPECT_EQ(platform.WholeInvalidations, 1);
    EXPECT_EQ(platform.Updates, 1);
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), here);
}

TEST_F(ReplayFiles, AfterUndoTheHistoryIsSavedUpToItsPosition) {
    Turn({0, 6, 12, 2, 8});
    Undo(2);
    const ColourLine here = ColoursOf(Facelets);
    SaveAs("undone.tsn");
    // Starts where the user started and ends where the cube is now, not past it.
    EXPECT_EQ(Get("undone.tsn"), SolvedLine() + "\n" + Lines({0, 6, 12}));
    EXPECT_EQ(MoveHistory.HistoryLength, 5); // the redo part stays
    LoadFrom(Path("undone.tsn"));
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), here);
}

TEST_F(ReplayFiles, ATurnStillAnimatingIsSavedAsDone) {
    Turn({5});
    StartTurn(12);
    RecordMove();
    AdvanceTurn(); // part of the way
    SaveAs("moving.tsn");
    EXPECT_EQ(Get("moving.tsn"), SolvedLine() + "\n" + Lines({5, 12}));
}

TEST_F(ReplayFiles, RemovedCubiesAreSavedAsEightsAndSuchAFileStartsSolved) {
    owned::Facelets.Records[2].Colour = InteriorColour;
    owned::Facelets.Records[11].Colour = InteriorColour;
    owned::Facelets.Records[18].Colour = InteriorColour;
    SaveAs("removed.tsn");
    const std::string text = Get("removed.tsn");
    EXPECT_EQ(text.substr(0, 6), "0,0,8,");
    LoadFrom(Path("removed.tsn"));
    EXPECT_EQ(QueueEntries(), Entries{-1});
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), SolvedColours());
}

TEST_F(ReplayFiles, TheDialogsStartInTheReplayFolderOrTheProgramFolder) {
    SaveReplay();
    LoadReplay();
    fs::create_directory(Path("Replay"));
    SaveReplay();
    LoadReplay();
    ASSERT_EQ(platform.FileDialogs.size(), 4u);
    const bool save[] = {true, false, true, false};
    const std::string folder[] = {Folder, Folder, Folder + "Replay", Folder + "Replay"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(platform.FileDialogs[i].Save, save[i]) << i;
        EXPECT_EQ(platform.FileDialogs[i].Filter, "Replay Files (*.tsn)") << i;
        EXPECT_EQ(platform.FileDialogs[i].Folder, folder[i]) << i;
        EXPECT_EQ(platform.FileDialogs[i].DefaultSuffix, save[i] ? "tsn" : "") << i;
        // The side bar offers the Replay folder once it exists, once.
        const std::vector<FileDialogPlace> places =
            i < 2 ? std::vector<FileDialogPlace>{}
                  : std::vector<FileDialogPlace>{{"Replays", Folder + "Replay"}};
        EXPECT_EQ(platform.FileDialogs[i].Places, places) << i;
    }
    // Cancelled: no file, no message.
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(fs::directory_iterator(Path("Replay")), fs::directory_iterator());
}

TEST_F(ReplayFiles, ANameWithoutExtensionIsSavedAsATsnFile) {
    fs::create_directory(Path("my.folder"));
    const struct {
        const char* Typed;
        const char* Written;
    } cases[] = {
        {"my3turns", "my3turns.tsn"},
        {"my.folder/game", "my.folder/game.tsn"}, // a dot in the folder is no extension
        {"game.tsn", "game.tsn"},
        {"notes.txt", "notes.txt"}, // an extension of the user's own stays
        {"archive.", "archive."},
        {".hidden", ".hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        platform.Messages.clear();
        SaveAs(c.Typed);
        EXPECT_EQ(platform.Messages, std::vector<Message>{Saved});
        EXPECT_TRUE(fs::is_regular_file(Path(c.Written)));
        if (std::string(c.Typed) != c.Written) {
            EXPECT_FALSE(fs::exists(Path(c.Typed)));
        }
        EXPECT_EQ(Get(c.Written), SolvedLine() + "\n");
    }
}

TEST_F(ReplayFiles, LoadingLeavesConstructModeEmptiesTheHistoryAndStartsThePlayback) {
    Turn({1, 2, 3});
    owned::Construct.ConstructMode = true;
    owned::Construct.RemovedCubies = 0x5;
    owned::Animation.InstantTurns = true;
    LoadFrom(Data + "replay_reset_first.tsn");
    EXPECT_EQ(Construct.ConstructMode, false);
    EXPECT_EQ(Construct.RemovedCubies, 0);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_EQ(MoveHistory.HistoryPosition, 0);
    EXPECT_EQ(PlaybackQueue.PlaybackActive, true);
    EXPECT_EQ(PlaybackQueue.PlaybackIndex, 0);
    EXPECT_EQ(Animation.InstantTurns, false);
    EXPECT_TRUE(platform.Messages.empty());
}

// Construct mode is left with every cubie in: a cube with cubies out, which a first line that is
// empty would play on from, starts from the solved cube instead, so no hole outlives the mode.
TEST_F(ReplayFiles, LoadingInConstructModeLeavesNoCubieOut) {
    const struct {
        const char* Name;
        std::string Text;
        ColourLine End;
    } cases[] = {
        {"first line empty", "\n4\n13\n", ColoursAfter({4, 13})},
        {"reset first", "-1\n4\n13\n", ColoursAfter({4, 13})},
        {"colour line", LineAfter({16, 3}) + "\n4\n13\n", ColoursAfter({16, 3, 4, 13})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetToSolved();
        EnterOrLeaveConstructMode();
        for (int slot : {0, 9}) {
            owned::Construct.SelectedCubie = slot;
            DeleteCubie();
        }
        ASSERT_NE(Construct.RemovedCubies, 0);
        Put("case.tsn", c.Text);
        LoadFrom(Path("case.tsn"));
        EXPECT_EQ(Construct.ConstructMode, false);
        EXPECT_EQ(Construct.RemovedCubies, 0);
        PlayToTheEnd();
        EXPECT_EQ(ColoursOf(Facelets), c.End);
    }
}

// A turn still animating when a replay is loaded ends first, counted as made as a save counts
// it: it never lands on the loaded start.
TEST_F(ReplayFiles, ATurnStillAnimatingEndsBeforeTheLoad) {
    const ColourLine turned = ColoursAfter({16, 3});
    const struct {
        const char* Name;
        std::string Text;
        ColourLine Start; // right after the load
        ColourLine End;
    } cases[] = {
        {"colour line", LineAfter({16, 3}) + "\n4\n", turned, ColoursAfter({16, 3, 4})},
        // Played from the present position, which the running turn has reached.
        {"first line empty", "\n4\n", ColoursAfter({5, 12}), ColoursAfter({5, 12, 4})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetToSolved();
        Turn({5});
        StartTurn(12);
        RecordMove();
        AdvanceTurn(); // part of the way
        Put("case.tsn", c.Text);
        LoadFrom(Path("case.tsn"));
        EXPECT_EQ(Animation.TurnCode, NoMove);
        EXPECT_EQ(ColoursOf(Facelets), c.Start);
        PlayToTheEnd();
        EXPECT_EQ(ColoursOf(Facelets), c.End);
        EXPECT_EQ(HistoryEntries(), Entries{4});
    }
}

TEST_F(ReplayFiles, AFileThatCannotBeReadOrIsNoReplayIsNamedWithWhyAndChangesNothing) {
    Turn({1, 2, 3});
    fs::create_directory(Path("folder.tsn"));
    const std::string colours = SolvedLine() + "\n";
    const std::string ellipsis = "\xe2\x80\xa6";
    const struct {
        const char* Name;
        std::string Text; // written unless the case is a missing file or the folder
        std::string Reason;
    } cases[] = {
        {"missing.tsn", "", "No such file or directory"},
        {"folder.tsn", "", "Is a directory"},
        // A macro or a settings file opened by mistake.
        {"macro.tsn", "Checkerboard\n15\n15\n",
         "Not a replay: line 1 holds no number: \"Checkerboard\""},
        {"settings.tsn", "[General]\nAStep=10\n",
         "Not a replay: line 1 holds no number: \"[General]\""},
        {"commas.tsn", ",,,,\n3\n", "Not a replay: line 1 holds no number: \",,,,\""},
        // The first bad line is named; empty lines count as an editor counts them, a CR ends
        // a line.
        {"remark.tsn", colours + "12\r\n\nnow the solution\r\n3\nmore words\n",
         "Not a replay: line 4 holds no number: \"now the solution\""},
        {"sign.tsn", "\n5\n-\n", "Not a replay: line 3 holds no number: \"-\""},
        // The pieces of a long line share its number.
        {"long.tsn", "5\n" + std::string(LineBufferSize - 1, ' ') + "words\n1\n",
         "Not a replay: line 2 holds no number: \"words\""},
        // Shortened, never inside a character.
        {"wide.tsn", "1\n" + std::string(60, 'x') + "\n",
         "Not a replay: line 2 holds no number: \"" + std::string(39, 'x') + ellipsis + "\""},
        {"accents.tsn", "1\n" + std::string(38, 'a') + "\xc3\xa9\xc3\xa9\xc3\xa9\n",
         "Not a replay: line 2 holds no number: \"" + std::string(38, 'a') + ellipsis + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Text.empty()) Put(c.Name, c.Text);
        const FaceletArray cube = Facelets;
        const MoveHistoryState history = MoveHistory;
        platform.Warnings.clear();
        LoadFrom(Path(c.Name));
        EXPECT_EQ(platform.Warnings, std::vector<Message>{CannotOpen(Path(c.Name), c.Reason)});
        EXPECT_TRUE(platform.Messages.empty());
        EXPECT_EQ(Facelets, cube);
        EXPECT_EQ(MoveHistory, history);
        EXPECT_EQ(PlaybackQueue.PlaybackActive, false);
    }
}

TEST_F(ReplayFiles, AFailedSaveSaysSoAndLeavesTheOldFileAsItWas) {
    Turn({1, 2, 3});
    // No such folder.
    SaveAs("no/such/folder/game.tsn");
    EXPECT_EQ(platform.Warnings, std::vector<Message>{CannotOpen(Path("no/such/folder/game.tsn"),
                                                                 "No such file or directory")});
    EXPECT_TRUE(platform.Messages.empty());

    // The disk refuses the new file's bytes halfway.
    Put("game.tsn", "old\n");
    const std::optional<int> shown = test::RunInChild(test::ChildRights::SameUser, [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64; // less than the colour line
        setrlimit(RLIMIT_FSIZE, &limit);
        platform.Warnings.clear();
        SaveAs("game.tsn");
        return platform.Warnings ==
                       std::vector<Message>{CannotOpen(Path("game.tsn"), "File too large")}
                   ? 1
                   : 0;
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, 1);
    EXPECT_EQ(Get("game.tsn"), "old\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

// --- The reader on hand-made and malformed files ---

TEST_F(ReplayFiles, ReplayFilesAsTheyLoad) {
    const ColourLine solved = SolvedColours();
    ColourLine turned = ColoursAfter({16, 3});
    const std::string turnedLine = [&] {
        FaceletArray cube;
        BuildSolved(cube);
        SetColours(cube, turned);
        return FormatColourLine(cube);
    }();
    const struct {
        const char* Name;
        std::string Text;                  // written to the program folder when Name is no fixture
        std::optional<ColourLine> Colours; // set at load
        Entries Queue;
    } cases[] = {
        {"colour line", turnedLine + "\n12\n1\n", turned, {12, 1}},
        {"colour line with blanks and trailing text",
         " " + turnedLine + " and more\r\n12\n",
         turned,
         {12}},
        {"replay_53_colours.tsn", "", std::nullopt, {-1, 12, 1}},
        {"replay_55_colours.tsn", "", std::nullopt, {-1, 12, 1}},
        {"replay_colour_6.tsn", "", std::nullopt, {-1, 12, 1}},
        {"replay_removed_cubies.tsn", "", std::nullopt, {-1, 12, 1}},
        {"a colour above 255",
         std::string(turnedLine).replace(0, 1, "256") + "\n12\n",
         std::nullopt,
         {-1, 12}},
        // The first piece then begins with the comma and reads as 0.
        {"a comma first", "," + SolvedLine().replace(0, 1, "5") + "\n", solved, {}},
        {"replay_reset_first.tsn", "", std::nullopt, {-1, 12, 1}},
        {"255 first", "255\n12\n", std::nullopt, {-1, 12}},
        // A single move first is no colour line: it turns into a reset and is lost.
        {"replay_move_first.tsn", "", std::nullopt, {-1, 12, 1}},
        // No line is examined as a colour line: every line is a move, from the present cube.
        {"replay_empty_first_line.tsn", "", std::nullopt, {12, 1}},
        // Low bytes, atoi's reading (text after the digits ignored), empty lines skipped, a tab
        // ends a line before its number.
        {"replay_numbers.tsn", "", std::nullopt, {-1, 0, 17, -1, 2, 13, 0, 18, 100, 12}},
        // Blanks alone read as 0, as they always did.
        {"blank lines", "\n   \n7\n", std::nullopt, {0, 7}},
        {"beyond int", "\n99999999999\n-99999999999\n", std::nullopt, {-1, 0}},
        // A line longer than the buffer arrives as two: blanks, then its number.
        {"replay_long_line.tsn", "", std::nullopt, {-1, 5, 12}},
        {"empty file", "", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetToSolved();
        ApplyMove(7); // the present position
        const ColourLine present = ColoursOf(Facelets);
        const bool fixture = fs::exists(Data + c.Name);
        if (!fixture) Put("case.tsn", c.Text);
        ASSERT_TRUE(LoadReplayFile(fixture ? Data + c.Name : Path("case.tsn")));
        EXPECT_EQ(ColoursOf(Facelets), c.Colours ? *c.Colours : present);
        EXPECT_EQ(QueueEntries(), c.Queue);
        owned::PlaybackQueue.PlaybackActive = false;
    }
}

TEST_F(ReplayFiles, ResetsAndEntriesAboveSeventeenPlayAsTheTimerPlaysThem) {
    Put("mixed.tsn", "\n12\n-1\n1\n18\n100\n3\n");
    ApplyMove(7);
    ASSERT_TRUE(LoadReplayFile(Path("mixed.tsn")));
    PlayToTheEnd();
    // Reset to solved after 12, then 1 and 3; 18 and 100 pass over.
    EXPECT_EQ(ColoursOf(Facelets), ColoursAfter({1, 3}));
    EXPECT_EQ(HistoryEntries(), (Entries{1, 3}));
}

TEST_F(ReplayFiles, AReplayLongerThanTheQueueIsCutAtItsRoom) {
    std::vector<int> codes;
    for (int i = 0; i < PlaybackRoom + 72; ++i) codes.push_back(i * 7 % 18);
    const std::string colourLine = FormatColourLine(Facelets);
    const struct {
        std::string Text;
        Entries Head; // before the moves
    } cases[] = {
        {colourLine + "\n" + Lines(codes), {}}, // the colour line takes no room
        {"-1\n" + Lines(codes), {-1}},          // a reset does
    };
    for (const auto& c : cases) {
        Put("long.tsn", c.Text);
        owned::PlaybackQueue.Entries.fill(0);
        ASSERT_TRUE(LoadReplayFile(Path("long.tsn")));
        Entries expected = c.Head;
        for (int i = 0; expected.size() < PlaybackRoom; ++i)
            expected.push_back(static_cast<std::int8_t>(codes[i]));
        EXPECT_EQ(QueueEntries(), expected);
        EXPECT_EQ(ReadReplay(Path("long.tsn"))->Entries, expected); // the rest is not even read
        owned::PlaybackQueue.PlaybackActive = false;
    }
}

// --- What the program ships ---

const std::string Resources = TESSERON_RESOURCES "/";

TEST_F(ReplayFiles, TheShippedSolutionSolvesTheShippedScramble) {
    LoadFrom(Resources + "Replay/Scramble.tsn");
    EXPECT_EQ(ColoursOf(Facelets), SolvedColours());
    PlayToTheEnd();
    EXPECT_EQ(MoveHistory.HistoryLength, 25);
    // What the program writes of it is the file itself.
    SaveAs("again.tsn");
    std::ifstream in(Resources + "Replay/Scramble.tsn", std::ios::binary);
    EXPECT_EQ(Get("again.tsn"), std::string(std::istreambuf_iterator<char>(in), {}));

    const ColourLine scrambled = ColoursOf(Facelets);
    ResetToSolved();
    LoadFrom(Resources + "Replay/Solution.tsn");
    EXPECT_EQ(ColoursOf(Facelets), scrambled);
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), SolvedColours());
    EXPECT_EQ(platform.Messages, std::vector<Message>{Saved});
}

} // namespace
} // namespace tesseron
