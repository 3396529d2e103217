#pragma once
// The solution commands: Find (and Solve any position) runs the search behind the modal "Finding
// solution" dialog and leaves the cube solved with the solution in the history; Reverse turns the
// history round so that each Undo plays the solution forward. User-interface thread only.

namespace tesseron {

// Command 6105, once its guard has passed.
void RunFind();

// Command 6107: the same dialog and outcomes with the search that solves any position in a
// moment, near-optimal in slice turns.
void RunSolveAny();

// Command 6108: the first turn of a near-optimal solution, made animated and recorded as a turn
// by hand. Nothing on a solved cube; a message for colours no cube can show. The search runs on
// a worker and its answer is posted back; it is dropped when the cube has changed meanwhile or
// a hint is no longer allowed then.
void MakeHintTurn();
// Whether a hint's answer is still awaited.
bool HintPending();

// Before the program ends: every search stopped and joined, nothing left to post.
void StopSolverWork();

// Esc or the dialog's close button during either search.
void CancelFind();

// Command 6106 with the position at the end of the history: the cube goes back to where the
// history began, and the history becomes the way from the present position to there.
void ReverseHistory();

} // namespace tesseron
