// SPDX-License-Identifier: GPL-3.0-or-later
// Solving any position: solutions that solve the cube, lengths against Find near the solved cube,
// the clear results for bad colours, the tables' bounds against known ways, and the tables' own
// signature.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

#include "model/facelet.h"
#include "model/moves.h"
#include "solver/any_solve.h"
#include "solver/search.h"
#include "support/colour_fixtures.h"
#include "support/solver_tables.h"

namespace tesseron {
namespace {

using test::After;
using test::RandomCodes;
using test::SolvedColours;
using test::Solves;

TEST(AnySolve, SolvesRandomPositionsOfEveryKind) {
    // Deep scrambles of all 18 codes (centres moved), with no time to improve and with some.
    std::mt19937 random(2026);
    for (int budget : {0, 20}) {
        for (int n = 0; n < 60; ++n) {
            const ColourSnapshot start = After(RandomCodes(random, 40));
            const SolveResult result = SolveAnyPosition(test::NearTables(), start, {budget});
            ASSERT_EQ(result.Outcome, SolveOutcome::Found) << "position " << n;
            EXPECT_TRUE(Solves(start, result.Moves)) << "position " << n;
            EXPECT_LE(result.Moves.size(), 30u);
        }
    }
}

TEST(AnySolve, NearTheSolvedCubeItIsCloseToFindsShortestLength) {
    std::mt19937 random(6);
    for (int turns = 1; turns <= 6; ++turns)
        for (int n = 0; n < 8; ++n) {
            const ColourSnapshot start = After(RandomCodes(random, turns));
            const SearchResult find = FindSolution(start);
            const SolveResult any = SolveAnyPosition(test::NearTables(), start, {20});
            if (find.Outcome == SearchOutcome::AlreadySolved) {
                EXPECT_EQ(any.Outcome, SolveOutcome::AlreadySolved);
                continue;
            }
            ASSERT_EQ(find.Outcome, SearchOutcome::Found);
            ASSERT_EQ(any.Outcome, SolveOutcome::Found);
            EXPECT_TRUE(Solves(start, any.Moves));
            EXPECT_GE(any.Moves.size(), find.Moves.size());
            // Near-optimal: at most two turns more than the shortest.
            EXPECT_LE(any.Moves.size(), find.Moves.size() + 2) << turns << " turns, " << n;
        }
}

TEST(AnySolve, TheSolvedCubeAndBadColoursGetClearResults) {
    EXPECT_EQ(SolveAnyPosition(test::NearTables(), SolvedColours()).Outcome,
              SolveOutcome::AlreadySolved);
    // A solved cube turned whole is solved too.
    EXPECT_EQ(SolveAnyPosition(test::NearTables(), After({0, 2, 4, 7, 9, 11})).Outcome,
              SolveOutcome::AlreadySolved);

    const ColourSnapshot scrambled = After({0, 6, 13, 3, 16});
    ColourSnapshot swappedCorner = scrambled; // two stickers of one corner: a twist
    std::swap(swappedCorner[11], swappedCorner[2]);
    ColourSnapshot flippedEdge = SolvedColours();
    std::swap(flippedEdge[10], flippedEdge[1]);
    ColourSnapshot twoEdges = SolvedColours(); // one swap of two edges: odd parity
    std::swap(twoEdges[10], twoEdges[5]);
    std::swap(twoEdges[1], twoEdges[19]);
    ColourSnapshot badColour = scrambled;
    badColour[7] = 6;
    ColourSnapshot sameCentres = scrambled;
    sameCentres[4] = sameCentres[13];
    for (const ColourSnapshot& bad :
         {swappedCorner, flippedEdge, twoEdges, badColour, sameCentres}) {
        const SolveResult result = SolveAnyPosition(test::NearTables(), bad, {0});
        EXPECT_EQ(result.Outcome, SolveOutcome::NotSolvable);
        EXPECT_TRUE(result.Moves.empty());
    }
}

TEST(AnySolve, ColoursRelabelledStillSolve) {
    // Constructed colourings may give any face any colour; only uniform faces count.
    ColourSnapshot start = After({0, 7, 12, 3, 9, 16, 2, 11});
    for (auto& c : start) c = static_cast<std::int8_t>((c + 2) % FaceCount);
    const SolveResult result = SolveAnyPosition(test::NearTables(), start, {0});
    ASSERT_EQ(result.Outcome, SolveOutcome::Found);
    EXPECT_TRUE(Solves(start, result.Moves));
}

TEST(AnySolve, AStopBeforeTheFirstSolutionEndsWithNothing) {
    std::mt19937 random(1);
    const std::atomic<bool> stop{true};
    const SolveResult result =
        SolveAnyPosition(test::NearTables(), After(RandomCodes(random, 40)), {0}, &stop);
    EXPECT_EQ(result.Outcome, SolveOutcome::Stopped);
    EXPECT_TRUE(result.Moves.empty());
}

TEST(AnySolve, ImprovementsAreReportedShorterEachTime) {
    std::mt19937 random(3);
    std::vector<int> lengths;
    const SolveProgress progress{[&](int length) { lengths.push_back(length); }};
    const SolveResult result = SolveAnyPosition(test::NearTables(), After(RandomCodes(random, 40)),
                                                {50}, nullptr, &progress);
    ASSERT_EQ(result.Outcome, SolveOutcome::Found);
    ASSERT_FALSE(lengths.empty());
    for (size_t i = 1; i < lengths.size(); ++i) EXPECT_LT(lengths[i], lengths[i - 1]);
    EXPECT_EQ(lengths.back(), static_cast<int>(result.Moves.size()));
}

// Frame colours after frame moves from the solved cube.
ColourSnapshot AfterFrameMoves(const std::vector<int>& frameMoves) {
    ColourSnapshot c = SolvedColours();
    for (int m : frameMoves) c = Permuted(c, FrameMoveSource(m));
    return c;
}

TEST(AnySolveBounds, NeverMoreThanTheCostOfAKnownWay) {
    // The tables' bounds against the cost of the moves that made the position: phase one on
    // any frame moves, phase two on the subgroup's own (half turns of the x and z axes cost
    // two), so a bound above the cost is a table that overestimates.
    std::mt19937 random(22);
    for (int n = 0; n < 400; ++n) {
        std::vector<int> moves;
        const int count = 1 + n % 12;
        for (int i = 0; i < count; ++i) moves.push_back(static_cast<int>(random() % 18));
        const int bound = PhaseOneBound(test::NearTables(), AfterFrameMoves(moves));
        EXPECT_GE(bound, 0);
        EXPECT_LE(bound, count) << "position " << n;
    }
    EXPECT_EQ(PhaseTwoBound(test::NearTables(), AfterFrameMoves({})), 0);
    EXPECT_EQ(PhaseTwoBound(test::NearTables(), AfterFrameMoves({6})),
              -1); // a quarter turn leaves the subgroup
    int longest = 0;
    for (int n = 0; n < 400; ++n) {
        std::vector<int> moves;
        int cost = 0;
        const int steps = 1 + n % 14;
        for (int i = 0; i < steps; ++i) {
            const int k = static_cast<int>(random() % 12);
            if (k < 6) {
                moves.push_back(k);
                cost += 1;
            } else {
                const int m = 6 + 2 * (k - 6); // a base turn of the x or z axis, twice
                moves.insert(moves.end(), {m, m});
                cost += 2;
            }
        }
        const ColourSnapshot frame = AfterFrameMoves(moves);
        EXPECT_EQ(PhaseOneBound(test::NearTables(), frame), 0);
        const int bound = PhaseTwoBound(test::NearTables(), frame);
        EXPECT_GE(bound, 0);
        EXPECT_LE(bound, cost) << "position " << n;
        longest = std::max(longest, bound);
    }
    EXPECT_GE(longest, 8); // and the bounds are not all trivially small
}

} // namespace
} // namespace tesseron

namespace tesseron {
namespace {

// The tables as this builder makes them carry the signature their source gives: a change to
// their making that keeps every size still changes the signature, so a user's cache of the old
// tables is never read as the new ones. (The tests' own tables are read from the fixture's cache,
// which checks only that a file carries the signature.)
TEST(NearOptimalTables, FreshlyBuiltCarryTheSignatureOfTheirSource) {
    const LoadedTables<NearOptimalTables> built = LoadNearOptimalTables("");
    ASSERT_NE(built.Tables, nullptr);
    EXPECT_EQ(built.Figures.Source, TableSource::Built);
    EXPECT_EQ(TableChecksum(*built.Tables), NearOptimalTableKind().Signature)
        << std::hex << "the tables now give 0x" << TableChecksum(*built.Tables)
        << ": renew the signature beside their version";
}

TEST(NearOptimalTables, ABuildAbandonedGivesNothing) {
    const std::atomic<bool> abandon{true};
    EXPECT_EQ(LoadNearOptimalTables("", TableLoad::ReadOrBuild, &abandon).Tables, nullptr);
}

} // namespace
} // namespace tesseron
