// SPDX-License-Identifier: GPL-3.0-or-later
#include "animation/playback.h"

#include <optional>

#include "animation/turn.h"
#include "model/history.h"
#include "model/moves.h"

namespace tesseron {

void RecordMove() { RecordMoveCode(Animation.TurnCode); }

bool CanUndo() {
    const MoveHistoryState& h = MoveHistory;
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
    if (const std::optional<int> e = TakePlaybackEntry()) {
        if (*e < 0) {
            ResetToSolved();
        } else {
            StartTurn(*e); // 18 and above start nothing; RecordMove still cuts the redo part
            RecordMove();
        }
    }
    return true;
}

} // namespace tesseron
