// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/facelet_permutation.h"

#include "model/moves.h"

namespace tesseron {

FacePermutation IdentityPermutation() {
    FacePermutation p{};
    for (int i = 0; i < FaceletCount; ++i) p[i] = static_cast<std::int8_t>(i);
    return p;
}

// The indices read backwards in time: after b, facelet i holds what b[i] held, and that came from
// a[b[i]]. With b[0] = 5 and a[5] = 9, the result has p[0] = 9.
FacePermutation Then(const FacePermutation& a, const FacePermutation& b) {
    FacePermutation p{};
    for (int i = 0; i < FaceletCount; ++i) p[i] = a[b[i]];
    return p;
}

FacePermutation CodesSource(std::initializer_list<int> codes) {
    // Each facelet coloured with its own number: the colours after the moves are the sources.
    FaceletArray cube;
    BuildSolved(cube);
    for (int i = 0; i < FaceletCount; ++i) cube.Records[i].Colour = static_cast<std::int8_t>(i);
    for (int c : codes) ApplyMove(cube, c);
    return ColoursOf(cube);
}

// With no codes this tests the start itself, which is how SolveAnyPosition recognises a position
// that needs no moves.
bool CodesSolve(const ColourSnapshot& start, const std::vector<int>& codes) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int i = 0; i < FaceletCount; ++i) cube.Records[i].Colour = start[i];
    for (int c : codes) ApplyMove(cube, c);
    return IsSolved(cube);
}

bool RenamedAfterCentres(const ColourSnapshot& colours, ColourSnapshot& renamed) {
    std::array<int, 256> faceOf;
    faceOf.fill(-1);
    for (int f = 0; f < FaceCount; ++f) {
        // The cast keeps a negative colour within the 256 entries: -1 looks up entry 255.
        const int c = static_cast<std::uint8_t>(colours[9 * f + 4]);
        if (faceOf[c] >= 0) return false;
        faceOf[c] = f;
    }
    for (int i = 0; i < FaceletCount; ++i) {
        const int f = faceOf[static_cast<std::uint8_t>(colours[i])];
        // This colour is on no centre. The facelets before it have already been written, so
        // renamed is only meaningful when the result is true.
        if (f < 0) return false;
        renamed[i] = static_cast<std::int8_t>(f);
    }
    return true;
}

} // namespace tesseron
