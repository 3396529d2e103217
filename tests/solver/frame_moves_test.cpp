// SPDX-License-Identifier: GPL-3.0-or-later
// The frame moves and the whole-cube rotations: every frame move at every rotation becomes one
// code of the program with the same effect, and the rotations are 24 distinct whole-cube turns.

#include "solver/frame_moves.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/facelet.h"
#include "model/moves.h"
#include "solver/facelet_permutation.h"
#include "support/colour_fixtures.h"

namespace tesseron {
namespace {

using test::After;
using test::CubeOf;
using test::LabelledColours;
using test::RandomCodes;
using test::SolvedColours;

TEST(FrameMoves, EveryFrameMoveAtEveryRotationBecomesOneCodeWithTheSameEffect) {
    // On a scrambled cube (all stickers told apart by the labels), turning the code and
    // reading with the next rotation equals reading with the rotation and making the frame
    // move; outer turns stay outer codes, pairs become middle-slice codes.
    std::mt19937 random(13);
    const ColourSnapshot cube = After(RandomCodes(random, 25), LabelledColours());
    for (int r = 0; r < RotationCount; ++r)
        for (int m = 0; m < FrameMoveCount; ++m) {
            SCOPED_TRACE("rotation " + std::to_string(r) + ", frame move " + std::to_string(m));
            const ConvertedMove c = ConvertFrameMove(r, m);
            ASSERT_TRUE(IsMoveCode(c.Code));
            EXPECT_EQ(Permuted(After({c.Code}, cube), RotationSource(c.NextRotation)),
                      Permuted(Permuted(cube, RotationSource(r)), FrameMoveSource(m)));
            const bool pair = m % 6 >= 4;
            EXPECT_EQ(FaceOfSlice(c.Code / 2) < 0, pair);
            EXPECT_EQ(c.NextRotation == r, !pair);
        }
}

TEST(FrameMoves, TheRotationsAreTwentyFourDistinctWholeCubeTurns) {
    const ColourSnapshot solved = SolvedColours();
    for (int r = 0; r < RotationCount; ++r) {
        EXPECT_TRUE(IsSolved(CubeOf(Permuted(solved, RotationSource(r)))));
        for (int s = 0; s < r; ++s) EXPECT_NE(RotationSource(r), RotationSource(s));
    }
}

} // namespace
} // namespace tesseron
