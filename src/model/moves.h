// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Slice turns: the 18 move codes and ApplyMove.
//
// Code 2n is the base turn of slice n, 2n + 1 its inverse (c XOR 1). Slices 0..2 turn about y
// (Top, middle, Bottom), 3..5 about x (Back, middle, Front), 6..8 about z (Right, middle, Left).

#include "model/facelet.h"

namespace tesseron {

constexpr int MoveCodeCount = 18;
constexpr int NoMove = -1;

inline bool IsMoveCode(int code) { return code >= 0 && code < MoveCodeCount; }
inline int InverseMove(int code) { return code ^ 1; }

// Turns the colours of the cube at once; vertex bytes are untouched. Codes outside 0..17 are
// ignored.
void ApplyMove(FaceletArray& cube, int code);

// The quarter rotation of one face's 3 x 3 colour grid: (r, q) moves to (2 - q, r).
void TurnFaceGrid(FaceletArray& cube, int face);

// The 12 strip facelets of a base slice (0..8), as four strips of three in cycle order: the
// colours of strip i move to strip i + 1.
using SliceStrips = std::array<std::array<std::int8_t, 3>, 4>;
const SliceStrips& StripsOfSlice(int slice);

// The face turned with an outer slice, -1 for a middle slice.
int FaceOfSlice(int slice);

} // namespace tesseron
