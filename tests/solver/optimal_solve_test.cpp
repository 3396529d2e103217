// SPDX-License-Identifier: GPL-3.0-or-later
// The optimal search: lengths against a breadth-first truth table and against Find, the bound
// the same through every symmetry, bounds told and stops, and a build given up.

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/facelet.h"
#include "model/moves.h"
#include "solver/any_solve.h"
#include "solver/cube_symmetry.h"
#include "solver/frame_moves.h"
#include "solver/optimal_solve.h"
#include "solver/search.h"
#include "support/colour_fixtures.h"
#include "support/solver_tables.h"

namespace tesseron {
namespace {

using test::After;
using test::RandomCodes;
using test::Seen;
using test::SolvedColours;
using test::Solves;

std::string KeyOf(const ColourSnapshot& c) { return {c.begin(), c.end()}; }

TEST(OptimalSolve, LengthsAreTheBreadthFirstDistancesUpToFiveTurns) {
    // Every position within five frame moves, up to rotation (the frame moves keep the centres
    // at home, so the colours themselves are the key); the counts per distance are known.
    const std::vector<std::size_t> known = {1, 18, 243, 3240, 42815, 558930};
    std::unordered_set<std::string> seen{KeyOf(SolvedColours())};
    std::vector<std::vector<ColourSnapshot>> levels{{SolvedColours()}};
    for (std::size_t d = 1; d < known.size(); ++d) {
        levels.emplace_back();
        for (const ColourSnapshot& c : levels[d - 1])
            for (int m = 0; m < FrameMoveCount; ++m) {
                const ColourSnapshot next = Permuted(c, FrameMoveSource(m));
                if (seen.insert(KeyOf(next)).second) levels[d].push_back(next);
            }
        ASSERT_EQ(levels[d].size(), known[d]) << "distance " << d;
    }
    // A sample of every distance, some turned whole first, solved in exactly so many turns.
    std::mt19937 random(5);
    for (std::size_t d = 0; d < levels.size(); ++d)
        for (int n = 0; n < 25; ++n) {
            ColourSnapshot start = levels[d][random() % levels[d].size()];
            if (n % 2) start = Permuted(start, RotationSource(static_cast<int>(random() % 24)));
            const SolveResult result = SolveOptimally(test::OptimalTablesOfTests(), start);
            SCOPED_TRACE("distance " + std::to_string(d) + ", sample " + std::to_string(n));
            if (d == 0) {
                EXPECT_EQ(result.Outcome, SolveOutcome::AlreadySolved);
                continue;
            }
            ASSERT_EQ(result.Outcome, SolveOutcome::Found);
            EXPECT_EQ(result.Moves.size(), d);
            EXPECT_TRUE(Solves(start, result.Moves));
            EXPECT_LE(OptimalLowerBound(test::OptimalTablesOfTests(), start), static_cast<int>(d));
        }
}

TEST(OptimalSolve, WithinSixTurnsItsLengthIsFindsAndBeyondNoLongerThanTheNearOptimal) {
    std::mt19937 random(66);
    for (int turns = 1; turns <= 6; ++turns)
        for (int n = 0; n < 10; ++n) {
            const ColourSnapshot start = After(RandomCodes(random, turns));
            const SearchResult find = FindSolution(start);
            const SolveResult optimal = SolveOptimally(test::OptimalTablesOfTests(), start);
            if (find.Outcome == SearchOutcome::AlreadySolved) {
                EXPECT_EQ(optimal.Outcome, SolveOutcome::AlreadySolved);
                continue;
            }
            ASSERT_EQ(optimal.Outcome, SolveOutcome::Found);
            EXPECT_EQ(optimal.Moves.size(), find.Moves.size()) << turns << " turns, " << n;
            EXPECT_TRUE(Solves(start, optimal.Moves));
        }
    for (int n = 0; n < 6; ++n) {
        const ColourSnapshot start = After(RandomCodes(random, 12));
        const SolveResult optimal = SolveOptimally(test::OptimalTablesOfTests(), start);
        ASSERT_EQ(optimal.Outcome, SolveOutcome::Found);
        EXPECT_TRUE(Solves(start, optimal.Moves));
        EXPECT_LE(optimal.Moves.size(), 12u);
        EXPECT_LE(optimal.Moves.size(),
                  SolveAnyPosition(test::NearTables(), start, {0}).Moves.size());
    }
}

TEST(OptimalSolve, TellsEachBoundStopsAndRefusesBadColours) {
    const ColourSnapshot start = After({0, 7, 12, 3});
    std::vector<int> bounds;
    const SolveProgress progress{[&](int bound) { bounds.push_back(bound); }};
    const SolveResult result =
        SolveOptimally(test::OptimalTablesOfTests(), start, nullptr, &progress);
    ASSERT_EQ(result.Outcome, SolveOutcome::Found);
    ASSERT_FALSE(bounds.empty());
    for (size_t i = 1; i < bounds.size(); ++i) EXPECT_EQ(bounds[i], bounds[i - 1] + 1);
    EXPECT_EQ(bounds.back(), static_cast<int>(result.Moves.size()));

    std::mt19937 random(9);
    const std::atomic<bool> stop{true};
    const ColourSnapshot deep = After(RandomCodes(random, 40));
    EXPECT_EQ(SolveOptimally(test::OptimalTablesOfTests(), deep, &stop).Outcome,
              SolveOutcome::Stopped);

    // A twisted corner, a mirrored one (two stickers without the y colour swapped), a flipped
    // edge, two edges swapped, a colour out of range: each is no cube, found before searching.
    ColourSnapshot twisted = start;
    std::swap(twisted[11], twisted[2]);
    ColourSnapshot mirrored = SolvedColours();
    std::swap(mirrored[2], mirrored[18]);
    ColourSnapshot flipped = SolvedColours();
    std::swap(flipped[10], flipped[1]);
    ColourSnapshot twoEdges = SolvedColours();
    std::swap(twoEdges[10], twoEdges[5]);
    std::swap(twoEdges[1], twoEdges[19]);
    ColourSnapshot badColour = start;
    badColour[7] = 6;
    for (const ColourSnapshot& bad : {twisted, mirrored, flipped, twoEdges, badColour}) {
        EXPECT_EQ(SolveOptimally(test::OptimalTablesOfTests(), bad).Outcome,
                  SolveOutcome::NotSolvable);
        EXPECT_EQ(OptimalLowerBound(test::OptimalTablesOfTests(), bad), -1);
    }
}

TEST(OptimalSymmetry, TheBoundIsTheSameThroughEverySymmetry) {
    // The tables hold one entry per class of positions under 16 symmetries, read along three
    // axes; a wrong symmetry table gives some position a bound its mirror images do not share.
    std::mt19937 random(16);
    for (int n = 0; n < 12; ++n) {
        const ColourSnapshot cube = After(RandomCodes(random, n < 6 ? 6 : 40));
        const int bound = OptimalLowerBound(test::OptimalTablesOfTests(), cube);
        ASSERT_GE(bound, 0);
        for (int s = 0; s < SymmetryCount; ++s)
            EXPECT_EQ(OptimalLowerBound(test::OptimalTablesOfTests(), Seen(cube, s)), bound)
                << "position " << n << ", " << s;
    }
    EXPECT_EQ(OptimalLowerBound(test::OptimalTablesOfTests(), SolvedColours()), 0);
}

// The tables as this builder makes them carry the signature their source gives: a change to
// their making that keeps every size still changes the signature, so a user's cache of the old
// tables is never read as the new ones. (The tests' own tables are read from the fixture's cache,
// which checks only that a file carries the signature.)
TEST(OptimalTables, FreshlyBuiltCarryTheSignatureOfTheirSource) {
    const LoadedTables<OptimalTables> built = LoadOptimalTables("");
    ASSERT_NE(built.Tables, nullptr);
    EXPECT_EQ(built.Figures.Source, TableSource::Built);
    EXPECT_EQ(TableChecksum(*built.Tables), OptimalTableKind().Signature)
        << std::hex << "the tables now give 0x" << TableChecksum(*built.Tables)
        << ": renew the signature beside their version";
}

TEST(OptimalTables, ABuildAbandonedGivesNothing) {
    const std::atomic<bool> abandon{true};
    EXPECT_EQ(LoadOptimalTables("", TableLoad::ReadOrBuild, &abandon).Tables, nullptr);
}

} // namespace
} // namespace tesseron
