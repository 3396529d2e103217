// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solution commands: Find (and Solve any position) runs the search behind the modal "Finding
// solution" dialog and leaves the cube solved with the solution in the history (Reverse,
// model/history.h, then turns the history round so that each Undo plays it forward). The searches
// run on the solver engine's threads (solver/solver_engine.h), which this module owns; what they
// tell comes back through the engine's mailbox. User-interface thread only, but for what the
// notifier does.

#include <functional>
#include <string>

namespace tesseron {

// Find, once its guard has passed.
void RunFind();

// From the dialog's start until it has ended (its result's message box included): paints only
// show the last frame again, and turns shown between the ticks wait.
bool SolutionDialogRunning();

// Solve any position: the same dialog and outcomes with the search that solves any position in a
// moment, near-optimal in slice turns.
void RunSolveAny();

// Hint: the first turn of a near-optimal solution, made animated and recorded as a turn
// by hand. Nothing on a solved cube; a message for colours no cube can show. The search runs on
// a worker and its answer comes back as mail; it is dropped when the cube has changed meanwhile
// or a hint is no longer allowed then.
void MakeHintTurn();
// Whether a hint's answer is still awaited; and whether it waits for the solver's tables, which
// the status line then says.
bool HintPending();
bool HintPreparingTables();

// Random position: a position drawn with equal chances among all those of a real cube, and its
// scramble (the inverse of its near-optimal solution) searched on a worker, then played as
// Random's turns are: instant, recorded, counted. The position is drawn by a seed from the
// program's generator. One at a time; the answer is dropped when the cube has moved on meanwhile
// (a running turn counts as made) or the command is no longer allowed then.
void MakeRandomPosition();
bool RandomPositionPending();
bool RandomPositionPreparingTables();

// The status line's text while the tables are prepared, and the dialog's.
inline constexpr const char* PreparingTablesText = "Preparing tables…";

// What tells the user-interface thread that the solvers' mail waits: it is called from any
// thread, under the mailbox's lock, and may only arrange for DrainSolverMail to run there soon.
// An empty one removes it; once this returns the old one is never called again.
void SetSolverNotifier(std::function<void()> notify);
// Handles the mail that waits. User-interface thread.
void DrainSolverMail();

// The program's one solver engine (the program's other modules use the functions here; tests
// look at its mail).
class SolverEngine;
SolverEngine& SolutionEngine();

// Where the near-optimal tables are kept between runs (empty: in memory only), and reading them
// on a thread of their own when they are there (after the first frame: never a build at start).
void SetSolverTableCacheFile(const std::string& path);
void PreloadSolverTables();

// Before the program ends (and when the state is reset): every search stopped, a table build
// abandoned, every solver thread joined, the mail that waits dropped.
void StopSolverWork();

// Esc or the dialog's close button during either search. Returns at once: the search is asked
// to stop and its mail is dropped from then on.
void CancelFind();

} // namespace tesseron
