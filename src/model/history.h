// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The move history, the playback queue and the scramble counter as data, with the rules that
// need nothing but that data: recording a code, stepping the position for undo and redo,
// reversing, clearing, the solved reset that empties the history, filling and reading the queue,
// counting the scramble's turns and choosing them, and the turn counter. Read anywhere through
// MoveHistory, PlaybackQueue and Scramble; changed only by the functions here. Starting turns
// from them (undo, redo, the scramble and playback ticks) is animation/playback.h's.
// User-interface thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tesseron {

constexpr int HistoryRoom = 1024;
// Undo reaches back at most this many turns from the end of the history.
constexpr int UndoReach = 512;
constexpr int PlaybackRoom = 1028;
constexpr int ScrambleTurns = 40;
// The most turns a given scramble (a random position's) keeps.
constexpr int GivenScrambleRoom = 64;

struct MoveHistoryState {
    // Entries are numbered 1..1024; Entries[0] is unused.
    std::array<std::int8_t, HistoryRoom + 1> Entries{};
    int HistoryLength = 0;   // stored entries
    int HistoryPosition = 0; // entries applied to the cube; those above form the redo part
    friend bool operator==(const MoveHistoryState&, const MoveHistoryState&) = default;
};

struct PlaybackQueueState {
    // 0..17 a move code; below 0 reset to solved; 18 and above no effect.
    std::array<std::int8_t, PlaybackRoom> Entries{};
    int PlaybackLength = 0;
    int PlaybackIndex = 0;
    bool PlaybackActive = false;
    // 0 and above: instead of entries the active queue plays undo and redo steps until the
    // history's position is this one (a click on the move list); -1: it plays its entries.
    int HistoryTarget = -1;
    friend bool operator==(const PlaybackQueueState&, const PlaybackQueueState&) = default;
};

struct ScrambleState {
    int ScrambleRemaining = 0;
    int LastScrambleMove = 0; // never reset after start-up
    // A given scramble's codes, played in order instead of random turns; GivenNext of
    // GivenLength are made. None (length 0) for Random's.
    std::array<std::int8_t, GivenScrambleRoom> GivenMoves{};
    int GivenLength = 0;
    int GivenNext = 0;
    friend bool operator==(const ScrambleState&, const ScrambleState&) = default;
};

extern const MoveHistoryState& MoveHistory;
extern const PlaybackQueueState& PlaybackQueue;
extern const ScrambleState& Scramble;

// Counts the changes of MoveHistory (its entries, length or position) since the program
// started. It only ever grows, a reset of the state included, so whoever shows the history
// keeps the last value it saw and looks again when this differs.
extern const std::uint64_t& HistoryRevision;

// All three at their start values.
void ResetHistory();

// Drops the entries above the position: what undo took back can no longer be redone.
void CutRedoPart();

// Appends a code to the history after cutting its redo part; a code below 0 only cuts.
void RecordMoveCode(int code);

// Undo and redo: the entry at the position, the position stepping back past it (undo turns its
// inverse); and the position stepping onto the next entry, which is returned (redo turns it).
// Only when the position is above 0, and below the length.
int StepBackInHistory();
int StepForwardInHistory();

// With the position at the end of the history: the live cube goes back to where the history
// began, and the history becomes the way from the present position to there (new entry 1 is the
// inverse of the old last entry, and so on). Position and length stay.
void ReverseHistory();

// Empties the history: position and length 0. The colours stay.
void ClearHistory();

// The history put back as it was saved: the entries (at most HistoryRoom; codes as given) and
// the position, clamped to 0..their number. The colours stay.
void SetHistory(std::span<const std::int8_t> entries, int position);

// The live cube solved, and the history emptied.
void ResetToSolved();

// The queue filled with the entries (at most PlaybackRoom of them; a count below 0 is none) and
// active at its first; the number taken.
int FillPlaybackQueue(const std::int8_t* entries, int count);
// The queue emptied and active, stepping through the history to `position` (clamped to 0 and
// above).
void StartHistoryWalk(int position);
// The queue no longer active, whatever it played.
void EndPlayback();
// The next entry of the active queue, the index stepping past it; none once every entry is
// taken, and the queue is no longer active.
std::optional<int> TakePlaybackEntry();

// A scramble of ScrambleTurns random turns begins; or one of the given codes (at most
// GivenScrambleRoom of them, codes outside 0..17 left out), one turn each; and one of its turns
// is counted (false when none is left).
void StartScrambleCount();
void StartGivenScrambleCount(std::span<const int> codes);
bool CountScrambleTurn();
// The counted turn's code: the given scramble's next, else NextScrambleMove().
int NextScrambleTurn();

// A random scramble turn from the program's generator: never the inverse of the previous one.
// Remembers it as LastScrambleMove.
int NextScrambleMove();

struct TurnCounterValue {
    long Position;
    long Total;
    friend bool operator==(const TurnCounterValue&, const TurnCounterValue&) = default;
};
TurnCounterValue TurnCounter();
// "Turns=%ld/%ld"
std::string TurnCounterText();

} // namespace tesseron
