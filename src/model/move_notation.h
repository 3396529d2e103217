// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cubers' move notation over the move codes, in the frame of model/cube_frame.h: face turns
// U D L R F B (clockwise seen looking at that face), ' for the inverse, 2 for a half turn (also
// 2' and 3 on input); slices M (as L), E (as D), S (as F); wide turns Uw or u (the face and the
// slice next to it); rotations x (as R), y (as U), z (as F).
//
// Each move becomes quarter-turn codes: a quarter turn one, a half turn two, a wide turn two and
// a rotation three, so the turn counter and the solver's metric count as before.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesseron {

struct NotationError {
    std::string Message; // names the token and where it is
    int Line = 0;        // 1-based
    int Column = 0;      // 1-based, in characters of its line
};

// White space and commas separate moves (and may be left out: "RUR'U'"); "( ... )n" repeats a
// group n times; // and /* */ are comments; ’ and ′ are primes.
std::optional<std::vector<int>> ParseMoves(std::string_view text, NotationError* error = nullptr);

// How two equal quarter turns of a slice in a row are written.
enum class HalfTurns {
    Exact, // "R2", or "R2'" for two inverse quarter turns: the text reads back to the same codes
    Plain, // "R2" either way, as cubers write it: the text reads back to the same position
};

// The codes as moves, one token per code, except that two equal codes of a slice in a row become
// one half turn. Middle slices are written M, E and S. Codes outside 0..17 are left out.
std::string FormatMoves(const std::vector<int>& codes, HalfTurns halfTurns = HalfTurns::Exact);

// The single token of one code ("R", "M'", ...); empty for a code outside 0..17.
std::string_view MoveName(int code);

} // namespace tesseron
