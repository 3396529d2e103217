// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers for cube tests: lattice coordinates computed independently of the renderer,
// sticker centres, and a labelled cube whose colour byte i starts as i (so a turn's
// permutation can be read straight off the colours).

#include <array>

#include "model/facelet.h"

namespace tesseron::test {

using Point3 = std::array<int, 3>;

inline Point3 LatticePoint(int v) {
    v %= 64;
    return {2 * (v % 4) - 3, 3 - 2 * (v / 4 % 4), 3 - 2 * (v / 16)};
}

// Twice the centre of facelet i's four corners (integers: coordinates are -6..6).
inline Point3 DoubledCentre(const Facelet& f) {
    Point3 c{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const Point3 p = LatticePoint(f.Corner[k]);
        for (int a = 0; a < 3; ++a) c[a] += p[a];
    }
    for (int a = 0; a < 3; ++a) c[a] /= 2;
    return c;
}

// (corner 1 - corner 0) x (corner 2 - corner 1) in lattice coordinates.
inline Point3 WindingNormal(const Facelet& f) {
    const Point3 p0 = LatticePoint(f.Corner[0]), p1 = LatticePoint(f.Corner[1]),
                 p2 = LatticePoint(f.Corner[2]);
    const Point3 e1{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const Point3 e2{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    return {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
            e1[0] * e2[1] - e1[1] * e2[0]};
}

inline int Dot(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline FaceletArray LabelledCube() {
    FaceletArray cube;
    BuildSolved(cube);
    for (int i = 0; i < FaceletCount; ++i) cube.Records[i].Colour = static_cast<std::int8_t>(i);
    return cube;
}

} // namespace tesseron::test
