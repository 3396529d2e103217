#pragma once
// The move history, the playback queue and the scramble counter as data, with the rules that
// need nothing but that data: recording a code, clearing, the solved reset that empties the
// history, the scramble's choice of turn and the turn counter. Starting turns from them (undo,
// redo, the scramble and playback ticks) is animation/playback.h's. User-interface thread only.

#include <array>
#include <cstdint>
#include <string>

namespace tesseron {

constexpr int HistoryRoom = 1024;
// Undo reaches back at most this many turns from the end of the history.
constexpr int UndoReach = 512;
constexpr int PlaybackRoom = 1028;
constexpr int ScrambleTurns = 40;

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
    int PlaybackActive = 0;
    friend bool operator==(const PlaybackQueueState&, const PlaybackQueueState&) = default;
};

struct ScrambleState {
    int ScrambleRemaining = 0;
    int LastScrambleMove = 0; // never reset after start-up
    friend bool operator==(const ScrambleState&, const ScrambleState&) = default;
};

extern MoveHistoryState MoveHistory;
extern PlaybackQueueState PlaybackQueue;
extern ScrambleState Scramble;

// Drops the entries above the position: what undo took back can no longer be redone.
void CutRedoPart();

// Appends a code to the history after cutting its redo part; a code below 0 only cuts.
void RecordMoveCode(int code);

// Empties the history: position and length 0. The colours stay.
void ClearHistory();

// The live cube solved, and the history emptied.
void ResetToSolved();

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
