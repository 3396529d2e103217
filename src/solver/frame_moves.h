// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame both searches for any position run in: the cube up to rotation, with the centres
// taken as fixed. A middle-slice quarter turn is then the two outer quarter turns of its axis in
// the same sense plus a whole-cube rotation, so the 18 "frame moves" are the 12 outer quarter
// turns and the 6 same-sense pairs of opposite outer turns, each costing one. A search's answer
// turns back into move codes by following the rotation the middle slices leave behind.

#include <vector>

#include "model/moves.h"
#include "solver/facelet_permutation.h"

namespace tesseron {

constexpr int FrameMoveCount = 18;
constexpr int RotationCount = 24;

// Frame move 6a + k about axis a (0: the y slices 0..2, 1: x slices 3..5, 2: z slices 6..8):
// k = 0, 1 the first outer slice's base turn and inverse, 2, 3 the other outer slice's, 4 both
// base turns, 5 both inverses. Its inverse is m XOR 1.
inline int AxisOf(int frameMove) { return frameMove / 6; }
inline int TypeOf(int frameMove) { return frameMove % 6 / 2; } // first, second outer, pair
inline int SenseOf(int frameMove) { return frameMove % 2; }

// Whether frame move next may follow prev2 and prev (NoMove: none) in a search that wants each
// sequence of quarter turns once at its shortest. Moves about one axis commute, so of a run
// about one axis only one order is tried (lower type first), and runs that a single move does
// or that cancel are left out: first and second outer turn in the same sense make a pair, a
// pair with either outer turn in the other sense leaves the other outer turn, three quarter
// turns of one slice are one. So every sequence left out has one no longer that is tried.
inline bool FrameMoveMayFollow(int prev2, int prev, int next) {
    if (prev == NoMove || AxisOf(prev) != AxisOf(next)) return true;
    const int tp = TypeOf(prev), tn = TypeOf(next);
    if (tn < tp) return false;
    if (tn == tp) return next == prev && prev2 != prev;
    const bool sameSense = SenseOf(prev) == SenseOf(next);
    return tp == 0 && tn == 1 ? !sameSense : sameSense;
}

// After frame move m, facelet i holds the colour facelet FrameMoveSource(m)[i] held before.
const FacePermutation& FrameMoveSource(int frameMove);
// The whole-cube rotations: rotating colours c gives r with r[i] = c[RotationSource(n)[i]].
// Rotation 0 is the identity.
const FacePermutation& RotationSource(int rotation);
// The rotation that turns the given axis into the frame's y axis (0 for y itself).
int RotationForAxis(int axis);

// With the frame state F = rotation(cube) (up to relabelled colours), the move code that turns
// the cube so that nextRotation(cube after code) is F after the frame move.
struct ConvertedMove {
    int Code = 0;
    int NextRotation = 0;
};
ConvertedMove ConvertFrameMove(int rotation, int frameMove);
// The move codes of a search's frame moves, starting from the frame at the given rotation.
std::vector<int> CodesOfFrameMoves(int rotation, const std::vector<int>& frameMoves);

} // namespace tesseron
