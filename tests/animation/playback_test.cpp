// SPDX-License-Identifier: GPL-3.0-or-later
#include "animation/playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "animation/turn.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "support/core_state.h"
#include "support/owned_state.h"

namespace tesseron {
namespace {

using Playback = test::CoreTest;

// Starts and records a turn as a key would, then lets it finish at once.
void MakeTurn(int code) {
    // Clearing TurnCode by hand stands in for the ticks that would end the turn. Without it the
    // next UndoStep would be refused, as it is while a turn animates.
    StartTurn(code);
    RecordMove();
    owned::Animation.TurnCode = NoMove;
}

// The recorded turns begin at index 1. The copy runs to HistoryLength and not to HistoryPosition,
// so undone turns that can still be redone are included.
std::vector<int> Entries() {
    return {MoveHistory.Entries.begin() + 1,
            MoveHistory.Entries.begin() + 1 + MoveHistory.HistoryLength};
}

TEST_F(Playback, UndoRedoAndANewTurnAfterUndo) {
    // Codes come in pairs that differ in the lowest bit, so undoing 12 runs 13. The undo moves the
    // position from 3 to 2 but keeps the entry, which is how the redo finds 12 again.
    for (int code : {3, 8, 12}) MakeTurn(code);
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(Animation.TurnCode, 13); // the inverse of the last turn
    EXPECT_EQ(MoveHistory.HistoryPosition, 2);
    owned::Animation.TurnCode = NoMove;
    ASSERT_TRUE(RedoStep());
    EXPECT_EQ(Animation.TurnCode, 12);
    EXPECT_EQ(MoveHistory.HistoryPosition, 3);
    EXPECT_EQ(MoveHistory.HistoryLength, 3);
    owned::Animation.TurnCode = NoMove;
    ASSERT_TRUE(UndoStep());
    owned::Animation.TurnCode = NoMove;
    // Recorded at position 2, the new turn takes the place of the undone 12: 3, 8, 12 becomes 3,
    // 8, 5.
    MakeTurn(5);
    EXPECT_EQ(Entries(), (std::vector<int>{3, 8, 5}));
}

TEST_F(Playback, UndoReachesBackExactly512Turns) {
    for (int i = 0; i < 600; ++i) MakeTurn(i % 18);
    int accepted = 0;
    while (UndoStep()) {
        owned::Animation.TurnCode = NoMove;
        ++accepted;
    }
    EXPECT_EQ(accepted, 512);
    // Refusal comes at position 88 and not at 0: the 88 oldest turns still count in the position
    // but are out of reach.
    EXPECT_EQ(MoveHistory.HistoryPosition, 600 - 512);
    // With fewer than 512 turns, all can be undone.
    test::StartCore();
    for (int i = 0; i < 10; ++i) MakeTurn(4);
    accepted = 0;
    while (UndoStep()) {
        owned::Animation.TurnCode = NoMove;
        ++accepted;
    }
    EXPECT_EQ(accepted, 10);
}

TEST_F(Playback, UndoAndRedoGuards) {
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
        test::StartCore();
        for (int code : {0, 6}) MakeTurn(code);
        // With two entries there is now one turn to undo and one to redo, so a refusal can only
        // come from the guard and not from an empty side.
        owned::MoveHistory.HistoryPosition = 1; // room both ways
        owned::Animation.TurnCode = c.TurnCode;
        owned::Scramble.ScrambleRemaining = c.ScrambleRemaining;
        owned::PlaybackQueue.PlaybackActive = c.PlaybackActive;
        EXPECT_EQ(UndoStep(), c.Accepted) << "undo, " << c.Name;
        // An accepted undo has started a turn and moved the position. Both are set back so that
        // the redo meets the case's own conditions.
        owned::Animation.TurnCode = c.TurnCode;
        owned::MoveHistory.HistoryPosition = 1;
        EXPECT_EQ(RedoStep(), c.Accepted) << "redo, " << c.Name;
    }
    test::StartCore();
    EXPECT_FALSE(UndoStep()); // empty history
    EXPECT_FALSE(RedoStep());
}

TEST_F(Playback, PlaybackTicks) {
    MakeTurn(7);
    const std::int8_t queue[] = {-1, 18, 100, 4};
    ASSERT_EQ(StartPlayback(queue, 4), 4);
    test::TickWithoutPaint(); // -1: reset, history emptied
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_EQ(IsSolved(), true);
    test::TickWithoutPaint(); // 18: a tick used, nothing else
    test::TickWithoutPaint(); // 100: the same
    EXPECT_EQ(Animation.TurnCode, NoMove);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_EQ(PlaybackQueue.PlaybackIndex, 3);
    test::TickWithoutPaint(); // 4: started and recorded as entry 1
    EXPECT_EQ(Animation.TurnCode, 4);
    EXPECT_EQ(Entries(), (std::vector<int>{4}));
    EXPECT_EQ(PlaybackQueue.PlaybackActive, true);
    // Makes the next tick finish the turn whatever the animation step. That tick does not yet end
    // the playback, so the four entries need six ticks in all.
    owned::Animation.InstantTurns = true;
    test::TickWithoutPaint(); // completes the turn
    EXPECT_EQ(PlaybackQueue.PlaybackActive, true);
    test::TickWithoutPaint(); // the tick after the last entry
    EXPECT_EQ(PlaybackQueue.PlaybackActive, false);
}

TEST_F(Playback, PlaybackQueueIsNeverWrittenPastItsRoom) {
    std::vector<std::int8_t> long_queue(PlaybackRoom + 50, 2);
    EXPECT_EQ(StartPlayback(long_queue.data(), static_cast<int>(long_queue.size())), PlaybackRoom);
    EXPECT_EQ(PlaybackQueue.PlaybackLength, PlaybackRoom);
}

TEST_F(Playback, TurnCounterDuringAScramble) {
    ASSERT_TRUE(StartScramble());
    EXPECT_EQ(Animation.InstantTurns, true);
    EXPECT_EQ(TurnCounterText(), "Turns=0/40");
    // Each scramble turn takes two ticks, one that starts it and one that completes it. The
    // counter goes up on the starting tick, hence each value twice.
    const TurnCounterValue expected[] = {{1, 40}, {1, 40}, {2, 40}, {2, 40}};
    for (const TurnCounterValue& e : expected) {
        test::TickWithoutPaint();
        EXPECT_EQ(TurnCounter(), e);
    }
    EXPECT_FALSE(StartScramble()); // one at a time
    // The loop above has spent four ticks; 76 more make 80, two for each of the 40 turns.
    int ticks = 4;
    while (Scramble.ScrambleRemaining != 0 || Animation.TurnCode != NoMove) {
        test::TickWithoutPaint();
        ++ticks;
    }
    EXPECT_EQ(ticks, 80);
    EXPECT_EQ(TurnCounterText(), "Turns=40/40");
}

// A given scramble plays its own codes, in order, as Random's turns are; codes that are no turn
// are left out and what exceeds its room is cut. Random afterwards draws its turns again.
TEST_F(Playback, AGivenScramblePlaysItsCodesAsRandomPlaysItsTurns) {
    MakeTurn(4);
    // 18 and -1 are dropped while the repeated 16 stays, which leaves four turns. With the one
    // already recorded the total is 5, so the counter starts at 1/5.
    ASSERT_TRUE(StartGivenScramble(std::vector<int>{3, 18, 16, -1, 16, 9}));
    EXPECT_FALSE(StartGivenScramble(std::vector<int>{1})); // one at a time
    EXPECT_FALSE(StartScramble());
    EXPECT_EQ(Animation.InstantTurns, true);
    EXPECT_EQ(TurnCounterText(), "Turns=1/5");
    while (Scramble.ScrambleRemaining != 0 || Animation.TurnCode != NoMove)
        test::TickWithoutPaint();
    EXPECT_EQ(Entries(), (std::vector<int>{4, 3, 16, 16, 9}));
    EXPECT_EQ(TurnCounterText(), "Turns=5/5");

    std::vector<int> many(GivenScrambleRoom + 10, 7);
    ASSERT_TRUE(StartGivenScramble(many));
    EXPECT_EQ(Scramble.ScrambleRemaining, GivenScrambleRoom);
    while (Scramble.ScrambleRemaining != 0 || Animation.TurnCode != NoMove)
        test::TickWithoutPaint();
    EXPECT_EQ(MoveHistory.HistoryLength, 5 + GivenScrambleRoom);

    // Random's forty turns come from the generator, not from a given scramble's codes.
    ASSERT_TRUE(StartScramble());
    test::TickWithoutPaint();
    EXPECT_EQ(Scramble.GivenLength, 0);
    while (Scramble.ScrambleRemaining != 0 || Animation.TurnCode != NoMove)
        test::TickWithoutPaint();
    EXPECT_EQ(MoveHistory.HistoryLength, 5 + GivenScrambleRoom + ScrambleTurns);
    // Entry 0 is no turn and the earlier turns fill 1 to 5 + GivenScrambleRoom, so Random's begin
    // at 6 + GivenScrambleRoom. Had the given codes been played again, all of these would be 7.
    EXPECT_FALSE(std::all_of(MoveHistory.Entries.begin() + 6 + GivenScrambleRoom,
                             MoveHistory.Entries.begin() + 1 + MoveHistory.HistoryLength,
                             [](std::int8_t c) { return c == 7; }));
}

TEST_F(Playback, ScrambleIsRefusedDuringAPlayback) {
    owned::PlaybackQueue.PlaybackActive = true;
    // The refusal must also leave the scramble state as it was, with no turns pending.
    EXPECT_FALSE(StartScramble());
    EXPECT_EQ(Scramble.ScrambleRemaining, 0);
}

} // namespace
} // namespace tesseron
