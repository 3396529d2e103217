// SPDX-License-Identifier: GPL-3.0-or-later
// The 48 symmetries of the cube: the 16 that keep the y axis, each symmetry mapping frame moves
// onto frame moves as its table says, the axes seen along y, and inverses that keep their kind.

#include "solver/cube_symmetry.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/facelet.h"
#include "solver/facelet_permutation.h"
#include "solver/frame_moves.h"
#include "support/colour_fixtures.h"

namespace tesseron {
namespace {

using test::After;
using test::LabelledColours;
using test::RandomCodes;
using test::Seen;

TEST(CubeSymmetry, TheSixteenKeepTheYAxisAndMapFrameMovesOntoFrameMoves) {
    // Seen through a symmetry, a scrambled cube after a frame move is its image after the
    // image move; the solved cube's image is solved, with the y faces still y faces.
    std::mt19937 random(16);
    const ColourSnapshot cube = After(RandomCodes(random, 25), LabelledColours());
    const auto image = [](const ColourSnapshot& c, const FacePermutation& to) {
        ColourSnapshot out{};
        for (int i = 0; i < FaceletCount; ++i) out[to[i]] = c[i];
        return out;
    };
    for (int s = 0; s < AxisSymmetryCount; ++s) {
        SCOPED_TRACE("symmetry " + std::to_string(s));
        const FacePermutation& to = AxisSymmetry(s);
        for (int t = 0; t < s; ++t) EXPECT_NE(to, AxisSymmetry(t));
        for (int i = 0; i < FaceletCount; ++i) {
            EXPECT_EQ(to[i] % 9 == 4, i % 9 == 4); // centres stay centres
            EXPECT_EQ(to[i] / 9 == 1 || to[i] / 9 == 4, i / 9 == 1 || i / 9 == 4);
        }
        for (int m = 0; m < FrameMoveCount; ++m) {
            const int n = ConjugateByAxisSymmetry(s, m);
            ASSERT_GE(n, 0);
            ASSERT_LT(n, FrameMoveCount);
            EXPECT_EQ(n % 6 >= 4, m % 6 >= 4); // pairs stay pairs
            EXPECT_EQ(image(Permuted(cube, FrameMoveSource(m)), to),
                      Permuted(image(cube, to), FrameMoveSource(n)));
        }
    }
}

TEST(CubeSymmetry, ConjugatingAFrameMoveGivesTheMoveTheTableSays) {
    std::mt19937 random(48);
    const ColourSnapshot cube = After(RandomCodes(random, 30));
    for (int s = 0; s < SymmetryCount; ++s) {
        // Those that keep the y axis take the top centre to the top or the bottom.
        const int top = SymmetrySource(s)[13];
        EXPECT_EQ(s < 16, top == 13 || top == 40) << s;
        for (int u = 0; u < s; ++u) EXPECT_NE(SymmetrySource(s), SymmetrySource(u));
        for (int m = 0; m < FrameMoveCount; ++m) {
            const int n = ConjugateFrameMove(s, m);
            ASSERT_TRUE(n >= 0 && n < FrameMoveCount) << s << ", " << m;
            EXPECT_EQ(Seen(Permuted(cube, FrameMoveSource(m)), s),
                      Permuted(Seen(cube, s), FrameMoveSource(n)))
                << "symmetry " << s << ", frame move " << m;
        }
    }
    EXPECT_EQ(SymmetrySource(0), RotationSource(0));
}

TEST(CubeSymmetry, EachAxisIsSeenAlongYThroughItsRotationAndInversesKeepTheirKind) {
    // The search reads axis a through symmetry 16a, and a class's symmetry is kept in four bits
    // as the inverse of one that keeps y: both hold only with this numbering.
    for (int a = 0; a < 3; ++a) {
        const int s = SymmetryAlongAxis(a);
        EXPECT_EQ(SymmetrySource(s), RotationSource(RotationForAxis(a))) << a;
        for (int m = 6 * a; m < 6 * a + 6; ++m) EXPECT_EQ(AxisOf(ConjugateFrameMove(s, m)), 0);
    }
    const FacePermutation identity = IdentityPermutation();
    for (int s = 0; s < SymmetryCount; ++s) {
        const int u = InverseSymmetry(s);
        EXPECT_EQ(Then(SymmetrySource(s), SymmetrySource(u)), identity) << s;
        EXPECT_EQ(u < AxisSymmetryCount, s < AxisSymmetryCount) << s;
        EXPECT_EQ(Then(SymmetrySource(s), SymmetryTarget(s)), identity) << s;
    }
}

} // namespace
} // namespace tesseron
