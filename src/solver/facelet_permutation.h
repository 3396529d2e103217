// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Facelet permutations, the common ground of the searches that solve any position: after
// permutation p, facelet i holds what facelet p[i] held before. Moves, whole-cube rotations and
// mirror images are all read off the facelets this way, so every table the searches build comes
// from ApplyMove itself.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "model/facelet.h"

namespace tesseron {

using FacePermutation = std::array<std::int8_t, FaceletCount>;

FacePermutation IdentityPermutation();
// First a, then b.
FacePermutation Then(const FacePermutation& a, const FacePermutation& b);
// What the move codes, made in order, do.
FacePermutation CodesSource(std::initializer_list<int> codes);
// Whether the move codes, made in order on the colours, leave the cube solved.
bool CodesSolve(const ColourSnapshot& start, const std::vector<int>& codes);

// Values per facelet moved by p: to[i] = from[p[i]].
template <typename T>
std::array<T, FaceletCount> Permuted(const std::array<T, FaceletCount>& from,
                                     const FacePermutation& p) {
    std::array<T, FaceletCount> to{};
    for (int i = 0; i < FaceletCount; ++i) to[i] = from[p[i]];
    return to;
}

// The colours renamed after the centres: each facelet gets the face whose centre shows its
// colour. False when two centres share a colour or a colour is on no centre.
bool RenamedAfterCentres(const ColourSnapshot& colours, ColourSnapshot& renamed);

} // namespace tesseron
