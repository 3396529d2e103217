// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The standard 54-letter facelet string beside the colour line: U1..U9, R1..R9, F1..F9, D1..D9,
// L1..L9, B1..B9 (model/cube_frame.h), each facelet written as the letter of the face whose
// centre shows its colour. The string is read relative to the centres, so a whole-cube rotation
// does not change it; read back, the letters get the solved cube's colours.

#include <optional>
#include <string>
#include <string_view>

#include "model/facelet.h"
#include "model/notation.h"

namespace tesseron {

constexpr std::string_view SolvedFaceletString =
    "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB";

// Any 54 letters of U R F D L B; white space is skipped anywhere. The letters are not checked
// for a real cube.
std::optional<ColourLine> ParseFaceletLetters(std::string_view text, ParseError* error = nullptr);

// The same, and only a position that turns can make: nine of each letter, each centre its own
// face's letter, then every cubie once with its twists, flips and parity right.
std::optional<ColourLine> ParseFaceletString(std::string_view text, ParseError* error = nullptr);

// Why no real cube shows these colours (counts, centres, cubies, twist, flip, parity), empty
// when one can.
std::string UnreachableReason(const ColourSnapshot& colours);

// Nothing when the six centres do not show six different face colours, or a facelet shows a
// colour that no centre shows (a cubie removed in construct mode).
std::optional<std::string> FormatFaceletString(const ColourSnapshot& colours,
                                               ParseError* error = nullptr);
std::optional<std::string> FormatFaceletString(const FaceletArray& cube,
                                               ParseError* error = nullptr);

} // namespace tesseron
