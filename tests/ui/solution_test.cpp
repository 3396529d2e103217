// SPDX-License-Identifier: GPL-3.0-or-later
// Find, Solve any position and the hint, through a platform whose loop runs what the solvers'
// mail asks: the dialog's loop, or the test's.

#include "ui/solution.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "app/input_router.h"
#include "app/startup.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/random.h"
#include "render/painter.h"
#include "solver/solver_engine.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "support/solver_tables.h"
#include "support/temp_folder.h"
#include "ui/commands.h"
#include "ui/move_list.h"

namespace tesseron {
namespace {

void Turn(int code) {
    ApplyMove(code);
    RecordMoveCode(code);
}

// Waits until the solver engine's mailbox holds this much mail, none of it taken.
void AwaitMail(std::size_t count) {
    while (SolutionEngine().Mail().Waiting() < count)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class Find : public test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        SetSolverTableCacheFile(test::NearTableFile());
    }
    // Forty random turns: no solution within six.
    static void Scramble40() {
        SeedRandom(7);
        for (int i = 0; i < ScrambleTurns; ++i) Turn(NextScrambleMove());
    }
    // A hint's answer comes back as mail.
    void AwaitHint() {
        platform.RunPostedUntil([] { return !HintPending(); });
    }
    test::ScopedRecordingPlatform platform;
};

// The first use of the tables in a process whose cache folder is empty: they are built, for
// seconds, behind whatever asked. (Like every test of the first use, it wants the process's
// engine without tables, as CTest gives it: a process for each test.)
class FindFirstBuild : public Find {
  protected:
    void SetUp() override {
        Find::SetUp();
        SetSolverTableCacheFile(file_);
    }
    test::TempFolder temp_{"first-build"};
    // In a folder the cache makes when it writes.
    const std::string file_ = temp_.Path("cache/") + NearOptimalTableFileName;
};

TEST_F(Find, FoundRecordsTheSolutionAtThePositionAndLeavesTheCubeSolved) {
    Turn(3);
    Turn(14);
    Turn(7); // undone below: the redo part goes when Find starts
    owned::MoveHistory.HistoryPosition = 2;
    ApplyMove(InverseMove(7));
    DispatchCommand(CommandFind);
    EXPECT_EQ(platform.SolutionDialogs, 1);
    EXPECT_FALSE(platform.SolutionDialogOpen);
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0],
              (std::pair<std::string, std::string>{"Solution is found!", "Message:"}));
    EXPECT_EQ(IsSolved(), true);
    EXPECT_EQ(MoveHistory.HistoryLength, 4);
    EXPECT_EQ(MoveHistory.HistoryPosition, 4);
    EXPECT_EQ(MoveHistory.Entries[3], InverseMove(14));
    EXPECT_EQ(MoveHistory.Entries[4], InverseMove(3));
    EXPECT_EQ(SolutionDialogRunning(), false);
    // The status names each length tried; the bar follows the first move, 0..17.
    EXPECT_EQ(platform.SolutionStatus, (std::vector<std::string>{"Turns=1", "Turns=2"}));
    for (int position : platform.SolutionPositions) {
        EXPECT_GE(position, 0);
        EXPECT_LE(position, 17);
    }
    EXPECT_GE(platform.WholeInvalidations, 1); // the solved cube is shown once the dialog ends
}

TEST_F(Find, NotFoundLeavesColoursAndHistory) {
    Scramble40();
    const ColourSnapshot colours = ColoursOf(Facelets);
    const MoveHistoryState history = MoveHistory;
    DispatchCommand(CommandFind);
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0].first, "Solution can not be found!");
    EXPECT_EQ(platform.Messages[0].second, "Message:");
    EXPECT_EQ(ColoursOf(Facelets), colours);
    EXPECT_EQ(MoveHistory, history);
    EXPECT_EQ(platform.SolutionStatus.back(), "Turns=6");
}

TEST_F(Find, AlreadySolvedClosesWithoutAMessage) {
    Turn(5);
    Turn(4);                                // the inverse: solved again
    owned::MoveHistory.HistoryPosition = 1; // with a redo part
    ASSERT_EQ(IsSolved(), true);
    DispatchCommand(CommandFind);
    EXPECT_EQ(platform.SolutionDialogs, 1);
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(MoveHistory.HistoryLength, 1); // the redo part is gone all the same
    EXPECT_EQ(SolutionDialogRunning(), false);
}

// A scrambled position with one sticker changed (so not nine of each colour) takes the long path
// through every sequence; Cancel stops it at once and nothing changes.
TEST_F(Find, CancelDuringALongSearchChangesNothing) {
    Scramble40();
    owned::Facelets.Records[0].Colour = owned::Facelets.Records[0].Colour == 0 ? 1 : 0;
    const ColourSnapshot colours = ColoursOf(Facelets);
    const MoveHistoryState history = MoveHistory;
    platform.OnSolutionDialogOpen = [] {
        // Esc once the search has told something.
        AwaitMail(1);
        EXPECT_EQ(SolutionDialogRunning(), true);
        CancelFind();
    };
    DispatchCommand(CommandFind);
    platform.RunAllPosted();
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(ColoursOf(Facelets), colours);
    EXPECT_EQ(MoveHistory, history);
    EXPECT_EQ(SolutionDialogRunning(), false);
}

// The worker has found a solution and posted it, but Cancel is handled first: the cancel wins,
// and the result that arrives afterwards is dropped.
TEST_F(Find, CancelBeforeTheResultIsHandledWins) {
    Turn(1); // solved by move 0: the worker posts length 1, first move 0, then its result
    const ColourSnapshot colours = ColoursOf(Facelets);
    platform.OnSolutionDialogOpen = [] {
        AwaitMail(3); // the length, the first move, the result
        CancelFind();
    };
    DispatchCommand(CommandFind);
    platform.RunAllPosted(); // the result, now stale
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(ColoursOf(Facelets), colours);
    EXPECT_EQ(MoveHistory.HistoryLength, 1);
    EXPECT_EQ(platform.SolutionDialogs, 1);
}

// Clear, Find, Reverse, then Undo as often as the solution is long: the solution plays forward
// from the scrambled position and ends solved.
TEST_F(Find, ClearFindReverseThenUndoPlaysTheSolution) {
    for (int code : {16, 3, 10}) Turn(code);
    const ColourSnapshot scrambled = ColoursOf(Facelets);
    DispatchCommand(CommandClearHistory);
    DispatchCommand(CommandFind);
    ASSERT_EQ(IsSolved(), true);
    const int length = MoveHistory.HistoryLength;
    EXPECT_EQ(length, 3);
    DispatchCommand(CommandReverse);
    EXPECT_EQ(ColoursOf(Facelets), scrambled);
    for (int i = 0; i < length; ++i) {
        ASSERT_TRUE(UndoStep());
        owned::Animation.InstantTurns = true;
        test::TickWithoutPaint();
    }
    EXPECT_EQ(IsSolved(), true);
}

// Solve any position: the same dialog and outcomes as Find, for positions Find cannot reach.
TEST_F(Find, SolveAnyRecordsANearOptimalSolutionWhichUndoWalksBack) {
    Scramble40();
    const ColourSnapshot scrambled = ColoursOf(Facelets);
    DispatchCommand(CommandSolveAny);
    EXPECT_EQ(platform.SolutionDialogs, 1);
    EXPECT_FALSE(platform.SolutionDialogOpen);
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0],
              (std::pair<std::string, std::string>{"Solution is found!", "Message:"}));
    EXPECT_EQ(IsSolved(), true);
    const int length = MoveHistory.HistoryLength - ScrambleTurns;
    EXPECT_GT(length, 6);
    EXPECT_LE(length, 30);
    EXPECT_EQ(MoveHistory.HistoryPosition, MoveHistory.HistoryLength);
    // The status shows each shorter solution as it is found.
    ASSERT_FALSE(platform.SolutionStatus.empty());
    EXPECT_EQ(platform.SolutionStatus.back(), "Turns=" + std::to_string(length));
    EXPECT_EQ(SolutionDialogRunning(), false);
    for (int i = 0; i < length; ++i) {
        ASSERT_TRUE(UndoStep());
        owned::Animation.InstantTurns = true;
        test::TickWithoutPaint();
    }
    EXPECT_EQ(ColoursOf(Facelets), scrambled);
}

// Threads= is read afresh for each search: the dialog's and the hint's.
TEST_F(Find, SolveAnyAndTheHintSearchOnTheThreadsTheSettingsGive) {
    Scramble40();
    owned::Settings.SolverThreads = 3;
    DispatchCommand(CommandSolveAny);
    EXPECT_EQ(IsSolved(), true);
    EXPECT_EQ(SolutionEngine().Pool().Threads(), 3);
    Scramble40();
    owned::Settings.SolverThreads = 1;
    const int before = MoveHistory.HistoryLength;
    DispatchCommand(CommandHint);
    AwaitHint();
    EXPECT_EQ(SolutionEngine().Pool().Threads(), 1);
    EXPECT_EQ(MoveHistory.HistoryLength, before + 1);
}

// The move list shows a solution as it is recorded: after Reverse the way from solved to the
// scrambled cube, which a click on the start row walks back, playing the solution.
TEST_F(Find, AfterSolveAnyAndReverseAClickOnTheMoveListPlaysTheSolution) {
    Scramble40();
    const ColourSnapshot scrambled = ColoursOf(Facelets);
    DispatchCommand(CommandClearHistory);
    const std::uint64_t cleared = HistoryRevision;
    DispatchCommand(CommandSolveAny);
    ASSERT_EQ(IsSolved(), true);
    EXPECT_GT(HistoryRevision, cleared);
    const int length = MoveHistory.HistoryLength;
    ASSERT_GT(length, 6);
    DispatchCommand(CommandReverse);
    ASSERT_EQ(ColoursOf(Facelets), scrambled);
    const std::vector<MoveListRow> rows = MoveListRows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(length) + 1);
    EXPECT_EQ(rows.back().Part, MoveListPart::Current);
    EXPECT_EQ(rows.back().Text.rfind(std::to_string(length) + "  ", 0), 0u) << rows.back().Text;
    ASSERT_TRUE(OnMoveListClick(0));
    while (PlaybackQueue.PlaybackActive || Animation.TurnCode != NoMove) test::TickWithoutPaint();
    EXPECT_EQ(IsSolved(), true);
    EXPECT_EQ(MoveHistory.HistoryPosition, 0);
}

TEST_F(Find, SolveAnyOnColoursNoCubeCanShowChangesNothing) {
    Turn(4);
    std::swap(owned::Facelets.Records[11].Colour,
              owned::Facelets.Records[2].Colour); // a twisted corner
    const ColourSnapshot colours = ColoursOf(Facelets);
    const MoveHistoryState history = MoveHistory;
    DispatchCommand(CommandSolveAny);
    ASSERT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(platform.Messages[0],
              (std::pair<std::string, std::string>{"Solution can not be found!", "Message:"}));
    EXPECT_EQ(ColoursOf(Facelets), colours);
    EXPECT_EQ(MoveHistory, history);

    // A hint on it says the same and turns nothing.
    platform.Messages.clear();
    DispatchCommand(CommandHint);
    AwaitHint();
    EXPECT_EQ(platform.Messages.size(), 1u);
    EXPECT_EQ(Animation.TurnCode, NoMove);
}

TEST_F(Find, EachHintAnimatesOneRecordedTurnTowardsSolved) {
    for (int code : {0, 9, 14, 17}) Turn(code);
    int hints = 0;
    while (IsSolved() == 0 && hints < 8) {
        const int before = MoveHistory.HistoryLength;
        DispatchCommand(CommandHint);
        AwaitHint();
        ++hints;
        ASSERT_NE(Animation.TurnCode, NoMove);
        EXPECT_EQ(Animation.InstantTurns, false); // at the set speed
        EXPECT_EQ(MoveHistory.HistoryLength, before + 1);
        EXPECT_EQ(MoveHistory.Entries[before + 1], Animation.TurnCode);
        // No hint while the turn runs.
        DispatchCommand(CommandHint);
        EXPECT_EQ(MoveHistory.HistoryLength, before + 1);
        while (Animation.TurnCode != NoMove) test::TickWithoutPaint();
    }
    EXPECT_EQ(IsSolved(), true);
    EXPECT_LE(hints, 6);
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(platform.SolutionDialogs, 0);

    // Solved: a hint does nothing at all.
    DispatchCommand(CommandHint);
    AwaitHint();
    EXPECT_EQ(Animation.TurnCode, NoMove);
    EXPECT_EQ(MoveHistory.HistoryLength, 4 + hints);
}

// The answer is posted back; by then the cube may have moved on, and a turn made for another
// position would be wrong.
TEST_F(Find, AHintWhoseCubeChangedBeforeItsAnswerTurnsNothing) {
    Turn(4);
    Turn(11);
    DispatchCommand(CommandHint);
    ASSERT_TRUE(HintPending());
    DispatchCommand(CommandHint); // one at a time: nothing more is asked
    Turn(2);                      // by hand, before the answer is handled
    const MoveHistoryState history = MoveHistory;
    AwaitHint();
    EXPECT_EQ(Animation.TurnCode, NoMove);
    EXPECT_EQ(MoveHistory, history);
    EXPECT_TRUE(platform.Messages.empty());

    // Asked again on the cube as it is now, the hint turns.
    DispatchCommand(CommandHint);
    AwaitHint();
    EXPECT_NE(Animation.TurnCode, NoMove);
    EXPECT_EQ(MoveHistory.HistoryLength, history.HistoryLength + 1);
}

TEST_F(Find, AHintStillSearchedWhenTheStateIsResetPostsNothingThatActs) {
    Scramble40();
    DispatchCommand(CommandHint);
    StopSolverWork();
    EXPECT_FALSE(HintPending());
    platform.RunAllPosted();
    EXPECT_EQ(Animation.TurnCode, NoMove);
    EXPECT_EQ(MoveHistory.HistoryLength, ScrambleTurns);
}

// The first Solve any position of a session waits for the tables; the dialog says so, and Esc
// returns at once, however long the build has still to go, and changes nothing.
TEST_F(FindFirstBuild, EscWhileTheTablesArePreparedEndsTheDialogAndChangesNothing) {
    Scramble40();
    const ColourSnapshot colours = ColoursOf(Facelets);
    const MoveHistoryState history = MoveHistory;
    platform.OnSolutionDialogOpen = [this] {
        platform.RunPostedUntil([this] {
            return !platform.SolutionStatus.empty() &&
                   platform.SolutionStatus.back() == PreparingTablesText;
        });
        EXPECT_TRUE(platform.SolutionBusy);
        EXPECT_EQ(platform.BusyCursors, 1);
        CancelFind();
        EXPECT_FALSE(platform.SolutionDialogOpen);
    };
    DispatchCommand(CommandSolveAny);
    platform.RunAllPosted();
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(ColoursOf(Facelets), colours);
    EXPECT_EQ(MoveHistory, history);
    EXPECT_EQ(SolutionDialogRunning(), false);
    EXPECT_FALSE(platform.SolutionBusy);
    EXPECT_EQ(platform.BusyCursors, 0);
    // The build goes on with nobody waiting; ending the program abandons it: nothing is left
    // half-made or written.
    ShutDown();
    EXPECT_EQ(SolutionEngine().Tables().Ready(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(FindFirstBuild, AFirstHintSaysInTheStatusLineThatTheTablesArePrepared) {
    for (int code : {0, 9, 14, 17}) Turn(code);
    DispatchCommand(CommandHint);
    platform.RunPostedUntil([] { return HintPreparingTables(); });
    EXPECT_EQ(StatusLineText(), PreparingTablesText);
    EXPECT_EQ(platform.BusyCursors, 1);
    StopSolverWork();
    EXPECT_FALSE(HintPending());
    EXPECT_NE(StatusLineText(), PreparingTablesText);
    EXPECT_EQ(platform.BusyCursors, 0);
}

// Read from the cache, the tables take a moment: the first hint shows the busy cursor meanwhile
// and takes it back, then turns.
TEST_F(Find, AFirstHintShowsTheBusyCursorWhileTheTablesAreRead) {
    for (int code : {0, 9, 14, 17}) Turn(code);
    DispatchCommand(CommandHint);
    AwaitHint();
    EXPECT_EQ(platform.BusyCursorCalls, (std::vector<bool>{true, false}));
    EXPECT_NE(Animation.TurnCode, NoMove);
    EXPECT_NE(StatusLineText(), PreparingTablesText);
}

// A hint still searched when the window that asked for it goes: its answer reaches no platform,
// and stopping the work afterwards touches nothing that went with it.
TEST(SolverWork, AHintWhoseWindowWentBeforeItsAnswerReachesNothingOfIt) {
    test::StartCore();
    SetSolverTableCacheFile(test::NearTableFile());
    {
        test::ScopedRecordingPlatform platform;
        for (int code : {3, 16, 7, 10, 12, 5, 0, 14}) Turn(code);
        DispatchCommand(CommandHint);
        ASSERT_TRUE(HintPending());
    }
    StopSolverWork();
    EXPECT_FALSE(HintPending());
    ShutDown();
}

} // namespace
} // namespace tesseron
