// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The near-optimal search's coordinates (solver/any_solve.h), for its own files: the numbers read
// off a frame cube's stickers (the permutations of the corners and of the two kinds of edges)
// and the moves of phase two. Phase one reads the shared phase-one table's coordinates
// (solver/phase_one_table.h).
//
// Frame colours throughout: face f's colour is f, the centres at home.

#include <array>
#include <cstdint>

#include "model/facelet.h"
#include "solver/cubies.h"
#include "solver/facelet_permutation.h"
#include "solver/frame_moves.h"

namespace tesseron::near_optimal {

using Perm = FacePermutation;
using Colours = ColourSnapshot;

// The cubie groups the permutation coordinates are read over.
struct CubieGroups {
    std::array<std::int8_t, 4> SlicePositions{}; // edges between the y faces
    std::array<std::int8_t, 8> LayerPositions{}; // edges on the y faces
    std::array<std::int8_t, CubieCount> IndexInGroup{};
};
const CubieGroups& Groups();

// Per frame move: after it, position p holds the cubie that was at From[m][p].
struct CubieMoveTable {
    std::array<CubiePlaces, FrameMoveCount> From{};
};
const CubieMoveTable& CubieMoves();

// Markers: byte arrays over the facelets that move with the stickers, from which a coordinate
// is read. A coordinate's move table turns its markers with the frame move's permutation.
using Markers = std::array<std::int8_t, FaceletCount>;

// Labels: each facelet of a cubie in the group carries 1 + its index in the group.
struct Group {
    const std::int8_t* Positions;
    int Size;
};
Group Corners();
Group LayerEdges();
Group SliceEdges();

int EncodePerm(const Markers& m, Group g);
Markers DecodePerm(int rank, Group g);
// -1 when a position of the group holds a cubie from outside it.
int PermOfPlaces(const CubiePlaces& places, Group g);

// A phase-two move: a frame move once (cost one) or twice (a half turn, cost two).
struct Step {
    int Move;
    int Times;
};
inline constexpr int Phase2StepCount = 12;
inline constexpr Step Phase2Steps[Phase2StepCount] = {{0, 1},  {1, 1},  {2, 1},  {3, 1},
                                                      {4, 1},  {5, 1},  {6, 2},  {8, 2},
                                                      {10, 2}, {12, 2}, {14, 2}, {16, 2}};

// The facelets' permutation of a step.
Perm StepSource(const Step& s);

} // namespace tesseron::near_optimal
