// SPDX-License-Identifier: GPL-3.0-or-later
// Cube > Random position through a platform whose loop runs what the solvers' mail asks: the
// scramble searched on the engine's worker, played as Random's turns are, Undo walking it back,
// and the answers that come too late.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "app/input_router.h"
#include "app/startup.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/random.h"
#include "solver/random_state.h"
#include "solver/solver_engine.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "support/solver_tables.h"
#include "support/temp_folder.h"
#include "ui/commands.h"
#include "ui/solution.h"

namespace tesseron {
namespace {

void Turn(int code) {
    ApplyMove(code);
    RecordMoveCode(code);
}

// The seed the command draws after SeedRandom(seed): three draws of the program's generator.
std::uint64_t CommandSeed(std::uint32_t seed) {
    SeedRandom(seed);
    std::uint64_t drawn = 0;
    for (int i = 0; i < 3; ++i) drawn = drawn << 15 | static_cast<std::uint64_t>(Rand());
    SeedRandom(seed);
    return drawn;
}

void TickUntilAtRest() {
    int ticks = 0;
    while ((Scramble.ScrambleRemaining != 0 || Animation.TurnCode != NoMove) && ticks < 10000) {
        test::TickWithoutPaint();
        ++ticks;
    }
}

class RandomPosition : public test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        SetSolverTableCacheFile(test::NearTableFile());
    }
    void AwaitAnswer() {
        platform.RunPostedUntil([] { return !RandomPositionPending(); });
    }
    test::ScopedRecordingPlatform platform;
};

TEST_F(RandomPosition, ReachesThePositionDrawnByRecordedTurnsThatUndoWalksBack) {
    const std::uint64_t seed = CommandSeed(31);
    const RandomStateScramble expected = MakeRandomStateScramble(test::NearTables(), seed);
    ASSERT_FALSE(expected.Codes.empty());

    DispatchCommand(CommandRandomPosition);
    ASSERT_TRUE(RandomPositionPending());
    AwaitAnswer();
    // Played as Random's turns are: instant, counted, the cube's own colours untouched until the
    // ticks make them.
    const int n = static_cast<int>(expected.Codes.size());
    EXPECT_EQ(Scramble.ScrambleRemaining, n);
    EXPECT_TRUE(Animation.InstantTurns);
    EXPECT_EQ(IsSolved(), true);
    EXPECT_EQ(TurnCounter(), (TurnCounterValue{0, n}));
    EXPECT_FALSE(CommandAllowed(CommandRandomPosition)); // busy while it runs
    TickUntilAtRest();
    EXPECT_EQ(ColoursOf(Facelets), expected.Position);
    ASSERT_EQ(MoveHistory.HistoryLength, n);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(MoveHistory.Entries[static_cast<std::size_t>(k + 1)],
                  expected.Codes[static_cast<std::size_t>(k)]);

    while (CanUndo()) {
        UndoStep();
        TickUntilAtRest();
    }
    EXPECT_EQ(MoveHistory.HistoryPosition, 0);
    FaceletArray solved;
    BuildSolved(solved);
    EXPECT_EQ(ColoursOf(Facelets), ColoursOf(solved)); // the centres at home too
}

// From a turned cube, and asked while a turn still runs: the scramble is made from the position
// the turn leaves, and Undo brings back that start.
TEST_F(RandomPosition, StartsFromTheCubeAsItIsAndUndoBringsThatBack) {
    for (int code : {3, 14, 7}) Turn(code);
    StartTurn(10);
    RecordMove();
    DispatchCommand(CommandRandomPosition);
    TickUntilAtRest(); // the running turn ends before the answer is handled
    const ColourSnapshot start = ColoursOf(Facelets);
    AwaitAnswer();
    ASSERT_GT(Scramble.ScrambleRemaining, 0);
    const int n = Scramble.ScrambleRemaining;
    TickUntilAtRest();
    EXPECT_EQ(MoveHistory.HistoryLength, 4 + n);
    EXPECT_NE(ColoursOf(Facelets), start);
    while (MoveHistory.HistoryPosition > 4 && CanUndo()) {
        UndoStep();
        TickUntilAtRest();
    }
    EXPECT_EQ(ColoursOf(Facelets), start);
}

// The answer is posted back; by then the cube may have moved on, or the command may no longer be
// allowed: nothing is played then.
TEST_F(RandomPosition, AnAnswerThatComesTooLateTurnsNothing) {
    const struct {
        const char* Name;
        void (*Meanwhile)();
    } cases[] = {
        {"a turn by hand", [] { Turn(2); }},
        {"construct mode", [] { owned::Construct.ConstructMode = true; }},
        {"Random's scramble", [] { StartScramble(); }},
    };
    for (const auto& c : cases) {
        test::StartCore();
        SetSolverTableCacheFile(test::NearTableFile());
        Turn(5);
        DispatchCommand(CommandRandomPosition);
        ASSERT_TRUE(RandomPositionPending()) << c.Name;
        DispatchCommand(CommandRandomPosition); // one at a time: nothing more is asked
        c.Meanwhile();
        const int remaining = Scramble.ScrambleRemaining;
        const MoveHistoryState history = MoveHistory;
        const ColourSnapshot colours = ColoursOf(Facelets);
        AwaitAnswer();
        EXPECT_EQ(Scramble.ScrambleRemaining, remaining) << c.Name;
        EXPECT_EQ(Scramble.GivenLength, 0) << c.Name;
        EXPECT_EQ(MoveHistory, history) << c.Name;
        EXPECT_EQ(ColoursOf(Facelets), colours) << c.Name;
        EXPECT_TRUE(platform.Messages.empty()) << c.Name;
    }
}

TEST_F(RandomPosition, AnAnswerStillSearchedWhenTheStateIsResetActsOnNothing) {
    DispatchCommand(CommandRandomPosition);
    StopSolverWork();
    EXPECT_FALSE(RandomPositionPending());
    platform.RunAllPosted();
    EXPECT_EQ(Scramble.ScrambleRemaining, 0);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
}

// A hint and a random position wait for the tables together: one busy cursor, taken back once.
TEST_F(RandomPosition, WaitingWithAHintForTheTablesShowsOneBusyCursor) {
    for (int code : {0, 9, 14, 17}) Turn(code);
    DispatchCommand(CommandHint);
    DispatchCommand(CommandRandomPosition);
    platform.RunPostedUntil([] { return !HintPending() && !RandomPositionPending(); });
    EXPECT_EQ(platform.BusyCursorCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(platform.BusyCursors, 0);
}

// The first use in a process whose cache folder is empty: the tables are built, for seconds, and
// the status line says so; a stop returns at once and changes nothing.
class RandomPositionFirstBuild : public RandomPosition {
  protected:
    void SetUp() override {
        RandomPosition::SetUp();
        SetSolverTableCacheFile(temp_.Path("cache/") + NearOptimalTableFileName);
    }
    test::TempFolder temp_{"random-position-first-build"};
};

TEST_F(RandomPositionFirstBuild, SaysInTheStatusLineThatTheTablesArePrepared) {
    DispatchCommand(CommandRandomPosition);
    platform.RunPostedUntil([] { return RandomPositionPreparingTables(); });
    EXPECT_EQ(StatusLineText(), PreparingTablesText);
    EXPECT_EQ(platform.BusyCursors, 1);
    StopSolverWork();
    EXPECT_FALSE(RandomPositionPending());
    EXPECT_NE(StatusLineText(), PreparingTablesText);
    EXPECT_EQ(platform.BusyCursors, 0);
    EXPECT_EQ(Scramble.ScrambleRemaining, 0);
}

} // namespace
} // namespace tesseron
