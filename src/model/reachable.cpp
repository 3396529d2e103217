// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reachable.h"

#include <array>

namespace tesseron {

namespace {

// Odd (1) or even (0) permutation of 0..n-1.
template <std::size_t N> int ParityOf(const std::array<int, N>& perm) {
    std::array<bool, N> seen{};
    int parity = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (seen[i]) continue;
        int length = 0;
        for (std::size_t j = i; !seen[j]; j = static_cast<std::size_t>(perm[j])) {
            seen[j] = true;
            ++length;
        }
        parity ^= (length - 1) & 1;
    }
    return parity;
}

// The renaming that gives each centre's colour the number of its face; false when a centre
// shows no face colour or two show the same. Centres in a mirrored or otherwise impossible
// arrangement need no test of their own: renamed after them, no corner matches a cubie.
bool CentreRenaming(const ColourSnapshot& colours, std::array<int, FaceCount>& rename) {
    rename.fill(-1);
    for (int f = 0; f < FaceCount; ++f) {
        const int c = colours[9 * f + 4];
        if (c < 0 || c >= FaceCount || rename[c] != -1) return false;
        rename[c] = f;
    }
    return true;
}

} // namespace

Reachability CheckReachable(const ColourSnapshot& colours) {
    Reachability result;
    std::array<int, FaceCount> rename{};
    if (!CentreRenaming(colours, rename)) return result;
    const auto colourAt = [&](int facelet) {
        const int c = colours[facelet];
        return c >= 0 && c < FaceCount ? rename[c] : -1;
    };

    // Corner slot s holds corner k turned by r: its first, third and second facelets show the
    // stored colours of k from index r on, cyclically (the same reading as IdentifyCubie).
    std::array<int, CornerCount> corners{};
    std::array<bool, CubieCount> found{};
    int twist = 0;
    for (int s = 0; s < CornerCount; ++s) {
        const auto& f = CubieFaceletTable[s];
        const int c0 = colourAt(f[0]), c1 = colourAt(f[1]), c2 = colourAt(f[2]);
        int cubie = -1;
        for (int k = 0; k < CornerCount && cubie < 0; ++k) {
            const int at = CubieColourOffset(k);
            for (int r = 0; r < 3; ++r)
                if (CubieColourTable[at + r] == c0 && CubieColourTable[at + (r + 1) % 3] == c2 &&
                    CubieColourTable[at + (r + 2) % 3] == c1) {
                    cubie = k;
                    twist += r;
                    break;
                }
        }
        if (cubie < 0 || found[cubie]) return result;
        found[cubie] = true;
        corners[s] = cubie;
    }
    std::array<int, CubieCount - CornerCount> edges{};
    int flips = 0;
    for (int s = CornerCount; s < CubieCount; ++s) {
        const auto& f = CubieFaceletTable[s];
        const int c0 = colourAt(f[0]), c1 = colourAt(f[1]);
        int cubie = -1;
        for (int e = CornerCount; e < CubieCount && cubie < 0; ++e) {
            const int at = CubieColourOffset(e);
            for (int r = 0; r < 2; ++r)
                if (CubieColourTable[at + r] == c0 && CubieColourTable[at + 1 - r] == c1) {
                    cubie = e;
                    flips += r;
                    break;
                }
        }
        if (cubie < 0 || found[cubie]) return result;
        found[cubie] = true;
        edges[s - CornerCount] = cubie - CornerCount;
    }
    result.CubiesFound = true;
    // A turn only carries cubies from slot to slot; counted from a fixed facelet of each slot and
    // a fixed colour of each cubie, the twists and flips it gives and takes cancel in the sums.
    result.TwistsCancel = twist % 3 == 0;
    result.FlipsCancel = flips % 2 == 0;
    result.ParityMatches = ParityOf(corners) == ParityOf(edges);
    return result;
}

} // namespace tesseron
