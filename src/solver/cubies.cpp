// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/cubies.h"

namespace tesseron {

namespace {

// ByColours is indexed by a mask with one bit per face colour, hence 64 entries. OfFacelet stays
// -1 for a face's centre, which belongs to no corner or edge.
struct CubieTables {
    std::array<std::int8_t, 64> ByColours{}; // -1: no cubie has these colours
    std::array<std::int8_t, FaceletCount> OfFacelet{};
    std::array<std::int8_t, 12> GoodFacelet{};
};

CubieTables BuildCubieTables() {
    CubieTables t;
    t.ByColours.fill(-1);
    t.OfFacelet.fill(-1);
    for (int q = 0; q < CubieCount; ++q) {
        int mask = 0;
        for (int k = 0; k < FacesOfCubie(q); ++k) {
            const int f = FaceletsOf(q)[k];
            // The order of the colours is lost in the mask: an edge with colours 1 and 2 gives 2 |
            // 4 = 6 whichever way round it sits.
            mask |= 1 << FaceOf(f);
            t.OfFacelet[f] = static_cast<std::int8_t>(q);
        }
        t.ByColours[mask] = static_cast<std::int8_t>(q);
        if (q < CornerCount) continue;
        const auto& f = FaceletsOf(q);
        // An edge never has two opposite colours, so exactly one facelet qualifies: the y one on a
        // top or bottom edge, otherwise the x one.
        const bool layer = IsYColour(FaceOf(f[0])) || IsYColour(FaceOf(f[1]));
        for (int k = 0; k < 2; ++k)
            if (layer ? IsYColour(FaceOf(f[k])) : IsXColour(FaceOf(f[k])))
                t.GoodFacelet[q - CornerCount] = static_cast<std::int8_t>(k);
    }
    return t;
}

const CubieTables& Cubies() {
    static const CubieTables tables = BuildCubieTables();
    return tables;
}

} // namespace

// Each vertex index 0..3 becomes -3, -1, 1 or 3, which puts the cube's centre at zero, so turns
// and mirrors only swap coordinates or change signs. Summing the four corners avoids fractions: x
// indices 0, 1, 0, 1 give -8.
std::array<int, 3> FaceletCentre(int facelet) {
    const Facelet f = SolvedFacelet(facelet);
    std::array<int, 3> c{};
    for (int k = 0; k < 4; ++k) {
        const int v = f.Corner[k];
        c[0] += 2 * (v % 4) - 3;
        c[1] += 3 - 2 * (v / 4 % 4);
        c[2] += 3 - 2 * (v / 16);
    }
    return c;
}

int CubieOfFacelet(int facelet) { return Cubies().OfFacelet[facelet]; }
int CubieOfColours(int mask) { return Cubies().ByColours[mask]; }
int GoodFacelet(int edge) { return Cubies().GoodFacelet[edge]; }

// Colours must be 0..5, or the mask leaves the table. A repeated colour sets fewer bits, so a
// corner showing 1, 1, 2 looks like the edge with mask 6; the comparison of face counts rejects
// it. Twists and flips go unnoticed here.
int CubieAt(const ColourSnapshot& frame, int position) {
    int mask = 0;
    for (int k = 0; k < FacesOfCubie(position); ++k) mask |= 1 << frame[FaceletsOf(position)[k]];
    const int q = Cubies().ByColours[mask];
    return q >= 0 && FacesOfCubie(q) == FacesOfCubie(position) ? q : -1;
}

// On false, places may already be partly overwritten. On true it is a permutation, with corners on
// corner positions and edges on edge positions.
bool CubiesAt(const ColourSnapshot& frame, CubiePlaces& places) {
    bool seen[CubieCount] = {};
    for (int p = 0; p < CubieCount; ++p) {
        const int q = CubieAt(frame, p);
        if (q < 0 || seen[q]) return false;
        seen[q] = true;
        places[p] = static_cast<std::int8_t>(q);
    }
    return true;
}

// Counts inversions modulo 2, skipping corner-edge pairs. An outer quarter turn cycles four
// corners and four edges, each cycle worth three swaps, and six swaps are even. A lone swap of two
// edges is odd and fails.
bool HasEvenParity(const CubiePlaces& places) {
    int parity = 0;
    for (int i = 0; i < CubieCount; ++i)
        for (int j = i + 1; j < CubieCount; ++j)
            if ((i < CornerCount) == (j < CornerCount) && places[j] < places[i]) parity ^= 1;
    return parity == 0;
}

} // namespace tesseron
