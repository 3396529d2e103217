// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cubers' names for the program's faces. At the identity view the top face is U, the lower-left
// face F and the lower-right face R; D, B and L are opposite them. Standard faces are numbered
// in the facelet string's order U R F D L B (0..5).

#include <array>
#include <cstdint>

namespace tesseron {

constexpr int StandardU = 0, StandardR = 1, StandardF = 2, StandardD = 3, StandardL = 4,
              StandardB = 5;

constexpr std::array<char, 6> StandardFaceLetter = {'U', 'R', 'F', 'D', 'L', 'B'};

// The program face (0 Right, 1 Top, 2 Front, 3 Back, 4 Bottom, 5 Left) of each standard face,
// and back.
constexpr std::array<int, 6> ProgramFaceOf = {1, 0, 2, 4, 5, 3};
constexpr std::array<int, 6> StandardFaceOf = {1, 0, 2, 5, 3, 4};

// The program facelet at each place 1..9 (index 0..8) of a standard face, in the usual net:
// U seen from above with B at its top, D from below with F at its top, the four sides from
// outside with U at their top.
constexpr std::array<std::array<std::int8_t, 9>, 6> NetFacelets = {{
    {15, 12, 9, 16, 13, 10, 17, 14, 11},  // U
    {2, 1, 0, 5, 4, 3, 8, 7, 6},          // R
    {24, 21, 18, 25, 22, 19, 26, 23, 20}, // F
    {44, 41, 38, 43, 40, 37, 42, 39, 36}, // D
    {45, 46, 47, 48, 49, 50, 51, 52, 53}, // L
    {27, 30, 33, 28, 31, 34, 29, 32, 35}, // B
}};

} // namespace tesseron
