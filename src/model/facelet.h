// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cube's colour state as a value: 54 facelets, their numbering, the solved state and the
// cubie tables. Everything here works on a FaceletArray it is given, so the solver can use it on
// its own copy; the program's live cube is in model/cube.h.
//
// Faces: 0 Right (z = +3), 1 Top (y = +3), 2 Front (x = +3), 3 Back (x = -3), 4 Bottom (y = -3),
// 5 Left (z = -3); opposite faces sum to 5. Face f owns facelets 9f .. 9f + 8, position
// k = 3r + q. Vertex index v = a + 4b + 16c names the lattice point (2a - 3, 3 - 2b, 3 - 2c).

#include <array>
#include <cstdint>

namespace tesseron {

constexpr int FaceletCount = 54;
constexpr int FaceCount = 6;
constexpr int CubieCount = 20;
constexpr int CornerCount = 8;
// Three colours per corner, two per edge.
constexpr int CubieColourCount = CornerCount * 3 + (CubieCount - CornerCount) * 2;

// Colour indices carried by records: 0..5 face colours, 8 the interior.
constexpr std::int8_t InteriorColour = 8;

// Four corner vertex indices and a colour index. All five bytes 0 is a blank record, never drawn.
struct Facelet {
    std::int8_t Corner[4];
    std::int8_t Colour;

    bool IsBlank() const {
        return Corner[0] == 0 && Corner[1] == 0 && Corner[2] == 0 && Corner[3] == 0 && Colour == 0;
    }
    friend bool operator==(const Facelet&, const Facelet&) = default;
};

struct FaceletArray {
    std::array<Facelet, FaceletCount> Records{};
    int Count = 0; // record count: 54 once built
    friend bool operator==(const FaceletArray&, const FaceletArray&) = default;
};

// The 54 colour indices alone, facelets 0..53.
using ColourSnapshot = std::array<std::int8_t, FaceletCount>;

inline int FaceOf(int facelet) { return facelet / 9; }
inline int PositionOf(int facelet) { return facelet % 9; }
inline int RowOf(int facelet) { return facelet % 9 / 3; }
inline int ColumnOf(int facelet) { return facelet % 3; }

// The solved record of facelet i (its corners never change afterwards).
Facelet SolvedFacelet(int facelet);

void BuildSolved(FaceletArray& cube);
bool IsSolved(const FaceletArray& cube);

ColourSnapshot ColoursOf(const FaceletArray& cube);

// Owning cubie of each facelet (-1 for the six centres).
extern const std::array<std::int8_t, FaceletCount> FaceletCubieTable;
// Facelets of each cubie (first, second, third); the third is -1 for an edge.
extern const std::array<std::array<std::int8_t, 3>, CubieCount> CubieFaceletTable;
// Corners: three colours (of the first, third and second facelet); edges: two colours
// (of the first and second facelet). 8 * 3 + 12 * 2 bytes, corners first.
extern const std::array<std::int8_t, CubieColourCount> CubieColourTable;

// Offset of cubie c's colours in CubieColourTable.
inline int CubieColourOffset(int cubie) {
    return cubie < CornerCount ? cubie * 3 : CornerCount * 3 + (cubie - CornerCount) * 2;
}

} // namespace tesseron
