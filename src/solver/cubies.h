// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cubies as the searches for any position see them, on frame colours (face f's colour is f,
// the centres at home): positions 0..7 the corners, 8..19 the edges, numbered as in
// model/facelet.h; a cubie is named by its home position.

#include <array>
#include <cstdint>

#include "model/facelet.h"

namespace tesseron {

// Which cubie sits where: per position, the cubie now there.
using CubiePlaces = std::array<std::int8_t, CubieCount>;

inline const std::array<std::int8_t, 3>& FaceletsOf(int position) {
    return CubieFaceletTable[position];
}
inline int FacesOfCubie(int cubie) { return cubie < CornerCount ? 3 : 2; }

// The colours of the two axes the searches orient by: y (top, bottom) and x (left, right).
inline bool IsYColour(int colour) { return colour == 1 || colour == 4; }
inline bool IsXColour(int colour) { return colour == 2 || colour == 3; }

// Four times the centre of a facelet, in the lattice of the vertex indices (x right, y up).
std::array<int, 3> FaceletCentre(int facelet);

// The position whose cubie the facelet belongs to.
int CubieOfFacelet(int facelet);
// The cubie with these colours (a bit per face), -1 when none has them.
int CubieOfColours(int mask);
// The cubie whose colours sit at the position, -1 when no cubie of its kind has them.
int CubieAt(const ColourSnapshot& frame, int position);
// Per edge position 0..11: which of its two facelets an unflipped edge marks, with its y colour
// or, on a middle-layer edge, its x colour.
int GoodFacelet(int edge);

// The cubie at every position; false when a position shows no cubie of its kind or a cubie
// shows twice.
bool CubiesAt(const ColourSnapshot& frame, CubiePlaces& places);
// Whether the corners among themselves and the edges among themselves together make an even
// permutation, as every turning of the cube leaves them.
bool HasEvenParity(const CubiePlaces& places);

// Permutations of n <= 12 values by rank (the lexicographic order).
inline int PermutationRank(const int* perm, int n) {
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        int smaller = 0;
        for (int j = i + 1; j < n; ++j) smaller += perm[j] < perm[i];
        rank = rank * (n - i) + smaller;
    }
    return rank;
}
inline void PermutationOfRank(int rank, int n, int* perm) {
    int digits[12];
    for (int i = n - 1; i >= 0; --i) {
        digits[i] = rank % (n - i);
        rank /= n - i;
    }
    bool used[12] = {};
    for (int i = 0; i < n; ++i) {
        int k = digits[i];
        for (int v = 0;; ++v)
            if (!used[v] && k-- == 0) {
                perm[i] = v;
                used[v] = true;
                break;
            }
    }
}

} // namespace tesseron
