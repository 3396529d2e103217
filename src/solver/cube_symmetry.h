// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 48 symmetries of the cube (its 24 rotations and their mirror images) as facelet
// permutations. The frame moves are one set under all of them, so a position and its images are
// equally far from solved; the 16 that keep the y axis also keep the two-phase search's
// subgroup, and the searches' tables hold one position of each class under those.
//
// Symmetry 16a + k first turns axis a onto y (RotationForAxis), then makes the k-th of those
// that keep y: k % 4 quarter turns about y, then a mirror in z when bit 2 is set, then one in y
// when bit 3 is. So 0 is the identity, 0..15 keep the y axis, and 16a is the rotation for a.

#include "solver/facelet_permutation.h"

namespace tesseron {

constexpr int SymmetryCount = 48;
constexpr int AxisSymmetryCount = 16;

constexpr int SymmetryAlongAxis(int axis) { return AxisSymmetryCount * axis; }

// Seeing colours c through symmetry s: the colours c[SymmetrySource(s)[i]], renamed after the
// centres.
const FacePermutation& SymmetrySource(int symmetry);
// The same as where it takes each facelet: facelet i goes to SymmetryTarget(s)[i].
const FacePermutation& SymmetryTarget(int symmetry);
// The symmetry that undoes s.
int InverseSymmetry(int symmetry);
// The frame move n with: seen through s after frame move m is frame move n after seen through s.
int ConjugateFrameMove(int symmetry, int frameMove);

// The 16 that keep the y axis, named as the near-optimal search reads them.
inline const FacePermutation& AxisSymmetry(int symmetry) { return SymmetryTarget(symmetry); }
inline int ConjugateByAxisSymmetry(int symmetry, int frameMove) {
    return ConjugateFrameMove(symmetry, frameMove);
}

} // namespace tesseron
