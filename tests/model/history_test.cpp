// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/history.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/cube.h"
#include "model/moves.h"
#include "model/random.h"
#include "support/core_state.h"
#include "support/owned_state.h"

namespace tesseron {
namespace {

using History = test::CoreTest;
using test::CoreTest;

// Entries count from 1. The 1025th record pushes out the first code, 0, so Entries[1] holds the
// code from i = 1 and Entries[1024] the one from i = 1024, which is 1024 % 18 = 16.
TEST_F(History, FullHistoryDropsTheOldestEntry) {
    for (int i = 0; i < 1025; ++i) RecordMoveCode(i % 18);
    EXPECT_EQ(MoveHistory.HistoryLength, 1024);
    EXPECT_EQ(MoveHistory.HistoryPosition, 1024);
    EXPECT_EQ(MoveHistory.Entries[1], 1);            // the second turn made
    EXPECT_EQ(MoveHistory.Entries[1024], 1024 % 18); // the last one
}

TEST_F(History, RecordingWithoutATurnStillCutsTheRedoPart) {
    for (int code : {1, 2, 3}) RecordMoveCode(code);
    // Steps back to just after code 1, as two undos would, leaving 2 and 3 as the redo part.
    // NoMove then adds no entry, yet the length still falls from 3 to 1.
    owned::MoveHistory.HistoryPosition = 1;
    RecordMoveCode(NoMove); // a drag that started no turn
    EXPECT_EQ(MoveHistory.HistoryLength, 1);
    EXPECT_EQ(MoveHistory.HistoryPosition, 1);
}

TEST_F(History, ScrambleNeverStartsTheInverseOfItsPreviousTurn) {
    bool repeated = false;
    // Carried over from seed to seed, because SeedRandom leaves LastScrambleMove alone.
    int previous = 0; // LastScrambleMove at start-up
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        for (int i = 0; i < 200; ++i) {
            const int m = NextScrambleMove();
            ASSERT_TRUE(IsMoveCode(m));
            // Codes 2k and 2k + 1 turn one slice in opposite senses, so flipping the low bit gives
            // the inverse.
            ASSERT_NE(m, previous ^ 1) << "seed " << seed << " turn " << i;
            repeated |= m == previous;
            EXPECT_EQ(Scramble.LastScrambleMove, m);
            previous = m;
        }
    }
    EXPECT_TRUE(repeated); // the same turn twice in a row is allowed
}

TEST_F(History, FirstScrambleTurnAfterStartIsNeverCode1) {
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        // Puts LastScrambleMove back to 0, whose inverse is code 1. Without the restart the
        // excluded code would depend on the previous seed's turn.
        test::StartCore();
        SeedRandom(seed);
        EXPECT_NE(NextScrambleMove(), 1) << "seed " << seed;
    }
}

TEST_F(History, TurnCounterDuringAPlayback) {
    RecordMoveCode(2);
    owned::PlaybackQueue.PlaybackLength = 3;
    owned::PlaybackQueue.PlaybackActive = true;
    // One recorded turn plus three queued ones. With a scramble pending the total is 1 + 6 = 7;
    // the queue's three are not added.
    EXPECT_EQ(TurnCounterText(), "Turns=1/4");
    owned::Scramble.ScrambleRemaining = 6; // a scramble takes precedence in the count
    EXPECT_EQ(TurnCounterText(), "Turns=1/7");
}

TEST_F(History, ResetToSolvedEmptiesTheHistoryAndClearKeepsTheColours) {
    for (int code : {4, 9}) {
        ApplyMove(code);
        RecordMoveCode(code);
    }
    ClearHistory();
    EXPECT_EQ(TurnCounter(), (TurnCounterValue{0, 0}));
    EXPECT_EQ(IsSolved(), false);
    // Gives ResetToSolved an entry to remove, since ClearHistory has already brought the counter
    // to 0/0.
    RecordMoveCode(3);
    ResetToSolved();
    EXPECT_EQ(TurnCounter(), (TurnCounterValue{0, 0}));
    EXPECT_EQ(IsSolved(), true);
}

TEST_F(CoreTest, ResetToSolvedEmptiesTheHistoryAndNothingElse) {
    owned::MoveHistory.HistoryLength = 7;
    owned::MoveHistory.HistoryPosition = 5;
    owned::Scramble.ScrambleRemaining = 3;
    owned::PlaybackQueue.PlaybackActive = true;
    ApplyMove(4);
    ResetToSolved();
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_EQ(MoveHistory.HistoryPosition, 0);
    EXPECT_EQ(Facelets.Count, 54);
    EXPECT_EQ(IsSolved(), true);
    EXPECT_EQ(Scramble.ScrambleRemaining, 3);
    EXPECT_EQ(PlaybackQueue.PlaybackActive, true);
}

} // namespace
} // namespace tesseron
