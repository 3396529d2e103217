// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/history.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/cube.h"
#include "model/moves.h"
#include "model/random.h"

namespace tesseron {

namespace owned {
// Holds the move history, the playback queue and the scramble counter, and the rules for changing
// them. Other code reads them through const references, while the functions here write to the
// owned objects. A turn is recorded at the history position, undo and redo move that position, and
// the queue and the scramble hand out codes one at a time. The turn counter combines all three.
MoveHistoryState MoveHistory;
PlaybackQueueState PlaybackQueue;
ScrambleState Scramble;
std::uint64_t HistoryRevision = 0;
} // namespace owned
const MoveHistoryState& MoveHistory = owned::MoveHistory;
const PlaybackQueueState& PlaybackQueue = owned::PlaybackQueue;
const ScrambleState& Scramble = owned::Scramble;
const std::uint64_t& HistoryRevision = owned::HistoryRevision;

namespace {

// Every function below that may change MoveHistory counts the change first, so no change can
// go unseen by the move list, whoever made it.
MoveHistoryState& ChangedHistory() {
    ++owned::HistoryRevision;
    return owned::MoveHistory;
}

} // namespace

void ResetHistory() {
    // The revision lives outside the state struct, so this assignment does not set it back and it
    // goes on growing.
    ChangedHistory() = MoveHistoryState{};
    owned::PlaybackQueue = PlaybackQueueState{};
    owned::Scramble = ScrambleState{};
}

void CutRedoPart() {
    MoveHistoryState& h = ChangedHistory();
    // Only the length drops; with length 10 and position 7 it becomes 7, and the codes above stay
    // in the array unused.
    if (h.HistoryPosition < h.HistoryLength) h.HistoryLength = h.HistoryPosition;
}

void RecordMoveCode(int code) {
    MoveHistoryState& h = ChangedHistory();
    // A new turn, or an attempt at one, discards the redo part.
    CutRedoPart();
    if (code < 0) return;
    // After the cut the position equals the length, so the new code goes at the end. When all 1024
    // entries are in use, the others shift down by one and the oldest is lost.
    if (h.HistoryLength < HistoryRoom) {
        ++h.HistoryLength;
    } else {
        for (int i = 1; i < HistoryRoom; ++i) h.Entries[i] = h.Entries[i + 1];
    }
    h.Entries[h.HistoryLength] = static_cast<std::int8_t>(code);
    h.HistoryPosition = h.HistoryLength;
}

int StepBackInHistory() {
    MoveHistoryState& h = ChangedHistory();
    // Reads first, then steps: from position 3 it returns entry 3 and leaves 2. The redo step
    // below moves first, so it returns that same entry 3.
    return h.Entries[h.HistoryPosition--];
}

int StepForwardInHistory() {
    MoveHistoryState& h = ChangedHistory();
    return h.Entries[++h.HistoryPosition];
}

void ReverseHistory() {
    MoveHistoryState& h = ChangedHistory();
    // A separate list is needed, because writing in place would overwrite entries not yet read. U
    // R becomes R' U'.
    std::vector<std::int8_t> reversed;
    reversed.reserve(static_cast<std::size_t>(h.HistoryLength));
    for (int k = h.HistoryLength; k >= 1; --k) {
        const int inverse = InverseMove(h.Entries[k]);
        ApplyMove(inverse);
        reversed.push_back(static_cast<std::int8_t>(inverse));
    }
    for (int k = 1; k <= h.HistoryLength; ++k) h.Entries[k] = reversed[k - 1];
}

void ClearHistory() {
    MoveHistoryState& h = ChangedHistory();
    h.HistoryPosition = 0;
    h.HistoryLength = 0;
}

void SetHistory(std::span<const std::int8_t> entries, int position) {
    MoveHistoryState& h = ChangedHistory();
    const int length = static_cast<int>(std::min<std::size_t>(entries.size(), HistoryRoom));
    // Clears codes left from a longer history. The given entries must therefore not be a view of
    // this same array.
    h.Entries = {};
    for (int k = 1; k <= length; ++k) h.Entries[k] = entries[static_cast<std::size_t>(k - 1)];
    h.HistoryLength = length;
    h.HistoryPosition = std::clamp(position, 0, length);
}

void ResetToSolved() {
    ClearHistory();
    SolveCube();
}

int FillPlaybackQueue(const std::int8_t* entries, int count) {
    PlaybackQueueState& q = owned::PlaybackQueue;
    const int taken = count < 0 ? 0 : (count > PlaybackRoom ? PlaybackRoom : count);
    for (int i = 0; i < taken; ++i) q.Entries[i] = entries[i];
    q.PlaybackLength = taken;
    q.PlaybackIndex = 0;
    // Active even with nothing taken; the first TakePlaybackEntry then switches it off.
    q.PlaybackActive = true;
    q.HistoryTarget = -1;
    return taken;
}

void StartHistoryWalk(int position) {
    PlaybackQueueState& q = owned::PlaybackQueue;
    q.PlaybackLength = 0;
    q.PlaybackIndex = 0;
    q.PlaybackActive = true;
    q.HistoryTarget = std::max(position, 0);
}

void EndPlayback() {
    owned::PlaybackQueue.PlaybackActive = false;
    owned::PlaybackQueue.HistoryTarget = -1;
}

std::optional<int> TakePlaybackEntry() {
    PlaybackQueueState& q = owned::PlaybackQueue;
    // Taking the last entry leaves the queue active; the next call finds nothing and ends it.
    if (q.PlaybackIndex < q.PlaybackLength) return q.Entries[q.PlaybackIndex++];
    q.PlaybackActive = false;
    return std::nullopt;
}

void StartScrambleCount() {
    owned::Scramble.ScrambleRemaining = ScrambleTurns;
    owned::Scramble.GivenLength = owned::Scramble.GivenNext = 0;
}

void StartGivenScrambleCount(std::span<const int> codes) {
    ScrambleState& s = owned::Scramble;
    s.GivenLength = s.GivenNext = 0;
    // Skipped codes take no turn: {3, 20, 5} stores two moves, and the remaining count is set to
    // 2.
    for (int code : codes)
        if (IsMoveCode(code) && s.GivenLength < GivenScrambleRoom)
            s.GivenMoves[static_cast<std::size_t>(s.GivenLength++)] =
                static_cast<std::int8_t>(code);
    s.ScrambleRemaining = s.GivenLength;
}

bool CountScrambleTurn() {
    if (owned::Scramble.ScrambleRemaining < 1) return false;
    --owned::Scramble.ScrambleRemaining;
    return true;
}

int NextScrambleTurn() {
    ScrambleState& s = owned::Scramble;
    if (s.GivenNext < s.GivenLength) return s.GivenMoves[static_cast<std::size_t>(s.GivenNext++)];
    return NextScrambleMove();
}

int NextScrambleMove() {
    // A code and its inverse differ only in the lowest bit, so 13 after 12 gives 12 ^ 13 = 1 and
    // is drawn again, while a second 12 is allowed.
    int m = Rand() % MoveCodeCount;
    while ((m ^ owned::Scramble.LastScrambleMove) == 1) m = Rand() % MoveCodeCount;
    owned::Scramble.LastScrambleMove = m;
    return m;
}

TurnCounterValue TurnCounter() {
    const MoveHistoryState& h = owned::MoveHistory;
    long total = h.HistoryLength;
    // A running scramble takes precedence over playback. With 5 stored entries, 40 scramble turns
    // left give a total of 45; without a scramble, an active queue of 10 at index 4 gives 5 + 6 =
    // 11.
    if (owned::Scramble.ScrambleRemaining != 0)
        total += owned::Scramble.ScrambleRemaining;
    else if (owned::PlaybackQueue.PlaybackActive)
        total += owned::PlaybackQueue.PlaybackLength - owned::PlaybackQueue.PlaybackIndex;
    return {h.HistoryPosition, total};
}

std::string TurnCounterText() {
    const TurnCounterValue v = TurnCounter();
    char text[64];
    std::snprintf(text, sizeof text, "Turns=%ld/%ld", v.Position, v.Total);
    return text;
}

} // namespace tesseron
