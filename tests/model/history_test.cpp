#include "model/history.h"

#include <gtest/gtest.h>

#include <vector>

#include "animation/turn.h"
#include "app/window_proc.h"
#include "model/facelet.h"
#include "model/moves.h"
#include "model/random.h"
#include "support/core_state.h"

namespace tesseron {
namespace {

using History = test::CoreTest;

// Starts and records a turn as a key would, then lets it finish at once.
void MakeTurn(int code) {
    StartTurn(code);
    RecordMove();
    Animation.TurnCode = NoMove;
}

std::vector<int> Entries() {
    return {MoveHistory.Entries.begin() + 1,
            MoveHistory.Entries.begin() + 1 + MoveHistory.HistoryLength};
}

TEST_F(History, FullHistoryDropsTheOldestEntry) {
    for (int i = 0; i < 1025; ++i) MakeTurn(i % 18);
    EXPECT_EQ(MoveHistory.HistoryLength, 1024);
    EXPECT_EQ(MoveHistory.HistoryPosition, 1024);
    EXPECT_EQ(MoveHistory.Entries[1], 1);           // the second turn made
    EXPECT_EQ(MoveHistory.Entries[1024], 1024 % 18); // the last one
}

TEST_F(History, UndoRedoAndANewTurnAfterUndo) {
    for (int code : {3, 8, 12}) MakeTurn(code);
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(Animation.TurnCode, 13); // the inverse of the last turn
    EXPECT_EQ(MoveHistory.HistoryPosition, 2);
    Animation.TurnCode = NoMove;
    ASSERT_TRUE(RedoStep());
    EXPECT_EQ(Animation.TurnCode, 12);
    EXPECT_EQ(MoveHistory.HistoryPosition, 3);
    EXPECT_EQ(MoveHistory.HistoryLength, 3);
    Animation.TurnCode = NoMove;
    ASSERT_TRUE(UndoStep());
    Animation.TurnCode = NoMove;
    MakeTurn(5);
    EXPECT_EQ(Entries(), (std::vector<int>{3, 8, 5}));
}

TEST_F(History, RecordingWithoutATurnStillCutsTheRedoPart) {
    for (int code : {1, 2, 3}) MakeTurn(code);
    MoveHistory.HistoryPosition = 1;
    RecordMove(); // TurnCode is -1: a drag that started no turn
    EXPECT_EQ(MoveHistory.HistoryLength, 1);
    EXPECT_EQ(MoveHistory.HistoryPosition, 1);
}

TEST_F(History, UndoReachesBackExactly512Turns) {
    for (int i = 0; i < 600; ++i) MakeTurn(i % 18);
    int accepted = 0;
    while (UndoStep()) {
        Animation.TurnCode = NoMove;
        ++accepted;
    }
    EXPECT_EQ(accepted, 512);
    EXPECT_EQ(MoveHistory.HistoryPosition, 600 - 512);
    // With fewer than 512 turns, all can be undone.
    test::ResetCoreState();
    for (int i = 0; i < 10; ++i) MakeTurn(4);
    accepted = 0;
    while (UndoStep()) {
        Animation.TurnCode = NoMove;
        ++accepted;
    }
    EXPECT_EQ(accepted, 10);
}

TEST_F(History, UndoAndRedoGuards) {
    struct Case {
        const char* Name;
        int TurnCode, ScrambleRemaining, PlaybackActive;
        bool Accepted;
    } cases[] = {
        {"idle", -1, 0, 0, true},
        {"turn animating", 4, 0, 0, false},
        {"scramble pending", -1, 3, 0, false},
        {"playback running", -1, 0, 1, true},
    };
    for (const Case& c : cases) {
        test::ResetCoreState();
        for (int code : {0, 6}) MakeTurn(code);
        MoveHistory.HistoryPosition = 1; // room both ways
        Animation.TurnCode = c.TurnCode;
        Scramble.ScrambleRemaining = c.ScrambleRemaining;
        PlaybackQueue.PlaybackActive = c.PlaybackActive;
        EXPECT_EQ(UndoStep(), c.Accepted) << "undo, " << c.Name;
        Animation.TurnCode = c.TurnCode;
        MoveHistory.HistoryPosition = 1;
        EXPECT_EQ(RedoStep(), c.Accepted) << "redo, " << c.Name;
    }
    test::ResetCoreState();
    EXPECT_FALSE(UndoStep()); // empty history
    EXPECT_FALSE(RedoStep());
}

TEST_F(History, PlaybackTicks) {
    MakeTurn(7);
    const std::int8_t queue[] = {-1, 18, 100, 4};
    ASSERT_EQ(StartPlayback(queue, 4), 4);
    test::TickWithoutPaint(); // -1: reset, history emptied
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_EQ(IsSolved(), 1);
    test::TickWithoutPaint(); // 18: a tick used, nothing else
    test::TickWithoutPaint(); // 100: the same
    EXPECT_EQ(Animation.TurnCode, NoMove);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_EQ(PlaybackQueue.PlaybackIndex, 3);
    test::TickWithoutPaint(); // 4: started and recorded as entry 1
    EXPECT_EQ(Animation.TurnCode, 4);
    EXPECT_EQ(Entries(), (std::vector<int>{4}));
    EXPECT_EQ(PlaybackQueue.PlaybackActive, 1);
    Input.InstantTurns = 1;
    test::TickWithoutPaint(); // completes the turn
    EXPECT_EQ(PlaybackQueue.PlaybackActive, 1);
    test::TickWithoutPaint(); // the tick after the last entry
    EXPECT_EQ(PlaybackQueue.PlaybackActive, 0);
}

TEST_F(History, PlaybackQueueIsNeverWrittenPastItsRoom) {
    std::vector<std::int8_t> long_queue(PlaybackRoom + 50, 2);
    EXPECT_EQ(StartPlayback(long_queue.data(), static_cast<int>(long_queue.size())), PlaybackRoom);
    EXPECT_EQ(PlaybackQueue.PlaybackLength, PlaybackRoom);
}

TEST_F(History, ScrambleNeverStartsTheInverseOfItsPreviousTurn) {
    bool repeated = false;
    int previous = 0; // LastScrambleMove at start-up
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        for (int i = 0; i < 200; ++i) {
            ScrambleStep();
            const int m = Animation.TurnCode;
            ASSERT_TRUE(IsMoveCode(m));
            ASSERT_NE(m, previous ^ 1) << "seed " << seed << " turn " << i;
            repeated |= m == previous;
            EXPECT_EQ(Scramble.LastScrambleMove, m);
            previous = m;
            Animation.TurnCode = NoMove;
        }
    }
    EXPECT_TRUE(repeated); // the same turn twice in a row is allowed
}

TEST_F(History, FirstScrambleTurnAfterStartIsNeverCode1) {
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        test::ResetCoreState();
        SeedRandom(seed);
        ScrambleStep();
        EXPECT_NE(Animation.TurnCode, 1) << "seed " << seed;
    }
}

TEST_F(History, TurnCounterDuringAScramble) {
    ASSERT_TRUE(StartScramble());
    EXPECT_EQ(Input.InstantTurns, 1);
    EXPECT_EQ(TurnCounterText(), "Turns=0/40");
    const TurnCounterValue expected[] = {{1, 40}, {1, 40}, {2, 40}, {2, 40}};
    for (const TurnCounterValue& e : expected) {
        test::TickWithoutPaint();
        EXPECT_EQ(TurnCounter(), e);
    }
    EXPECT_FALSE(StartScramble()); // one at a time
    int ticks = 4;
    while (Scramble.ScrambleRemaining != 0 || Animation.TurnCode != NoMove) {
        test::TickWithoutPaint();
        ++ticks;
    }
    EXPECT_EQ(ticks, 80);
    EXPECT_EQ(TurnCounterText(), "Turns=40/40");
}

TEST_F(History, TurnCounterDuringAPlayback) {
    MakeTurn(2);
    const std::int8_t queue[] = {5, 99, -1};
    StartPlayback(queue, 3);
    EXPECT_EQ(TurnCounterText(), "Turns=1/4");
    Scramble.ScrambleRemaining = 6; // a scramble takes precedence in the count
    EXPECT_EQ(TurnCounterText(), "Turns=1/7");
}

TEST_F(History, ScrambleIsRefusedDuringAPlayback) {
    PlaybackQueue.PlaybackActive = 1;
    EXPECT_FALSE(StartScramble());
    EXPECT_EQ(Scramble.ScrambleRemaining, 0);
}

} // namespace
} // namespace tesseron
