// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the window: replays load as Load replay loads them, macros play as the Macro
// menu plays them, each under its command's guard, and a file that cannot be read is warned of
// as Load replay warns.

#include "ui/dropped_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/playback.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/notation.h"
#include "support/file_test_fixture.h"
#include "support/owned_state.h"
#include "ui/macro_files.h"

namespace tesseron {
namespace {

using namespace test;

// The tests leave the cube, queue, guards and recorded warnings in shared global state, so each
// one compares that state before and after a drop instead of relying on the return value alone.
class DroppedFiles : public FileTest {
  protected:
    DroppedFiles() : FileTest("dropped") {}
};

// None of these paths is written to disk here, so the kind has to come from the text of the path.
// The last extension decides: "game.tsn.txt" is no replay, and "/a/tsn" has no dot and so no
// extension.
TEST_F(DroppedFiles, TheKindIsTheExtensionInAnyCase) {
    const struct {
        const char* Path;
        DroppedKind Kind;
    } cases[] = {
        {"/a/game.tsn", DroppedKind::Replay},
        {"/a/GAME.TSN", DroppedKind::Replay},
        {"/a/m.Mac", DroppedKind::Macro},
        {"/a/1.mac", DroppedKind::Macro},
        {"/a/game.tsn.txt", DroppedKind::None},
        {"/a/tsn", DroppedKind::None},
        {"/a/game.ts", DroppedKind::None},
        {"/a/settings.ini", DroppedKind::None},
        {"", DroppedKind::None},
    };
    for (const auto& c : cases) EXPECT_EQ(DroppedFileKind(c.Path), c.Kind) << c.Path;
}

TEST_F(DroppedFiles, ADroppedReplayLoadsAsLoadReplayLoadsIt) {
    const ColourLine start = ColoursAfter({4, 9});
    FaceletArray startCube;
    BuildSolved(startCube);
    SetColours(startCube, start);
    // The file holds the colours after 4 and 9, then three codes to play. Its upper-case extension
    // takes the drop through the case-blind match as well.
    Put("Game.TSN", FormatColourLine(startCube) + "\n" + Lines({0, 14, 11}));
    // Gives the cube and the history contents that the load must replace; without them an
    // untouched history would pass for an emptied one.
    Turn({1, 2});
    owned::Construct.ConstructMode = true; // Load replay is allowed there and leaves it

    ASSERT_TRUE(OpenDroppedFile(Path("Game.TSN")));
    EXPECT_TRUE(platform.Warnings.empty());
    EXPECT_EQ(ColoursOf(Facelets), start); // at once
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_FALSE(Construct.ConstructMode);
    EXPECT_EQ(QueueEntries(), (Entries{0, 14, 11}));
    PlayToTheEnd();
    // Codes 4 and 9 reach the cube through the colour line, not as moves, so they count in the
    // colours but are absent from the history checked next.
    EXPECT_EQ(ColoursOf(Facelets), ColoursAfter({4, 9, 0, 14, 11}));
    EXPECT_EQ(HistoryEntries(), (Entries{0, 14, 11}));
}

TEST_F(DroppedFiles, ADroppedMacroPlaysForTheFacesInViewAndLeavesTheMenuAlone) {
    Put("Macro/1.mac", "Menu macro\n3\n");
    LoadMacros();
    // Copies of the macro table and menu texts after a regular load; a dropped macro must play
    // without taking a place in either.
    const MacroTableState table = MacroTable;
    const auto menu = platform.MenuTexts;
    Put("elsewhere/right then top.mac", "Right then top\n12\n0\n");
    Turn({1});

    // Turned a quarter about the vertical: view code 12 is then the back layer.
    owned::FacesInView = {0, 3, 1};
    ASSERT_TRUE(OpenDroppedFile(Path("elsewhere/right then top.mac")));
    EXPECT_TRUE(platform.Warnings.empty());
    // With these faces in view, code 12 is queued as 6 while 0 stays 0, because the face on top is
    // the same as at rest.
    EXPECT_EQ(QueueEntries(), (Entries{6, 0}));
    PlayToTheEnd();
    // After the history, as a macro plays.
    EXPECT_EQ(HistoryEntries(), (Entries{1, 6, 0}));
    EXPECT_EQ(ColoursOf(Facelets), ColoursAfter({1, 6, 0}));
    EXPECT_EQ(MacroTable, table);
    EXPECT_EQ(platform.MenuTexts, menu);
}

// Each case sets one guard and expects the drop to be refused silently: false from both functions,
// no warning, and cube, history and queue as they were.
TEST_F(DroppedFiles, ADropWhoseCommandIsRefusedChangesNothing) {
    Put("game.tsn", Lines({-1, 3, 4}));
    Put("turns.mac", "Turns\n3\n4\n");
    const struct {
        const char* Name;
        const char* File;
        void (*Set)();
    } cases[] = {
        {"replay while a scramble runs", "game.tsn", [] { owned::Scramble.ScrambleRemaining = 5; }},
        {"replay while a playback runs", "game.tsn",
         [] { owned::PlaybackQueue.PlaybackActive = true; }},
        {"macro in construct mode", "turns.mac", [] { owned::Construct.ConstructMode = true; }},
        {"macro while a scramble runs", "turns.mac", [] { owned::Scramble.ScrambleRemaining = 5; }},
        {"macro while a playback runs", "turns.mac",
         [] { owned::PlaybackQueue.PlaybackActive = true; }},
        {"a file of another kind", "game.txt", [] {}},
    };
    Turn({1, 2});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const FaceletArray cube = Facelets;
        const MoveHistoryState history = MoveHistory;
        const PlaybackQueueState queue = PlaybackQueue;
        const ScrambleState scramble = Scramble;
        const ConstructState construct = Construct;
        c.Set();
        // Taken after the guard is set, so the comparison below starts from the state the drop
        // really met.
        const PlaybackQueueState before = PlaybackQueue;
        EXPECT_FALSE(DropAllowed(Path(c.File)));
        EXPECT_FALSE(OpenDroppedFile(Path(c.File)));
        EXPECT_EQ(Facelets, cube);
        EXPECT_EQ(MoveHistory, history);
        EXPECT_EQ(PlaybackQueue.PlaybackLength, before.PlaybackLength);
        EXPECT_EQ(PlaybackQueue.PlaybackIndex, before.PlaybackIndex);
        EXPECT_TRUE(platform.Warnings.empty());
        // Puts back what the case set, so that the next one is refused by its own guard and not by
        // a leftover.
        owned::PlaybackQueue = queue;
        owned::Scramble = scramble;
        owned::Construct = construct;
    }
    // Allowed again in the plain state: the guards, not the files, refused.
    EXPECT_TRUE(DropAllowed(Path("game.tsn")));
    EXPECT_TRUE(DropAllowed(Path("turns.mac")));
}

TEST_F(DroppedFiles, AFileThatCannotBeReadIsWarnedOfAsLoadReplayWarns) {
    // A folder whose name ends in .mac still counts as a macro by its path, so the failure comes
    // from reading it.
    fs::create_directory(Path("folder.mac"));
    Put("words.tsn", "Checkerboard\n15\n");
    const struct {
        const char* Name;
        std::string Reason;
    } cases[] = {
        {"missing.tsn", "No such file or directory"},
        {"words.tsn", "Not a replay: line 1 holds no number: \"Checkerboard\""},
        {"missing.mac", "No such file or directory"},
        {"folder.mac", "Is a directory"},
    };
    Turn({1, 2});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const FaceletArray cube = Facelets;
        const MoveHistoryState history = MoveHistory;
        platform.Warnings.clear();
        // True although nothing loads: the result tells that the drop was taken up, and the
        // failure is reported by the warning. A refused drop gives false and no warning.
        EXPECT_TRUE(OpenDroppedFile(Path(c.Name)));
        // The whole list is compared, so a second warning for the same file would fail too; this
        // is why it is cleared before each case.
        EXPECT_EQ(platform.Warnings, std::vector<Message>{CannotOpen(Path(c.Name), c.Reason)});
        EXPECT_EQ(Facelets, cube);
        EXPECT_EQ(MoveHistory, history);
        EXPECT_FALSE(PlaybackQueue.PlaybackActive);
    }
}

} // namespace
} // namespace tesseron
