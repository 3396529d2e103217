#pragma once
// The move history with undo and redo, the playback queue, the random scramble and the turn
// counter. The timer drives the playback and scramble steps, one per tick on which no turn
// animates.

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
};

struct PlaybackQueueState {
    // 0..17 a move code; below 0 reset to solved; 18 and above no effect.
    std::array<std::int8_t, PlaybackRoom> Entries{};
    int PlaybackLength = 0;
    int PlaybackIndex = 0;
    int PlaybackActive = 0;
};

struct ScrambleState {
    int ScrambleRemaining = 0;
    int LastScrambleMove = 0; // never reset after start-up
};

extern MoveHistoryState MoveHistory;
extern PlaybackQueueState PlaybackQueue;
extern ScrambleState Scramble;

// Records the TurnCode of the animation just started (or only cuts the redo part when none was).
void RecordMove();
// The same for a code that is not animated (the solver's moves).
void RecordMoveCode(int code);

// Undo and redo steps; false when the guard refuses them.
bool UndoStep();
bool RedoStep();

// Fills the playback queue and starts it. Takes at most PlaybackRoom entries; returns how many
// were taken. Mapping and InstantTurns are the caller's business.
int StartPlayback(const std::int8_t* entries, int count);

// Starts a 40-turn scramble when none runs, no playback runs and construct mode is off
// (the caller checks construct mode). Sets InstantTurns.
bool StartScramble();

// The parts of the timer tick that run when no turn animates; each returns true when it took
// the tick.
bool ScrambleTick();
bool PlaybackTick();

// One random scramble turn: never the inverse of the previous one.
void ScrambleStep();

struct TurnCounterValue {
    long Position;
    long Total;
    friend bool operator==(const TurnCounterValue&, const TurnCounterValue&) = default;
};
TurnCounterValue TurnCounter();
// "Turns=%ld/%ld"
std::string TurnCounterText();

} // namespace tesseron
