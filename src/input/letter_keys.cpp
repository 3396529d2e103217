// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/letter_keys.h"

#include <optional>
#include <string>
#include <vector>

#include "input/pointer.h"
#include "model/move_notation.h"
#include "model/moves.h"

namespace tesseron {

int LetterViewMove(Key key) {
    const char letter = LetterOfKey(key);
    if (letter == 0) return NoMove;
    // The notation's own reading, so that a key and its letter typed as a move agree.
    std::string move(1, letter);
    if (IsShiftedLetterKey(key)) move += '\'';
    const std::optional<std::vector<int>> codes = ParseMoves(move);
    return codes && codes->size() == 1 ? codes->front() : NoMove;
}

int LetterKeyMove(Key key) { return MapViewMove(LetterViewMove(key)); }

} // namespace tesseron
