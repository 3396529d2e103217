// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: cubie groups and moves; twist, flip and slice; permutations; phase two's steps.

#include "solver/near_optimal_coordinates.h"

#include "solver/frame_moves.h"

namespace tesseron::near_optimal {

namespace {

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

// Twist: which facelet of each corner position holds a y colour, base 3.
int EncodeTwist(const Markers& m) {
    int raw = 0;
    for (int p = CornerCount - 1; p >= 0; --p) {
        int k = 0;
        while (k < 2 && !m[FaceletsOf(p)[k]]) ++k;
        raw = raw * 3 + k;
    }
    return raw;
}
Markers DecodeTwist(int raw) {
    Markers m{};
    for (int p = 0; p < CornerCount; ++p, raw /= 3) m[FaceletsOf(p)[raw % 3]] = 1;
    return m;
}
Markers TwistMarkers(const Colours& c) {
    Markers m{};
    for (int p = 0; p < CornerCount; ++p)
        for (int k = 0; k < 3; ++k) m[FaceletsOf(p)[k]] = IsYColour(c[FaceletsOf(p)[k]]);
    return m;
}

// Flip: per edge position, whether its marked facelet is not the good one, base 2.
int EncodeFlip(const Markers& m) {
    int raw = 0;
    for (int e = 11; e >= 0; --e) {
        const int marked = m[FaceletsOf(CornerCount + e)[1]] ? 1 : 0;
        raw = raw * 2 + (marked != GoodFacelet(e));
    }
    return raw;
}
Markers DecodeFlip(int raw) {
    Markers m{};
    for (int e = 0; e < 12; ++e, raw /= 2)
        m[FaceletsOf(CornerCount + e)[GoodFacelet(e) ^ (raw & 1)]] = 1;
    return m;
}
Markers FlipMarkers(const Colours& c) {
    Markers m{};
    for (int e = 0; e < 12; ++e) {
        const auto& f = FaceletsOf(CornerCount + e);
        const bool layerEdge = IsYColour(c[f[0]]) || IsYColour(c[f[1]]);
        for (int k = 0; k < 2; ++k) m[f[k]] = layerEdge ? IsYColour(c[f[k]]) : IsXColour(c[f[k]]);
    }
    return m;
}

// Slice: the edge positions holding the four edges between the y faces, as a bit mask.
int EncodeSlice(const Markers& m) {
    int raw = 0;
    for (int e = 0; e < 12; ++e)
        if (m[FaceletsOf(CornerCount + e)[0]]) raw |= 1 << e;
    return raw;
}
Markers DecodeSlice(int raw) {
    Markers m{};
    for (int e = 0; e < 12; ++e)
        if (raw >> e & 1)
            for (int k = 0; k < 2; ++k) m[FaceletsOf(CornerCount + e)[k]] = 1;
    return m;
}
Markers SliceMarkers(const Colours& c) {
    Markers m{};
    for (int e = 0; e < 12; ++e) {
        const auto& f = FaceletsOf(CornerCount + e);
        const bool sliceEdge = !IsYColour(c[f[0]]) && !IsYColour(c[f[1]]);
        for (int k = 0; k < 2; ++k) m[f[k]] = sliceEdge;
    }
    return m;
}

Group Corners() {
    static const std::int8_t positions[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    return {positions, 8};
}
Group LayerEdges() { return {Groups().LayerPositions.data(), 8}; }
Group SliceEdges() { return {Groups().SlicePositions.data(), 4}; }

int EncodePerm(const Markers& m, Group g) {
    int perm[12];
    for (int i = 0; i < g.Size; ++i) perm[i] = m[FaceletsOf(g.Positions[i])[0]] - 1;
    return PermutationRank(perm, g.Size);
}
Markers DecodePerm(int rank, Group g) {
    int perm[12];
    PermutationOfRank(rank, g.Size, perm);
    Markers m{};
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
    return PermutationRank(perm, g.Size);
}

Perm StepSource(const Step& s) {
    const Perm& p = FrameMoveSource(s.Move);
    return s.Times == 1 ? p : Then(p, p);
}

} // namespace tesseron::near_optimal
