#include "model/cube.h"

#include <gtest/gtest.h>

#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"
#include "support/core_state.h"

namespace tesseron {
namespace {

using test::CoreTest;

TEST_F(CoreTest, IsSolvedCases) {
    EXPECT_EQ(IsSolved(), 1);
    for (int code = 0; code < MoveCodeCount; ++code) {
        ResetToSolved();
        ApplyMove(code);
        EXPECT_EQ(IsSolved(), 0) << "code " << code;
    }
    // The whole cube turned about y still counts as solved.
    ResetToSolved();
    for (int code : {0, 2, 4}) ApplyMove(code);
    EXPECT_EQ(IsSolved(), 1);
    // A removed cubie's interior colour on faces 0..4 is never solved.
    for (int i : {0, 12, 26, 30, 44}) {
        ResetToSolved();
        Facelets.Records[i].Colour = InteriorColour;
        EXPECT_EQ(IsSolved(), 0) << "facelet " << i;
    }
}

TEST_F(CoreTest, ColourSnapshotRoundTripLeavesVerticesAlone) {
    ApplyMove(3);
    const auto before = ColoursOf(Facelets);
    SaveColourSnapshot();
    for (int code : {0, 7, 12, 9, 16}) ApplyMove(code);
    Facelets.Records[5].Corner[0] = 42; // a vertex byte the restore must not touch
    RestoreColourSnapshot();
    EXPECT_EQ(ColoursOf(Facelets), before);
    EXPECT_EQ(Facelets.Records[5].Corner[0], 42);
}

} // namespace
} // namespace tesseron
