// SPDX-License-Identifier: GPL-3.0-or-later
// Solving any position: solutions that solve the cube, lengths against Find near the solved cube,
// the clear results for bad colours, the tables' bounds against known ways, and the tables' own
// signature.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "model/facelet.h"
#include "model/moves.h"
#include "solver/any_solve.h"
#include "solver/random_state.h"
#include "solver/search.h"
#include "solver/solver_engine.h"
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

// Uniformly random positions (seed 23) and what the search gave for them on its exact phase-one
// table before it could take more threads: moves and nodes for the first solution (a node budget
// of 1) and for 40000 nodes. The one-thread search must stay that search exactly.
struct OneThreadAnswer {
    int Position;
    std::uint64_t NodeBudget, Nodes;
    std::vector<int> Moves;
};
const OneThreadAnswer OneThreadAnswers[] = {
    {0, 1, 22, {0, 0, 8, 12, 1, 16, 9, 0, 10, 0, 10, 10, 1, 10, 10, 4, 4, 9, 9, 0, 13, 13, 5, 0}},
    {0, 40000, 40960, {0, 0,  8,  12, 1, 16, 9, 0, 10, 0,  10, 10,
                       1, 10, 10, 4,  4, 9,  9, 0, 13, 13, 5,  0}},
    {1, 1, 7948, {1,  1,  12, 1, 1, 7, 7,  16, 16, 5, 5,  16, 13,
                  11, 11, 16, 1, 8, 1, 10, 5,  13, 0, 10, 12}},
    {1, 40000, 40960, {12, 8,  8, 17, 4, 4,  12, 17, 11, 11, 13, 8,
                       8,  13, 0, 8,  1, 10, 5,  13, 0,  10, 12}},
    {2, 1, 1329, {4,  13, 13, 2,  7, 7, 0,  12, 12, 0,  15, 15, 5,
                  12, 12, 5,  17, 9, 0, 16, 4,  7,  13, 1,  10, 10}},
    {2, 40000, 40960, {13, 13, 10, 0, 0,  7,  17, 17, 9, 6, 17, 17,
                       11, 13, 7,  4, 12, 10, 16, 6,  2, 1, 9}},
    {3, 1, 1873, {10, 0, 0, 6,  4, 4,  17, 17, 7, 7,  0,  0, 6,
                  3,  3, 7, 17, 1, 13, 2,  5,  8, 12, 10, 1, 10}},
    {3, 40000, 40960, {1,  1,  13, 2, 2,  9,  9, 12, 6, 6,  16, 10,
                       10, 17, 2,  5, 14, 13, 6, 3,  3, 13, 0,  12}},
    {4, 1, 401, {6, 15, 10, 3, 6,  16, 1, 10, 4,  11, 2,  16, 16,
                 5, 11, 11, 5, 15, 15, 5, 12, 12, 4,  10, 10, 4}},
    {4, 40000, 40960, {9, 5, 14, 1,  11, 6,  4,  10, 13, 5,  13, 11,
                       4, 4, 14, 14, 7,  17, 17, 7,  17, 17, 7}},
    {5, 1, 1771, {17, 17, 11, 11, 0,  17, 17, 7,  7, 17, 17, 1, 1,
                  17, 17, 3,  10, 16, 7,  5,  17, 8, 16, 4,  1, 13}},
    {5, 40000, 40960, {8, 8,  16, 16, 3, 11, 11, 1,  13, 13, 2,
                       6, 16, 0,  11, 0, 11, 6,  14, 10, 15, 7}},
    {6, 1, 279, {7, 7, 17, 5, 5, 17, 11, 11, 2, 2, 16, 1, 1, 9, 9, 17, 2, 1, 7, 0, 0, 8, 11, 3}},
    {6, 40000, 40960, {0, 17, 17, 4,  14, 14, 5,  6, 6,  1, 10, 10,
                       5, 17, 1,  14, 8,  8,  13, 7, 16, 7, 2}},
    {7, 1, 241, {1, 17, 10, 0, 7,  10, 17, 6,  2,  9, 2, 2, 7,
                 7, 12, 8,  8, 13, 4,  4,  17, 14, 5, 5, 16}},
    {7, 40000, 40960, {1,  17, 10, 0, 7, 10, 17, 7,  0,  5,  14,
                       11, 8,  5,  5, 7, 15, 15, 10, 15, 15, 6}},
};

// Said to be wide, but runs only the caller's share: the shared-out search on one thread.
class CallerAlone final : public SearchHelpers {
  public:
    int Width() const override { return 4; }
    void RunEach(const std::function<void(int)>& work) override { work(0); }
};

TEST(AnySolveThreads, OneThreadGivesTheSameAnswersAsBefore) {
    std::vector<ColourSnapshot> positions;
    StateRandom random(23);
    for (int n = 0; n < 8; ++n) positions.push_back(ColoursOfCubieState(RandomCubieState(random)));
    SolverPool onePool;
    onePool.SetThreads(1);
    for (const OneThreadAnswer& expected : OneThreadAnswers) {
        const ColourSnapshot& start = positions[static_cast<std::size_t>(expected.Position)];
        for (SearchHelpers* helpers :
             {static_cast<SearchHelpers*>(nullptr), static_cast<SearchHelpers*>(&onePool)}) {
            AnySolveOptions options;
            options.BudgetMs = 0;
            options.NodeBudget = expected.NodeBudget;
            options.Helpers = helpers;
            const SolveResult result = SolveAnyPosition(test::NearTables(), start, options);
            ASSERT_EQ(result.Outcome, SolveOutcome::Found);
            EXPECT_EQ(result.Moves, expected.Moves)
                << "position " << expected.Position << ", " << expected.NodeBudget << " nodes";
            EXPECT_EQ(result.Nodes, expected.Nodes) << "position " << expected.Position;
        }
        // The jobs the threads share out come in the same order as the search on one thread
        // takes them: taken one after another, they find the same first solution.
        if (expected.NodeBudget != 1) continue;
        CallerAlone alone;
        AnySolveOptions options;
        options.BudgetMs = 0;
        options.Helpers = &alone;
        const SolveResult first = SolveAnyPosition(test::NearTables(), start, options);
        EXPECT_EQ(first.Moves, expected.Moves) << "position " << expected.Position;
    }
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
