#pragma once
// The solution commands: Find runs the search behind the modal "Finding solution" dialog and
// leaves the cube solved with the solution in the history; Reverse turns the history round so
// that each Undo plays the solution forward. User-interface thread only.

namespace tesseron {

// Command 6105, once its guard has passed.
void RunFind();

// Esc or the dialog's close button during the search.
void CancelFind();

// Command 6106 with the position at the end of the history: the cube goes back to where the
// history began, and the history becomes the way from the present position to there.
void ReverseHistory();

} // namespace tesseron
