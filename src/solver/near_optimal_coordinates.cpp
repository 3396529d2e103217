// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: cubie groups and moves; permutations; phase two's steps. (Phase one's coordinates
// are the shared phase-one table's, solver/phase_one_table.h.)

#include "solver/near_optimal_coordinates.h"

#include "solver/frame_moves.h"

namespace tesseron::near_optimal {

namespace {

// Edges are numbered within their group in rising cubie order, so IndexInGroup undoes the position
// lists: LayerPositions[IndexInGroup[q]] is q for a layer edge.
CubieGroups BuildCubieGroups() {
    CubieGroups t;
    int slice = 0, layer = 0;
    for (int q = 0; q < CubieCount; ++q) {
        if (q < CornerCount) {
            t.IndexInGroup[q] = static_cast<std::int8_t>(q);
            continue;
        }
        const auto& f = FaceletsOf(q);
        if (IsYColour(FaceOf(f[0])) || IsYColour(FaceOf(f[1]))) {
            t.IndexInGroup[q] = static_cast<std::int8_t>(layer);
            t.LayerPositions[layer++] = static_cast<std::int8_t>(q);
        } else {
            t.IndexInGroup[q] = static_cast<std::int8_t>(slice);
            t.SlicePositions[slice++] = static_cast<std::int8_t>(q);
        }
    }
    return t;
}

} // namespace

// --- Cubies (frame colours: face f's colour is f, centres at home) ---

const CubieGroups& Groups() {
    static const CubieGroups groups = BuildCubieGroups();
    return groups;
}

// Position p's first facelet is traced back to its source, whose cubie is the one that arrives.
// One facelet is enough, since a cubie's facelets move together.
const CubieMoveTable& CubieMoves() {
    static const CubieMoveTable table = [] {
        CubieMoveTable t;
        for (int m = 0; m < FrameMoveCount; ++m)
            for (int p = 0; p < CubieCount; ++p)
                t.From[m][p] =
                    static_cast<std::int8_t>(CubieOfFacelet(FrameMoveSource(m)[FaceletsOf(p)[0]]));
        return t;
    }();
    return table;
}

Group Corners() {
    // Static because Group keeps only a pointer to the positions.
    static const std::int8_t positions[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    return {positions, 8};
}
Group LayerEdges() { return {Groups().LayerPositions.data(), 8}; }
Group SliceEdges() { return {Groups().SlicePositions.data(), 4}; }

// Every position of the group must hold a label, as a 0 would become -1 in perm. Label 3 at a
// position reads as index 2.
int EncodePerm(const Markers& m, Group g) {
    int perm[12];
    for (int i = 0; i < g.Size; ++i) perm[i] = m[FaceletsOf(g.Positions[i])[0]] - 1;
    return PermutationRank(perm, g.Size);
}
Markers DecodePerm(int rank, Group g) {
    int perm[12];
    PermutationOfRank(rank, g.Size, perm);
    Markers m{};
    // All facelets of a cubie get its label, so EncodePerm can read the first one however a move
    // has turned the cubie.
    for (int i = 0; i < g.Size; ++i)
        for (int k = 0; k < FacesOfCubie(g.Positions[i]); ++k)
            m[FaceletsOf(g.Positions[i])[k]] = static_cast<std::int8_t>(perm[i] + 1);
    return m;
}
// -1 when a position of the group holds a cubie from outside it.
int PermOfPlaces(const CubiePlaces& places, Group g) {
    int perm[12];
    for (int i = 0; i < g.Size; ++i) {
        const int q = places[g.Positions[i]];
        const int index = Groups().IndexInGroup[q];
        if (g.Positions[index] != q) return -1;
        perm[i] = index;
    }
    // Numbered as EncodePerm does, so the search can look this rank up in DenseOfRaw.
    return PermutationRank(perm, g.Size);
}

Perm StepSource(const Step& s) {
    const Perm& p = FrameMoveSource(s.Move);
    // A half turn is the quarter turn applied twice: step {10, 2} half-turns both outer x slices.
    return s.Times == 1 ? p : Then(p, p);
}

} // namespace tesseron::near_optimal
