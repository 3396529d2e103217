// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/facelet.h"

#include <gtest/gtest.h>

#include <set>

#include "support/cube_fixtures.h"

namespace tesseron {
namespace {

using test::DoubledCentre;
using test::LatticePoint;
using test::Point3;

struct SolvedRecordCase {
    int Facelet;
    tesseron::Facelet Expected;
};

TEST(SolvedState, RecordsMatchTheCornerTable) {
    const SolvedRecordCase cases[] = {
        {0, {{0, 1, 5, 4}, 0}},    {9, {{16, 17, 1, 0}, 1}},    {18, {{3, 19, 23, 7}, 2}},
        {27, {{20, 16, 0, 4}, 3}}, {36, {{12, 13, 29, 28}, 4}}, {53, {{58, 62, 63, 59}, 5}},
    };
    FaceletArray cube;
    BuildSolved(cube);
    EXPECT_EQ(cube.Count, 54);
    for (const auto& c : cases) EXPECT_EQ(cube.Records[c.Facelet], c.Expected) << c.Facelet;
}

// Every facelet lies in its face's plane, is wound inwards, and its centre follows the face's
// row and column directions.
TEST(SolvedState, FaceletGeometryFollowsTheFaceTable) {
    struct FaceGeometry {
        int Axis, Sign;       // plane: coordinate Axis = 3 * Sign
        int RowAxis, RowSign; // row index r follows this axis in this sense
        int ColumnAxis, ColumnSign;
    };
    const FaceGeometry faces[6] = {
        {2, +1, 1, -1, 0, +1}, // Right:  rows y down, columns x up
        {1, +1, 2, -1, 0, +1}, // Top:    rows z down, columns x up
        {0, +1, 2, -1, 1, -1}, // Front:  rows z down, columns y down
        {0, -1, 2, -1, 1, -1}, // Back
        {1, -1, 2, -1, 0, +1}, // Bottom
        {2, -1, 1, -1, 0, +1}, // Left
    };
    FaceletArray cube;
    BuildSolved(cube);
    std::set<std::array<int, 3>> centres;
    for (int i = 0; i < FaceletCount; ++i) {
        const FaceGeometry& g = faces[FaceOf(i)];
        const Facelet& f = cube.Records[i];
        for (int k = 0; k < 4; ++k) {
            ASSERT_GE(f.Corner[k], 0);
            ASSERT_LT(f.Corner[k], 64);
            EXPECT_EQ(LatticePoint(f.Corner[k])[g.Axis], 3 * g.Sign) << "facelet " << i;
        }
        Point3 outward{0, 0, 0};
        outward[g.Axis] = g.Sign;
        EXPECT_LT(test::Dot(test::WindingNormal(f), outward), 0) << "facelet " << i;
        const Point3 c = DoubledCentre(f); // doubled: -4, 0, 4 across a face
        EXPECT_EQ(c[g.RowAxis], g.RowSign * (RowOf(i) - 1) * 4) << "facelet " << i;
        EXPECT_EQ(c[g.ColumnAxis], g.ColumnSign * (ColumnOf(i) - 1) * 4) << "facelet " << i;
        centres.insert(c);
    }
    EXPECT_EQ(centres.size(), 54u);
}

TEST(CubieTables, FaceletsAndCubiesAgree) {
    for (int i = 0; i < FaceletCount; ++i)
        EXPECT_EQ(FaceletCubieTable[i] == -1, PositionOf(i) == 4) << "facelet " << i;
    int owned = 0;
    for (int c = 0; c < CubieCount; ++c) {
        const int n = c < CornerCount ? 3 : 2;
        for (int k = 0; k < 3; ++k) {
            const int i = CubieFaceletTable[c][k];
            if (k >= n) {
                EXPECT_EQ(i, -1);
                continue;
            }
            EXPECT_EQ(FaceletCubieTable[i], c) << "cubie " << c;
            ++owned;
        }
    }
    EXPECT_EQ(owned, 48);
}

TEST(CubieTables, PlacingEveryCubieHomeReproducesTheSolvedColours) {
    FaceletArray solved, placed;
    BuildSolved(solved);
    BuildSolved(placed);
    for (int i = 0; i < FaceletCount; ++i)
        if (PositionOf(i) != 4) placed.Records[i].Colour = -1;
    for (int c = 0; c < CubieCount; ++c) {
        const auto& f = CubieFaceletTable[c];
        const std::int8_t* colours = &CubieColourTable[CubieColourOffset(c)];
        if (c < CornerCount) {
            // Stored colours belong to the first, third and second facelet.
            placed.Records[f[0]].Colour = colours[0];
            placed.Records[f[2]].Colour = colours[1];
            placed.Records[f[1]].Colour = colours[2];
        } else {
            placed.Records[f[0]].Colour = colours[0];
            placed.Records[f[1]].Colour = colours[1];
        }
    }
    EXPECT_EQ(ColoursOf(placed), ColoursOf(solved));
}

} // namespace
} // namespace tesseron
