#include "model/history.h"

#include <cstdio>

#include "animation/turn.h"
#include "app/window_proc.h"
#include "model/facelet.h"
#include "model/moves.h"
#include "model/random.h"

namespace tesseron {

MoveHistoryState MoveHistory;
PlaybackQueueState PlaybackQueue;
ScrambleState Scramble;

void RecordMoveCode(int code) {
    MoveHistoryState& h = MoveHistory;
    // A new turn, or an attempt at one, discards the redo part.
    if (h.HistoryPosition < h.HistoryLength) h.HistoryLength = h.HistoryPosition;
    if (code < 0) return;
    if (h.HistoryLength < HistoryRoom) {
        ++h.HistoryLength;
    } else {
        for (int i = 1; i < HistoryRoom; ++i) h.Entries[i] = h.Entries[i + 1];
    }
    h.Entries[h.HistoryLength] = static_cast<std::int8_t>(code);
    h.HistoryPosition = h.HistoryLength;
}

void RecordMove() { RecordMoveCode(Animation.TurnCode); }

bool UndoStep() {
    MoveHistoryState& h = MoveHistory;
    if (h.HistoryLength <= 0 || h.HistoryPosition <= h.HistoryLength - UndoReach ||
        h.HistoryPosition <= 0 || Animation.TurnCode != NoMove || Scramble.ScrambleRemaining != 0)
        return false;
    StartTurn(InverseMove(h.Entries[h.HistoryPosition]));
    --h.HistoryPosition;
    return true;
}

bool RedoStep() {
    MoveHistoryState& h = MoveHistory;
    if (h.HistoryPosition >= h.HistoryLength || Animation.TurnCode != NoMove ||
        Scramble.ScrambleRemaining != 0)
        return false;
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
    return taken;
}

bool StartScramble() {
    if (Scramble.ScrambleRemaining != 0 || PlaybackQueue.PlaybackActive) return false;
    Scramble.ScrambleRemaining = ScrambleTurns;
    Input.InstantTurns = 1;
    return true;
}

void ScrambleStep() {
    int m = Rand() % MoveCodeCount;
    while ((m ^ Scramble.LastScrambleMove) == 1) m = Rand() % MoveCodeCount;
    StartTurn(m);
    RecordMove();
    Scramble.LastScrambleMove = m;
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

TurnCounterValue TurnCounter() {
    const MoveHistoryState& h = MoveHistory;
    long total = h.HistoryLength;
    if (Scramble.ScrambleRemaining != 0)
        total += Scramble.ScrambleRemaining;
    else if (PlaybackQueue.PlaybackActive)
        total += PlaybackQueue.PlaybackLength - PlaybackQueue.PlaybackIndex;
    return {h.HistoryPosition, total};
}

std::string TurnCounterText() {
    const TurnCounterValue v = TurnCounter();
    char text[64];
    std::snprintf(text, sizeof text, "Turns=%ld/%ld", v.Position, v.Total);
    return text;
}

} // namespace tesseron
