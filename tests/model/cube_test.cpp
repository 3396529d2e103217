// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cube.h"

#include <gtest/gtest.h>

#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"
#include "support/core_state.h"
#include "support/owned_state.h"

namespace tesseron {
namespace {

using test::CoreTest;

TEST_F(CoreTest, IsSolvedCases) {
    EXPECT_EQ(IsSolved(), true);
    for (int code = 0; code < MoveCodeCount; ++code) {
        ResetToSolved();
        ApplyMove(code);
        EXPECT_EQ(IsSolved(), false) << "code " << code;
    }
    // The whole cube turned about y still counts as solved.
    ResetToSolved();
    for (int code : {0, 2, 4}) ApplyMove(code);
    EXPECT_EQ(IsSolved(), true);
    // A removed cubie's interior colour on faces 0..4 is never solved.
    for (int i : {0, 12, 26, 30, 44}) {
        ResetToSolved();
        owned::Facelets.Records[i].Colour = InteriorColour;
        EXPECT_EQ(IsSolved(), false) << "facelet " << i;
    }
}

} // namespace
} // namespace tesseron
