// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/facelet.h"

namespace tesseron {

namespace {

// Per face: base index t from (r, q), then the four corners as offsets from t.
struct FaceCorners {
    int RowStep, ColumnStep;
    int Offset[4];
};

constexpr FaceCorners CornerTable[FaceCount] = {
    {4, 1, {0, 1, 5, 4}},      // 0 Right:  t = q + 4r
    {16, 1, {16, 17, 1, 0}},   // 1 Top:    t = q + 16r
    {16, 4, {3, 19, 23, 7}},   // 2 Front:  t = 4q + 16r
    {16, 4, {20, 16, 0, 4}},   // 3 Back:   t = 4q + 16r
    {16, 1, {12, 13, 29, 28}}, // 4 Bottom: t = q + 16r
    {4, 1, {48, 52, 53, 49}},  // 5 Left:   t = q + 4r
};

} // namespace

Facelet SolvedFacelet(int facelet) {
    const int face = FaceOf(facelet);
    const FaceCorners& fc = CornerTable[face];
    const int t = RowOf(facelet) * fc.RowStep + ColumnOf(facelet) * fc.ColumnStep;
    Facelet f{};
    for (int c = 0; c < 4; ++c) f.Corner[c] = static_cast<std::int8_t>(t + fc.Offset[c]);
    f.Colour = static_cast<std::int8_t>(face);
    return f;
}

void BuildSolved(FaceletArray& cube) {
    cube.Count = FaceletCount;
    for (int i = 0; i < FaceletCount; ++i) cube.Records[i] = SolvedFacelet(i);
}

bool IsSolved(const FaceletArray& cube) {
    // Face 5 is implied by the other five: nine stickers of each colour.
    for (int f = 0; f < 5; ++f) {
        const std::int8_t first = cube.Records[9 * f].Colour;
        for (int k = 1; k < 9; ++k)
            if (cube.Records[9 * f + k].Colour != first) return false;
    }
    return true;
}

ColourSnapshot ColoursOf(const FaceletArray& cube) {
    ColourSnapshot colours{};
    for (int i = 0; i < FaceletCount; ++i) colours[i] = cube.Records[i].Colour;
    return colours;
}

const std::array<std::int8_t, FaceletCount> FaceletCubieTable = {
    3, 8,  0, 11, -1, 9,  7, 10, 4, // Right
    3, 8,  0, 15, -1, 12, 2, 16, 1, // Top
    0, 9,  4, 12, -1, 13, 1, 17, 5, // Front
    3, 11, 7, 15, -1, 14, 2, 19, 6, // Back
    7, 10, 4, 14, -1, 13, 6, 18, 5, // Bottom
    2, 16, 1, 19, -1, 17, 6, 18, 5, // Left
};

const std::array<std::array<std::int8_t, 3>, CubieCount> CubieFaceletTable = {{
    {11, 2, 18},  {17, 24, 47}, {15, 45, 33}, {9, 27, 0},   {38, 20, 8},
    {44, 53, 26}, {42, 35, 51}, {36, 6, 29},  {10, 1, -1},  {5, 19, -1},
    {7, 37, -1},  {3, 28, -1},  {21, 14, -1}, {23, 41, -1}, {32, 39, -1},
    {30, 12, -1}, {46, 16, -1}, {50, 25, -1}, {43, 52, -1}, {48, 34, -1},
}};

const std::array<std::int8_t, CubieColourCount> CubieColourTable = {
    1, 2, 0, 1, 5, 2, 1, 3, 5, 1, 0, 3, // corners 0..3
    4, 0, 2, 4, 2, 5, 4, 5, 3, 4, 3, 0, // corners 4..7
    1, 0, 0, 2, 0, 4, 0, 3,             // edges 8..11
    2, 1, 2, 4, 3, 4, 3, 1,             // edges 12..15
    5, 1, 5, 2, 4, 5, 5, 3,             // edges 16..19
};

} // namespace tesseron
