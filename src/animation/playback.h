// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns that come from the history, the playback queue and the scramble: recording an animated
// turn, undo and redo, and the two parts of the timer tick that run when no turn animates.
// User-interface thread only.

#include <cstdint>
#include <span>

namespace tesseron {

// Records the TurnCode of the animation just started (or only cuts the redo part when none was).
void RecordMove();

// Undo and redo steps; false when the guard refuses them. They record nothing and leave
// InstantTurns alone.
bool UndoStep();
bool RedoStep();
// Their guards: undo reaches back at most UndoReach turns (model/history.h), neither runs during
// a turn or a scramble (a playback does not stop them).
bool CanUndo();
bool CanRedo();

// Fills the playback queue and starts it, with turns at the set speed. Takes at most
// PlaybackRoom entries; returns how many were taken. Mapping view-relative codes is the
// caller's business.
int StartPlayback(const std::int8_t* entries, int count);

// A walk through the history to `position` (a click on the move list): a playback of undo or
// redo steps at the set speed, one a tick as a playback plays its entries, the first started at
// once as Undo and Redo start theirs. It ends on the tick after the position is reached, or when
// no step can go further (Undo's reach, a Clear meanwhile). The guard: no turn, scramble or
// playback runs, and the position is another one within the history that undo reaches.
bool CanWalkHistoryTo(int position);
bool WalkHistoryTo(int position);
// The least position undo can reach now.
int UndoReachLimit();

// Starts a 40-turn scramble of instant turns when none runs and no playback runs (the caller
// checks construct mode).
bool StartScramble();
// The same with the given codes as its turns (a random position's scramble), each recorded as
// Random's are.
bool StartGivenScramble(std::span<const int> codes);

// The parts of the timer tick that run when no turn animates; each returns true when it took
// the tick (a walk through the history is played by PlaybackTick).
bool ScrambleTick();
bool PlaybackTick();

// The scramble's next turn (a random one, or the given scramble's next), started and recorded.
void ScrambleStep();

} // namespace tesseron
