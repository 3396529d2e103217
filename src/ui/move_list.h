// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// View > Move list: the move history as the side panel shows it, one row per recorded turn in
// cubers' notation under a first row for the start, and what a click on a row does. The shell
// only shows these rows and reports clicks; it looks again whenever HistoryRevision
// (model/history.h) has changed. User-interface thread only.

#include <string>
#include <vector>

namespace tesseron {

// How a row stands to the history's position.
enum class MoveListPart {
    Done,    // a turn the cube has made (or the start, once a turn is made)
    Current, // where the cube is now: the start, or the last turn it made
    Redo,    // a turn undone, which Redo makes again
};

struct MoveListRow {
    // "Start", or the turn's number and its move: "12  R'" (a code outside 0..17 shows as "?").
    std::string Text;
    MoveListPart Part = MoveListPart::Done;
    // Whether undo reaches back to just after this row: a click on it can go there.
    bool Reachable = true;
    friend bool operator==(const MoveListRow&, const MoveListRow&) = default;
};

// Row 0 is the start, row k the history's entry k; so the current row is the history's
// position, and a click on row k goes to position k.
inline constexpr const char* MoveListStartText = "Start";
std::vector<MoveListRow> MoveListRows();

// A click on a row: the cube goes to just after that row's turn (row 0: to the start) by undo
// or redo steps at the set speed, as a playback plays (animation/playback.h, WalkHistoryTo).
// Refused while a turn, a scramble or a playback (such a walk included) runs, in construct
// mode, for the current row, and for a row further back than undo reaches; true when it started.
bool MoveListClickAllowed(int row);
bool ClickMoveListRow(int row);

// View > Move list: shows or hides the panel and saves the settings file.
void ToggleMoveList();

} // namespace tesseron
