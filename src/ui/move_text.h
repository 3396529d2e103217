// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves and positions as text in the window: Cube > Enter moves…, and the Edit menu's Copy
// moves, Copy position and Paste through the platform's clipboard. Moves typed or pasted are
// cubers' notation (model/move_notation.h) for the faces in view: they play as a macro plays,
// animated, and join the history. A pasted position is set as Load replay sets a replay's start,
// with the history emptied: the history holds only turns. User-interface thread only.

#include <string>
#include <string_view>
#include <vector>

#include "model/notation.h"

namespace tesseron {

// A move sequence as the Enter moves dialog reads it.
struct EnteredMoves {
    std::vector<int> Codes; // view-relative, what the notation names at the start view
    // Why it cannot be played: the notation's message with its column, or that it holds more
    // turns than one playback takes; "" when it can be, and for a blank text.
    std::string Problem;
    bool Playable = false; // at least one turn, and no problem
};
EnteredMoves ReadEnteredMoves(std::string_view text);

// What a pasted text is, told apart by its form: 54 of the letters U R F D L B (or 45 and more
// of only those, a facelet string mistyped) is a facelet string, digits with commas a colour
// line, anything else a move sequence.
enum class PastedKind {
    Blank,    // no text at all
    Moves,    // Moves.Codes can be played
    Position, // Colours are a position to set
    Refused,  // Problem says why: nothing is changed
};
struct PastedText {
    PastedKind Kind = PastedKind::Blank;
    EnteredMoves Moves;
    ColourLine Colours{};
    std::string Problem;
};
PastedText ReadPastedText(std::string_view text);

// What Copy moves puts on the clipboard: the history up to the present position as notation,
// half turns as cubers write them (the turn still running counts as made, as a replay saves it).
std::string CopiedMovesText();

// The commands. Enter moves and Paste obey a macro's guard (MacroAllowed, ui/commands.h), Copy
// moves needs a turn to copy, Copy position refuses with a warning a position that no facelet
// string shows (a cubie out in construct mode, say).
void EnterMoves();
void CopyMoves();
void CopyPosition();
void PasteFromClipboard();
bool CanCopyMoves();

} // namespace tesseron
