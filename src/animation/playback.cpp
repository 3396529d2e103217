// SPDX-License-Identifier: GPL-3.0-or-later
#include "animation/playback.h"

#include <optional>

#include "animation/turn.h"
#include "model/history.h"
#include "model/moves.h"

namespace tesseron {

// Starts turns from the move history, the playback queue and the scramble, whose positions and
// counts live in the model's state. A new turn is started first and recorded second, because
// RecordMove reads the TurnCode that StartTurn set; undo and redo only move through the history
// and record nothing. After a scramble or playback is set up, ScrambleTick and PlaybackTick take
// one step per call, and the timer calls them only while no turn animates.
void RecordMove() { RecordMoveCode(Animation.TurnCode); }

bool CanUndo() {
    const MoveHistoryState& h = MoveHistory;
    // Strictly greater, so that the last undo allowed lands on HistoryLength - UndoReach, the same
    // limit UndoReachLimit gives.
    return h.HistoryLength > 0 && h.HistoryPosition > h.HistoryLength - UndoReach &&
           h.HistoryPosition > 0 && Animation.TurnCode == NoMove && Scramble.ScrambleRemaining == 0;
}

bool CanRedo() {
    return MoveHistory.HistoryPosition < MoveHistory.HistoryLength &&
           Animation.TurnCode == NoMove && Scramble.ScrambleRemaining == 0;
}

bool UndoStep() {
    if (!CanUndo()) return false;
    StartTurn(InverseMove(StepBackInHistory()));
    return true;
}

bool RedoStep() {
    if (!CanRedo()) return false;
    StartTurn(StepForwardInHistory());
    return true;
}

int UndoReachLimit() {
    const int limit = MoveHistory.HistoryLength - UndoReach;
    return limit > 0 ? limit : 0;
}

namespace {

// One undo or redo step towards the walk's target; the walk ends where none is left.
void WalkStep() {
    const int position = MoveHistory.HistoryPosition;
    const int target = PlaybackQueue.HistoryTarget;
    // With position 5 and target 3, two calls undo and the third finds them equal and ends the
    // walk; a refused step ends it too.
    const bool stepped = position > target ? UndoStep() : position < target ? RedoStep() : false;
    if (!stepped) EndPlayback();
}

} // namespace

bool CanWalkHistoryTo(int position) {
    return Animation.TurnCode == NoMove && Scramble.ScrambleRemaining == 0 &&
           !PlaybackQueue.PlaybackActive && position != MoveHistory.HistoryPosition &&
           position >= UndoReachLimit() && position <= MoveHistory.HistoryLength;
}

bool WalkHistoryTo(int position) {
    if (!CanWalkHistoryTo(position)) return false;
    StartHistoryWalk(position);
    // At the set speed, as every playback plays, also after a scramble's instant turns.
    ClearInstantTurns();
    WalkStep();
    return true;
}

int StartPlayback(const std::int8_t* entries, int count) {
    const int taken = FillPlaybackQueue(entries, count);
    ClearInstantTurns();
    return taken;
}

bool StartScramble() {
    if (Scramble.ScrambleRemaining != 0 || PlaybackQueue.PlaybackActive) return false;
    StartScrambleCount();
    RequestInstantTurns();
    return true;
}

bool StartGivenScramble(std::span<const int> codes) {
    if (Scramble.ScrambleRemaining != 0 || PlaybackQueue.PlaybackActive) return false;
    StartGivenScrambleCount(codes);
    RequestInstantTurns();
    return true;
}

void ScrambleStep() {
    StartTurn(NextScrambleTurn());
    RecordMove();
}

bool ScrambleTick() {
    if (!CountScrambleTurn()) return false;
    ScrambleStep();
    return true;
}

bool PlaybackTick() {
    if (!PlaybackQueue.PlaybackActive) return false;
    // A target of 0 or more marks a history walk, which leaves the queue's entries alone.
    if (PlaybackQueue.HistoryTarget >= 0) {
        WalkStep();
        return true;
    }
    if (const std::optional<int> e = TakePlaybackEntry()) {
        if (*e < 0) {
            ResetToSolved();
        } else {
            StartTurn(*e); // 18 and above start nothing; RecordMove still cuts the redo part
            RecordMove();
        }
    }
    // Also true when no entry was left, so that the caller still refreshes the picture on that
    // tick.
    return true;
}

} // namespace tesseron
