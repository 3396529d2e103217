// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text forms of positions and move lists: the colour line (54 colour indices 0..5 separated by
// commas, facelets 0..53) and move-code lists (0..17 separated by commas and/or spaces).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/facelet.h"

namespace tesseron {

using ColourLine = std::array<std::int8_t, FaceletCount>;

struct ParseError {
    std::string Message; // names the bad value
};

// Strict: exactly 54 values, each a decimal 0..5; spaces around values are allowed.
std::optional<ColourLine> ParseColourLine(std::string_view text, ParseError* error = nullptr);
std::string FormatColourLine(const FaceletArray& cube);
void SetColours(FaceletArray& cube, const ColourLine& colours);

// Move codes 0..17, separated by commas and/or white space; an empty list is allowed, an empty
// value between two commas is not.
std::optional<std::vector<int>> ParseMoveCodes(std::string_view text, ParseError* error = nullptr);

} // namespace tesseron
