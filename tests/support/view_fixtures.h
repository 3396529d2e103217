// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Views for geometric properties: the 24 orientations of the cube reached by quarter rotations,
// as exact integer matrices, and the face normals and screen directions computed from the
// projection's own formula (independently of the renderer).

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "render/lattice.h"

namespace tesseron::test {

inline Matrix3 Times(const Matrix3& a, const Matrix3& b) {
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
    return r;
}

// The rotation group of the cube: closure of the three quarter turns about x, y and z.
inline std::vector<Matrix3> QuarterRotationViews() {
    const Matrix3 turns[3] = {{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
                              {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
                              {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}};
    std::vector<Matrix3> views = {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
    std::set<Matrix3> seen(views.begin(), views.end());
    for (size_t i = 0; i < views.size(); ++i)
        for (const Matrix3& t : turns) {
            const Matrix3 next = Times(t, views[i]);
            if (seen.insert(next).second) views.push_back(next);
        }
    return views;
}

using Vec3 = std::array<double, 3>;

// The outward normal of face f: 0 +z, 1 +y, 2 +x, 3 -x, 4 -y, 5 -z.
inline Vec3 FaceNormal(int face) {
    static constexpr Vec3 normals[6] = {{0, 0, 1},  {0, 1, 0},  {1, 0, 0},
                                        {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    return normals[face];
}

inline Vec3 Apply(const Matrix3& m, const Vec3& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

inline double DotOf(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The projection sends (x, y, z) to ((z - x) cos 30, (z + x) sin 30 - y): a view-space vector's
// direction on screen (y downwards), and the direction towards the viewer, the projection's
// kernel.
inline std::array<double, 2> OnScreen(const Vec3& v) {
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    return {(v[2] - v[0]) * c, (v[2] + v[0]) * s - v[1]};
}
inline Vec3 TowardsViewer() {
    const double k = 1 / std::sqrt(3.0);
    return {k, k, k};
}

} // namespace tesseron::test
