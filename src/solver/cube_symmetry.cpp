// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/cube_symmetry.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/moves.h"
#include "solver/cubies.h"
#include "solver/frame_moves.h"

namespace tesseron {

namespace {

using Perm = FacePermutation;

// One row per symmetry, filled once by BuildSymmetries. Source and Target are inverses of each
// other, and MoveConjugate is indexed by symmetry first, then frame move.
struct SymmetryTables {
    std::array<Perm, SymmetryCount> Source{}, Target{};
    std::array<int, SymmetryCount> Inverse{};
    std::array<std::array<std::int8_t, FrameMoveCount>, SymmetryCount> MoveConjugate{};
};

Perm InverseOf(const Perm& p) {
    Perm inverse{};
    for (int i = 0; i < FaceletCount; ++i) inverse[p[i]] = static_cast<std::int8_t>(i);
    return inverse;
}

// The order matters: the 16 that keep y come first because the other 32 are composed from them,
// and Inverse and MoveConjugate compare against the complete Source rows.
SymmetryTables BuildSymmetries() {
    SymmetryTables t;
    // Those that keep y, read off the facelets' centres.
    std::array<std::array<int, 3>, FaceletCount> centres{};
    for (int i = 0; i < FaceletCount; ++i) centres[i] = FaceletCentre(i);
    for (int s = 0; s < AxisSymmetryCount; ++s) {
        for (int i = 0; i < FaceletCount; ++i) {
            std::array<int, 3> p = centres[i];
            // A quarter turn about y takes (x, y, z) to (z, y, -x). For s = 5 that happens once
            // and the mirror in z follows, so (x, y, z) ends at (z, y, x).
            for (int k = 0; k < s % 4; ++k) p = {p[2], p[1], -p[0]};
            if (s & 4) p[2] = -p[2];
            if (s & 8) p[1] = -p[1];
            // The centres are whole numbers, so the exact comparison holds, and a turn or mirror
            // of the cube carries each centre onto another one, so the search finds a match.
            t.Target[s][i] = static_cast<std::int8_t>(std::find(centres.begin(), centres.end(), p) -
                                                      centres.begin());
        }
        t.Source[s] = InverseOf(t.Target[s]);
    }
    for (int a = 1; a < 3; ++a)
        for (int k = 0; k < AxisSymmetryCount; ++k) {
            const int s = SymmetryAlongAxis(a) + k;
            // Then takes its first argument first, so the axis is brought onto y before symmetry k
            // acts, as the numbering in the header promises.
            t.Source[s] = Then(RotationSource(RotationForAxis(a)), t.Source[k]);
            t.Target[s] = InverseOf(t.Source[s]);
        }
    const Perm identity = IdentityPermutation();
    for (int s = 0; s < SymmetryCount; ++s) {
        // Two quarter turns about y that add up to a full turn undo each other, so symmetry 1 gets
        // 3 and symmetry 2 gets itself.
        for (int u = 0; u < SymmetryCount; ++u)
            if (Then(t.Source[s], t.Source[u]) == identity) t.Inverse[s] = u;
        for (int m = 0; m < FrameMoveCount; ++m) {
            t.MoveConjugate[s][m] = NoMove;
            // Both sides are whole facelet permutations: m then s on the left, s then n on the
            // right. NoMove would remain only if no n matched.
            const Perm moved = Then(FrameMoveSource(m), t.Source[s]);
            for (int n = 0; n < FrameMoveCount; ++n)
                if (moved == Then(t.Source[s], FrameMoveSource(n)))
                    t.MoveConjugate[s][m] = static_cast<std::int8_t>(n);
        }
    }
    return t;
}

// The tables are built at the first call, and C++ lets one thread initialise a local static while
// others wait. Afterwards they are only read.
const SymmetryTables& Symmetries() {
    static const SymmetryTables tables = BuildSymmetries();
    return tables;
}

} // namespace

const FacePermutation& SymmetrySource(int symmetry) { return Symmetries().Source[symmetry]; }
const FacePermutation& SymmetryTarget(int symmetry) { return Symmetries().Target[symmetry]; }
int InverseSymmetry(int symmetry) { return Symmetries().Inverse[symmetry]; }
int ConjugateFrameMove(int symmetry, int frameMove) {
    return Symmetries().MoveConjugate[symmetry][frameMove];
}

} // namespace tesseron
