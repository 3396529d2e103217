#include "model/history.h"

#include <cstdio>

#include "model/cube.h"
#include "model/moves.h"
#include "model/random.h"

namespace tesseron {

MoveHistoryState MoveHistory;
PlaybackQueueState PlaybackQueue;
ScrambleState Scramble;

void CutRedoPart() {
    MoveHistoryState& h = MoveHistory;
    if (h.HistoryPosition < h.HistoryLength) h.HistoryLength = h.HistoryPosition;
}

void RecordMoveCode(int code) {
    MoveHistoryState& h = MoveHistory;
    // A new turn, or an attempt at one, discards the redo part.
    CutRedoPart();
    if (code < 0) return;
    if (h.HistoryLength < HistoryRoom) {
        ++h.HistoryLength;
    } else {
        for (int i = 1; i < HistoryRoom; ++i) h.Entries[i] = h.Entries[i + 1];
    }
    h.Entries[h.HistoryLength] = static_cast<std::int8_t>(code);
    h.HistoryPosition = h.HistoryLength;
}

void ClearHistory() {
    MoveHistory.HistoryPosition = 0;
    MoveHistory.HistoryLength = 0;
}

void ResetToSolved() {
    ClearHistory();
    BuildSolved(Facelets);
}

int NextScrambleMove() {
    int m = Rand() % MoveCodeCount;
    while ((m ^ Scramble.LastScrambleMove) == 1) m = Rand() % MoveCodeCount;
    Scramble.LastScrambleMove = m;
    return m;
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
