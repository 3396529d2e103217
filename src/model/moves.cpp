// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/moves.h"

namespace tesseron {

namespace {

// Strips of each base turn, read off its three strip 4-cycles.
constexpr SliceStrips Strips[9] = {
    {{{0, 1, 2}, {33, 30, 27}, {47, 46, 45}, {18, 21, 24}}},    // 0: Top layer
    {{{3, 4, 5}, {34, 31, 28}, {50, 49, 48}, {19, 22, 25}}},    // 2: y middle
    {{{6, 7, 8}, {35, 32, 29}, {53, 52, 51}, {20, 23, 26}}},    // 4: Bottom layer
    {{{0, 3, 6}, {15, 12, 9}, {51, 48, 45}, {36, 39, 42}}},     // 6: Back layer
    {{{1, 4, 7}, {16, 13, 10}, {52, 49, 46}, {37, 40, 43}}},    // 8: x middle
    {{{2, 5, 8}, {17, 14, 11}, {53, 50, 47}, {38, 41, 44}}},    // 10: Front layer
    {{{9, 10, 11}, {29, 28, 27}, {38, 37, 36}, {18, 19, 20}}},  // 12: Right layer
    {{{12, 13, 14}, {32, 31, 30}, {41, 40, 39}, {21, 22, 23}}}, // 14: z middle
    {{{15, 16, 17}, {35, 34, 33}, {44, 43, 42}, {24, 25, 26}}}, // 16: Left layer
};

constexpr int SliceFace[9] = {1, -1, 4, 3, -1, 2, 0, -1, 5};

using Strip = std::array<std::int8_t, 3>;

void CopyStripOut(const FaceletArray& cube, const Strip& strip, std::int8_t (&temp)[3]) {
    for (int j = 0; j < 3; ++j) temp[j] = cube.Records[strip[j]].Colour;
}

void CopyStripIn(FaceletArray& cube, const Strip& strip, const std::int8_t (&temp)[3]) {
    for (int j = 0; j < 3; ++j) cube.Records[strip[j]].Colour = temp[j];
}

void BaseTurn(FaceletArray& cube, int slice) {
    const SliceStrips& s = Strips[slice];
    // Pass the four strips along the cycle through two temporaries: each strip is saved
    // before its neighbour's colours overwrite it.
    std::int8_t carried[3], saved[3];
    CopyStripOut(cube, s[0], carried);
    for (int i = 1; i < 4; ++i) {
        CopyStripOut(cube, s[i], saved);
        CopyStripIn(cube, s[i], carried);
        for (int j = 0; j < 3; ++j) carried[j] = saved[j];
    }
    CopyStripIn(cube, s[0], carried);
    if (SliceFace[slice] >= 0) TurnFaceGrid(cube, SliceFace[slice]);
}

} // namespace

const SliceStrips& StripsOfSlice(int slice) { return Strips[slice]; }

int FaceOfSlice(int slice) { return slice >= 0 && slice < 9 ? SliceFace[slice] : -1; }

void TurnFaceGrid(FaceletArray& cube, int face) {
    std::int8_t grid[9];
    for (int k = 0; k < 9; ++k) grid[k] = cube.Records[9 * face + k].Colour;
    for (int r = 0; r < 3; ++r)
        for (int q = 0; q < 3; ++q)
            cube.Records[9 * face + 3 * (2 - q) + r].Colour = grid[3 * r + q];
}

void ApplyMove(FaceletArray& cube, int code) {
    if (!IsMoveCode(code)) return;
    // The inverse is three base turns; there is no separate inverse routine.
    const int times = code % 2 == 0 ? 1 : 3;
    for (int i = 0; i < times; ++i) BaseTurn(cube, code / 2);
}

} // namespace tesseron
