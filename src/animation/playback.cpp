#include "animation/playback.h"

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
    MoveHistoryState& h = MoveHistory;
    if (!CanUndo()) return false;
    StartTurn(InverseMove(h.Entries[h.HistoryPosition]));
    --h.HistoryPosition;
    return true;
}

bool RedoStep() {
    MoveHistoryState& h = MoveHistory;
    if (!CanRedo()) return false;
    ++h.HistoryPosition;
    StartTurn(h.Entries[h.HistoryPosition]);
    return true;
}

int StartPlayback(const std::int8_t* entries, int count) {
    PlaybackQueueState& q = PlaybackQueue;
    const int taken = count < 0 ? 0 : (count > PlaybackRoom ? PlaybackRoom : count);
    for (int i = 0; i < taken; ++i) q.Entries[i] = entries[i];
    q.PlaybackLength = taken;
    q.PlaybackIndex = 0;
    q.PlaybackActive = 1;
    ClearInstantTurns();
    return taken;
}

bool StartScramble() {
    if (Scramble.ScrambleRemaining != 0 || PlaybackQueue.PlaybackActive) return false;
    Scramble.ScrambleRemaining = ScrambleTurns;
    Animation.InstantTurns = 1;
    return true;
}

void ScrambleStep() {
    StartTurn(NextScrambleMove());
    RecordMove();
}

bool ScrambleTick() {
    if (Scramble.ScrambleRemaining < 1) return false;
    --Scramble.ScrambleRemaining;
    ScrambleStep();
    return true;
}

bool PlaybackTick() {
    PlaybackQueueState& q = PlaybackQueue;
    if (!q.PlaybackActive) return false;
    if (q.PlaybackIndex < q.PlaybackLength) {
        const int e = q.Entries[q.PlaybackIndex];
        if (e < 0) {
            ResetToSolved();
        } else {
            StartTurn(e); // 18 and above start nothing; RecordMove still cuts the redo part
            RecordMove();
        }
        ++q.PlaybackIndex;
    } else {
        q.PlaybackActive = 0;
    }
    return true;
}

} // namespace tesseron
