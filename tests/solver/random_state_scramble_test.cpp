// SPDX-License-Identifier: GPL-3.0-or-later
// Random-state scrambles: the codes turn the solved cube into exactly the position drawn, centres
// included, though the solution they come from solves it only up to a rotation of the whole cube.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "model/facelet.h"
#include "model/moves.h"
#include "solver/any_solve.h"
#include "solver/facelet_permutation.h"
#include "solver/random_state.h"
#include "support/colour_fixtures.h"
#include "support/solver_tables.h"

namespace tesseron {
namespace {

using test::After;
using test::Solves;

bool IsMiddle(int code) { return FaceOfSlice(code / 2) < 0; }

std::vector<int> Inverted(const std::vector<int>& codes) {
    std::vector<int> inverse;
    for (auto c = codes.rbegin(); c != codes.rend(); ++c) inverse.push_back(InverseMove(*c));
    return inverse;
}

TEST(RandomStateScramble, TurnsTheSolvedCubeIntoExactlyThePositionDrawn) {
    int naiveWrong = 0;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 2026u}) {
        const RandomStateScramble s = MakeRandomStateScramble(test::NearTables(), seed);
        ASSERT_FALSE(s.Stopped);
        ASSERT_FALSE(s.Codes.empty()) << "seed " << seed;
        EXPECT_EQ(After(s.Codes), s.Position) << "seed " << seed;
        EXPECT_LE(s.Codes.size(), 34u) << "seed " << seed;
        for (int c : s.Codes) EXPECT_TRUE(IsMoveCode(c));
        // A node budget, not a time: the same seed gives the same scramble again.
        const RandomStateScramble again = MakeRandomStateScramble(test::NearTables(), seed);
        EXPECT_EQ(again.Position, s.Position);
        EXPECT_EQ(again.Codes, s.Codes) << "seed " << seed;

        // The solution turned round as it is gets there only up to a rotation whenever its
        // middle-slice turns leave the centres moved.
        AnySolveOptions options;
        options.NodeBudget = RandomStateNodeBudget;
        const SolveResult solution = SolveAnyPosition(test::NearTables(), s.Position, options);
        ASSERT_EQ(solution.Outcome, SolveOutcome::Found);
        EXPECT_EQ(ScrambleOfSolution(s.Position, solution.Moves), s.Codes);
        const ColourSnapshot naive = After(Inverted(solution.Moves));
        EXPECT_TRUE(Solves(naive, solution.Moves));
        naiveWrong += naive != s.Position;
    }
    EXPECT_GT(naiveWrong, 0) << "no answer had its centres moved: the case is not tried";
}

// One middle-slice turn solving a position of two outer turns: the scramble is those two turns,
// not the middle turn that would leave the centres moved.
TEST(RandomStateScramble, AMiddleSliceTurnIsMadeWithItsOuterTurns) {
    int tried = 0;
    for (int m = 0; m < MoveCodeCount; ++m) {
        if (!IsMiddle(m)) continue;
        const int first = 2 * (m / 2 - 1), second = 2 * (m / 2 + 1);
        for (int a : {first, first + 1})
            for (int b : {second, second + 1}) {
                const ColourSnapshot position = After({a, b});
                if (!Solves(position, {m})) continue;
                ++tried;
                EXPECT_NE(After({InverseMove(m)}), position);
                const std::vector<int> scramble = ScrambleOfSolution(position, {m});
                EXPECT_EQ(After(scramble), position) << "code " << m;
                EXPECT_EQ(scramble.size(), 2u) << "code " << m;
            }
    }
    EXPECT_EQ(tried, 6);
}

// A solution with five middle-slice quarter turns about y among outer turns: made with outer
// turns only, it would grow by five; four of them left as they are turn the centres back home,
// so one made with its outer turns is enough.
TEST(RandomStateScramble, MiddleTurnsAreKeptWhereTheyLeaveTheCentresHome) {
    const std::vector<int> solution = {2, 6, 2, 11, 2, 16, 2, 1, 2};
    // The position it solves up to a rotation, its colours renamed after its centres: they are
    // at home.
    ColourSnapshot position{};
    ASSERT_TRUE(RenamedAfterCentres(After(Inverted(solution)), position));
    ASSERT_TRUE(Solves(position, solution));
    ASSERT_NE(After(Inverted(solution)), position);
    const std::vector<int> scramble = ScrambleOfSolution(position, solution);
    EXPECT_EQ(After(scramble), position);
    EXPECT_EQ(scramble.size(), solution.size() + 1);

    // Codes that do not solve the position give no scramble; the solved cube needs none.
    EXPECT_TRUE(ScrambleOfSolution(position, {0}).empty());
    EXPECT_TRUE(ScrambleOfSolution(test::SolvedColours(), {}).empty());
}

TEST(RandomStateScramble, AStopBeforeTheFirstSolutionSaysSo) {
    const std::atomic<bool> stop{true};
    const RandomStateScramble s = MakeRandomStateScramble(test::NearTables(), 7, &stop);
    EXPECT_TRUE(s.Stopped);
    EXPECT_TRUE(s.Codes.empty());
}

} // namespace
} // namespace tesseron
