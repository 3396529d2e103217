// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/move_list.h"

#include <string_view>

#include "animation/playback.h"
#include "base/settings.h"
#include "model/history.h"
#include "model/move_notation.h"
#include "render/projection.h"
#include "ui/construct.h"
#include "ui/option_dialogs.h"

namespace tesseron {

namespace {

// Row k of the history's k entries, 0 the start.
std::string RowText(int row) {
    // Entry 0 is no turn, and rows past HistoryLength are not recorded ones, so neither is looked
    // up.
    if (row <= 0 || row > MoveHistory.HistoryLength) return MoveListStartText;
    const std::string_view name = MoveName(MoveHistory.Entries[row]);
    return std::to_string(row) + "  " + (name.empty() ? std::string("?") : std::string(name));
}

} // namespace

std::vector<MoveListRow> MoveListRows() {
    const MoveHistoryState& h = MoveHistory;
    const int reach = UndoReachLimit();
    std::vector<MoveListRow> rows;
    // One more than the turns, for the start row; an empty history gives that row alone, marked
    // Current.
    rows.reserve(static_cast<std::size_t>(h.HistoryLength) + 1);
    for (int k = 0; k <= h.HistoryLength; ++k) {
        // With five turns and position 3, rows 0 to 2 are Done, row 3 is Current, and rows 4 and 5
        // are Redo.
        const MoveListPart part = k < h.HistoryPosition    ? MoveListPart::Done
                                  : k == h.HistoryPosition ? MoveListPart::Current
                                                           : MoveListPart::Redo;
        // With a reach of 2, rows 0 and 1 are shown but cannot be clicked.
        rows.push_back({RowText(k), part, k >= reach});
    }
    return rows;
}

bool MoveListClickAllowed(int row) { return !Construct.ConstructMode && CanWalkHistoryTo(row); }

bool ClickMoveListRow(int row) {
    // Tested again here, so a click that is not allowed changes nothing.
    if (!MoveListClickAllowed(row)) return false;
    WalkHistoryTo(row);
    // The counter and the first turn's picture show at once, as after Undo.
    InvalidateCubeExtent();
    return true;
}

void ToggleMoveList() {
    SetMoveListShown(!Settings.MoveListShown);
    // Saved after the switch, so the file gets the new state.
    SaveSettings();
}

} // namespace tesseron
