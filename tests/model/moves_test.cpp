// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/moves.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/cube.h"
#include "support/cube_fixtures.h"

namespace tesseron {
namespace {

using test::DoubledCentre;
using test::LabelledCube;
using test::Point3;

using Cycle = std::array<int, 4>;

// The 4-cycles of each base turn: the colour at a moves to b, b to c, c to d, d to a.
const std::vector<Cycle> BaseCycles[9] = {
    {{0, 33, 47, 18}, {1, 30, 46, 21}, {2, 27, 45, 24}, {9, 15, 17, 11}, {10, 12, 16, 14}},
    {{3, 34, 50, 19}, {4, 31, 49, 22}, {5, 28, 48, 25}},
    {{6, 35, 53, 20}, {7, 32, 52, 23}, {8, 29, 51, 26}, {36, 42, 44, 38}, {37, 39, 43, 41}},
    {{0, 15, 51, 36}, {3, 12, 48, 39}, {6, 9, 45, 42}, {27, 33, 35, 29}, {28, 30, 34, 32}},
    {{1, 16, 52, 37}, {4, 13, 49, 40}, {7, 10, 46, 43}},
    {{2, 17, 53, 38}, {5, 14, 50, 41}, {8, 11, 47, 44}, {18, 24, 26, 20}, {19, 21, 25, 23}},
    {{0, 6, 8, 2}, {1, 3, 7, 5}, {9, 29, 38, 18}, {10, 28, 37, 19}, {11, 27, 36, 20}},
    {{12, 32, 41, 21}, {13, 31, 40, 22}, {14, 30, 39, 23}},
    {{15, 35, 44, 24}, {16, 34, 43, 25}, {17, 33, 42, 26}, {45, 51, 53, 47}, {46, 48, 52, 50}},
};

// Where each facelet's colour goes under a code, from the cycle table.
std::array<int, FaceletCount> ExpectedTargets(int code) {
    std::array<int, FaceletCount> to{};
    // Starts as the identity, so facelets that appear in no cycle of this turn are expected to
    // stay where they are.
    for (int i = 0; i < FaceletCount; ++i) to[i] = i;
    for (const Cycle& c : BaseCycles[code / 2])
        for (int k = 0; k < 4; ++k) {
            // Even codes follow the cycle forwards, odd codes backwards. With {0, 33, 47, 18},
            // code 0 sends facelet 0 to 33 and code 1 sends 33 to 0.
            if (code % 2 == 0)
                to[c[k]] = c[(k + 1) % 4];
            else
                to[c[(k + 1) % 4]] = c[k];
        }
    return to;
}

TEST(ApplyMove, EveryCodeFollowsTheCycleTable) {
    for (int code = 0; code < MoveCodeCount; ++code) {
        // Each facelet carries its own number as its colour, so after the turn a colour tells
        // where it came from. With the six real colours, a mix-up between two facelets of one face
        // would not show.
        FaceletArray cube = LabelledCube();
        ApplyMove(cube, code);
        const auto to = ExpectedTargets(code);
        for (int i = 0; i < FaceletCount; ++i)
            EXPECT_EQ(cube.Records[to[i]].Colour, i) << "code " << code << " facelet " << i;
    }
}

// Each sticker centre in the turning slice moves to the centre given by the image-point rule.
TEST(ApplyMove, EveryCodeFollowsTheImagePointRule) {
    // A layer between two lattice planes across one axis (0 = x, 1 = y, 2 = z). The table below is
    // indexed by code / 2, in the same order as BaseCycles.
    struct Slice {
        int Axis, Low, High;
    };
    const Slice slices[9] = {{1, 1, 3}, {1, -1, 1}, {1, -3, -1}, {0, -3, -1}, {0, -1, 1},
                             {0, 1, 3}, {2, 1, 3},  {2, -1, 1},  {2, -3, -1}};
    // Quarter-turn images of a point. Six codes share an axis, three slices in two senses, so code
    // / 6 picks y, x or z, and that coordinate stays unchanged. Code 0 takes the centre of facelet
    // 0, (-4, 4, 6), to (-6, 4, -4), which is facelet 33, as in the cycle table.
    const auto image = [](int code, Point3 p) -> Point3 {
        const int x = p[0], y = p[1], z = p[2];
        const bool odd = code % 2 != 0;
        switch (code / 6) {
        case 0: return odd ? Point3{z, y, -x} : Point3{-z, y, x};
        case 1: return odd ? Point3{x, -z, y} : Point3{x, z, -y};
        default: return odd ? Point3{y, -x, z} : Point3{-y, x, z};
        }
    };
    FaceletArray solved;
    BuildSolved(solved);
    for (int code = 0; code < MoveCodeCount; ++code) {
        const Slice& s = slices[code / 2];
        FaceletArray cube = LabelledCube();
        ApplyMove(cube, code);
        int moved = 0;
        for (int i = 0; i < FaceletCount; ++i) {
            const Point3 c = DoubledCentre(solved.Records[i]);
            // Centres are doubled, so the bounds are doubled too. The top slice 1..3 becomes 2..6
            // and takes in side stickers at 4 and the Top face at 6. Neighbouring slices share the
            // bound 2 or -2, but no centre lies there, so no sticker belongs to two slices.
            const bool inSlice = c[s.Axis] >= 2 * s.Low && c[s.Axis] <= 2 * s.High;
            const Point3 target = inSlice ? image(code, c) : c;
            int j = 0;
            while (j < FaceletCount && DoubledCentre(solved.Records[j]) != target) ++j;
            // The search runs to FaceletCount when no facelet has the target centre; this stops
            // before that value is used as an index.
            ASSERT_LT(j, FaceletCount) << "code " << code << " facelet " << i;
            EXPECT_EQ(cube.Records[j].Colour, i) << "code " << code << " facelet " << i;
            moved += j != i;
        }
        // An outer slice moves 8 stickers on its face, whose centre turns in place, and 12 around
        // the sides. A middle slice has no face of its own (FaceOfSlice is negative) and moves
        // only the 12.
        EXPECT_EQ(moved, FaceOfSlice(code / 2) >= 0 ? 20 : 12) << "code " << code;
    }
}

TEST(ApplyMove, InverseAndFourfoldAreIdentities) {
    FaceletArray start = LabelledCube();
    for (int code : {5, 8, 13, 0, 15, 6}) ApplyMove(start, code); // not a special position
    for (int code = 0; code < MoveCodeCount; ++code) {
        FaceletArray cube = start;
        ApplyMove(cube, code);
        // Without this check an ApplyMove that did nothing would pass the whole test.
        EXPECT_NE(ColoursOf(cube), ColoursOf(start)) << code;
        ApplyMove(cube, InverseMove(code));
        EXPECT_EQ(ColoursOf(cube), ColoursOf(start)) << "inverse of " << code;
        // The cube is back at the start after the inverse, so the four turns begin from there.
        for (int k = 0; k < 4; ++k) ApplyMove(cube, code);
        EXPECT_EQ(ColoursOf(cube), ColoursOf(start)) << "four times " << code;
    }
}

// Four base turns are the identity, so three of them equal one turn the other way, which is what
// the odd code stands for.
TEST(ApplyMove, OddCodeEqualsThreeBaseTurns) {
    for (int code = 1; code < MoveCodeCount; code += 2) {
        FaceletArray a = LabelledCube(), b = LabelledCube();
        ApplyMove(a, code);
        for (int k = 0; k < 3; ++k) ApplyMove(b, code - 1);
        EXPECT_EQ(ColoursOf(a), ColoursOf(b)) << code;
    }
}

TEST(ApplyMove, OutOfRangeCodesChangeNothing) {
    // -1 and 18 lie just outside the range 0..17; the others lie far outside it.
    for (int code : {-1, 18, 100, -128}) {
        FaceletArray cube = LabelledCube();
        const FaceletArray before = cube;
        ApplyMove(cube, code);
        EXPECT_EQ(ColoursOf(cube), ColoursOf(before)) << code;
    }
}

// A turn moves colours between records and leaves the corners in place. Record i therefore
// describes the same spot on the cube after any turn, which the geometry checks rely on.
TEST(ApplyMove, VertexBytesNeverChange) {
    FaceletArray cube = LabelledCube();
    const FaceletArray before = cube;
    for (int code = 0; code < MoveCodeCount; ++code) ApplyMove(cube, code);
    for (int i = 0; i < FaceletCount; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(cube.Records[i].Corner[k], before.Records[i].Corner[k]);
}

TEST(ApplyMove, TopTurnFromSolved) {
    FaceletArray cube;
    BuildSolved(cube);
    ApplyMove(cube, 0);
    const struct {
        std::array<int, 3> Facelets;
        int Colour;
    } expected[] = {{{33, 30, 27}, 0}, {{0, 1, 2}, 2}, {{18, 21, 24}, 5}, {{47, 46, 45}, 3}};
    // Right's top row goes to Back, Back's to Left, Left's to Front and Front's to Right, so
    // facelets 0, 1 and 2 now show colour 2.
    for (const auto& e : expected)
        for (int i : e.Facelets) EXPECT_EQ(cube.Records[i].Colour, e.Colour) << i;
}

TEST(ApplyMove, MiddleSliceMovesCentresAndNoCorner) {
    FaceletArray cube = LabelledCube();
    ApplyMove(cube, 2);
    // The centres follow the cycle {4, 31, 49, 22}: the label 4 arrives at 31, and 22 arrives at
    // 4.
    EXPECT_EQ(cube.Records[31].Colour, 4);
    EXPECT_EQ(cube.Records[49].Colour, 31);
    EXPECT_EQ(cube.Records[22].Colour, 49);
    EXPECT_EQ(cube.Records[4].Colour, 22);
    // Within a face, positions 0, 2, 6 and 8 are the corners; 4 is also even but is the centre,
    // which does move.
    for (int i = 0; i < FaceletCount; ++i)
        if (PositionOf(i) % 2 == 0 && PositionOf(i) != 4) {
            EXPECT_EQ(cube.Records[i].Colour, i);
        }
}

TEST(ApplyMove, WholeCubeAboutYKeepsFacesUniform) {
    FaceletArray cube;
    BuildSolved(cube);
    // The three slices across y, all turned in the same sense, make up a rotation of the whole
    // cube.
    for (int code : {0, 2, 4}) ApplyMove(cube, code);
    int faceColour[6];
    for (int f = 0; f < 6; ++f) {
        faceColour[f] = cube.Records[9 * f].Colour;
        for (int k = 1; k < 9; ++k) EXPECT_EQ(cube.Records[9 * f + k].Colour, faceColour[f]);
    }
    // Top and Bottom lie on the axis, so they turn in place and keep their colours.
    EXPECT_EQ(faceColour[1], 1);
    EXPECT_EQ(faceColour[4], 4);
    // The sides carry one another's colours: Right's to Back, Front's to Right, and so on.
    EXPECT_EQ(faceColour[3], 0);
    EXPECT_EQ(faceColour[0], 2);
    EXPECT_EQ(faceColour[2], 5);
    EXPECT_EQ(faceColour[5], 3);
}

} // namespace
} // namespace tesseron
