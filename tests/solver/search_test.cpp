// SPDX-License-Identifier: GPL-3.0-or-later
// The solution searches against the plain definition: of the shortest sequences of up to six
// moves after which IsSolved holds, the first in counting order (the first move the slowest
// digit).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "model/facelet.h"
#include "model/moves.h"
#include "solver/search.h"
#include "support/cube_fixtures.h"

namespace tesseron {
namespace {

using Search = SearchResult (*)(const ColourSnapshot&, const std::atomic<bool>*,
                                const SearchProgress*);
const struct {
    const char* Name;
    Search Run;
} Searches[] = {{"FindSolution", FindSolution},
                {"FindSolutionByReference", FindSolutionByReference}};

FaceletArray CubeOf(const ColourSnapshot& colours) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int i = 0; i < FaceletCount; ++i) cube.Records[i].Colour = colours[i];
    return cube;
}

ColourSnapshot SolvedColours() {
    FaceletArray cube;
    BuildSolved(cube);
    return ColoursOf(cube);
}

ColourSnapshot After(const std::vector<int>& moves, const ColourSnapshot& from = SolvedColours()) {
    FaceletArray cube = CubeOf(from);
    for (int m : moves) ApplyMove(cube, m);
    return ColoursOf(cube);
}

std::vector<int> Inverse(const std::vector<int>& moves) {
    std::vector<int> inverse;
    for (auto m = moves.rbegin(); m != moves.rend(); ++m) inverse.push_back(InverseMove(*m));
    return inverse;
}

std::string Text(const std::vector<int>& moves) {
    std::string text;
    for (int m : moves) {
        if (!text.empty()) text += ',';
        text += std::to_string(m);
    }
    return text;
}

// --- The definition itself: every sequence in counting order, none left out ---

// After move m, facelet i holds the colour facelet MoveSources()[m][i] held before: ApplyMove
// read off a cube whose colour byte i is i. The enumeration turns millions of cubes, in the
// unoptimised build too.
const std::array<ColourSnapshot, MoveCodeCount>& MoveSources() {
    static const std::array<ColourSnapshot, MoveCodeCount> sources = [] {
        std::array<ColourSnapshot, MoveCodeCount> table;
        for (int m = 0; m < MoveCodeCount; ++m) {
            FaceletArray cube = test::LabelledCube();
            ApplyMove(cube, m);
            table[m] = ColoursOf(cube);
        }
        return table;
    }();
    return sources;
}

bool FirstOfLength(const FaceletArray& cube, int length, std::vector<int>& moves) {
    FaceletArray next = cube;
    for (int m = 0; m < MoveCodeCount; ++m) {
        const std::int8_t* source = MoveSources()[m].data();
        const Facelet* in = cube.Records.data();
        Facelet* out = next.Records.data();
        for (int i = 0; i < FaceletCount; ++i) out[i].Colour = in[source[i]].Colour;
        moves.push_back(m);
        const bool done = static_cast<int>(moves.size()) == length
                              ? IsSolved(next)
                              : FirstOfLength(next, length, moves);
        if (done) return true;
        moves.pop_back();
    }
    return false;
}

SearchResult ByDefinition(const ColourSnapshot& start) {
    const FaceletArray cube = CubeOf(start);
    if (IsSolved(cube)) return {SearchOutcome::AlreadySolved, {}, 0};
    for (int length = 1; length <= MaxSolutionLength; ++length) {
        std::vector<int> moves;
        if (FirstOfLength(cube, length, moves)) return {SearchOutcome::Found, moves, 0};
    }
    return {SearchOutcome::NotFound, {}, 0};
}

std::vector<int> RandomMoves(std::mt19937& random, int count) {
    std::vector<int> moves;
    for (int i = 0; i < count; ++i) moves.push_back(static_cast<int>(random() % MoveCodeCount));
    return moves;
}

// --- What the searches report ---

struct ProgressLog {
    std::vector<int> Lengths;
    std::vector<std::vector<int>> FirstMoves; // one list per length started

    SearchProgress Progress() {
        return {[this](int length) {
                    Lengths.push_back(length);
                    FirstMoves.emplace_back();
                },
                [this](int move) {
                    ASSERT_FALSE(FirstMoves.empty()) << "a first move before any length";
                    FirstMoves.back().push_back(move);
                }};
    }
};

// Lengths 1, 2, ... in order; at each, first moves from 0 upwards within 0..17.
void ExpectOrderly(const ProgressLog& log) {
    for (size_t i = 0; i < log.Lengths.size(); ++i) {
        EXPECT_EQ(log.Lengths[i], static_cast<int>(i) + 1);
        const std::vector<int>& moves = log.FirstMoves[i];
        ASSERT_FALSE(moves.empty()) << "length " << log.Lengths[i];
        EXPECT_EQ(moves.front(), 0) << "length " << log.Lengths[i];
        for (size_t k = 1; k < moves.size(); ++k) EXPECT_LT(moves[k - 1], moves[k]);
        EXPECT_LT(moves.back(), MoveCodeCount);
    }
}

// Without it the program takes the reference's way.
bool HasNineOfEachColour(const ColourSnapshot& colours) {
    for (int c = 0; c < FaceCount; ++c)
        if (std::count(colours.begin(), colours.end(), c) != 9) return false;
    return true;
}

// Both searches give the expected result, and say on the way what they try: the last length
// started is the solution's, and the last first move its first move (the program's lookups of
// up to three moves report move 0 alone).
void ExpectBothSearchesGive(const SearchResult& expected, const ColourSnapshot& start) {
    for (const auto& search : Searches) {
        SCOPED_TRACE(search.Name);
        ProgressLog log;
        const SearchProgress progress = log.Progress();
        const SearchResult result = search.Run(start, nullptr, &progress);
        EXPECT_EQ(result.Outcome, expected.Outcome);
        EXPECT_EQ(Text(result.Moves), Text(expected.Moves));
        ExpectOrderly(log);
        if (result.Outcome != SearchOutcome::Found || log.Lengths.empty()) continue;
        EXPECT_EQ(log.Lengths.back(), static_cast<int>(result.Moves.size()));
        const bool lookedUp =
            search.Run == FindSolution && HasNineOfEachColour(start) && result.Moves.size() <= 3;
        EXPECT_EQ(log.FirstMoves.back().back(), lookedUp ? 0 : result.Moves.front());
    }
}

ColourSnapshot Scramble40() {
    std::mt19937 random(40);
    return After(RandomMoves(random, 40));
}

// --- Against the definition ---

TEST(Search, BothMatchTheDefinitionOnRandomScramblesOfOneToFourTurns) {
    std::mt19937 random(20240611);
    for (int turns = 1; turns <= 4; ++turns) {
        for (int n = 0; n < 40; ++n) {
            const std::vector<int> scramble = RandomMoves(random, turns);
            SCOPED_TRACE("scramble " + Text(scramble));
            const ColourSnapshot start = After(scramble);
            ExpectBothSearchesGive(ByDefinition(start), start);
        }
    }
}

// Scrambles of five and six turns, each its own test (they take a while in the unoptimised
// build, so they run side by side).
struct LongScramble {
    int Turns;
    unsigned Seed;
};

class SearchOfALongScramble : public ::testing::TestWithParam<LongScramble> {};

// Neighbours on different axes, so that no shorter sequence undoes them. A six-turn scramble
// ends with the inverse of move 0, so the plain enumeration of six moves ends within its first
// eighteenth.
std::vector<int> ScrambleOf(const LongScramble& s) {
    std::mt19937 random(s.Seed);
    const int last = s.Turns == 6 ? InverseMove(0) : NoMove;
    std::vector<int> scramble;
    while (static_cast<int>(scramble.size()) < (last == NoMove ? s.Turns : s.Turns - 1)) {
        const int m = static_cast<int>(random() % MoveCodeCount);
        const bool afterSameAxis = !scramble.empty() && scramble.back() / 6 == m / 6;
        const bool beforeSameAxis =
            last != NoMove && static_cast<int>(scramble.size()) == s.Turns - 2 && last / 6 == m / 6;
        if (!afterSameAxis && !beforeSameAxis) scramble.push_back(m);
    }
    if (last != NoMove) scramble.push_back(last);
    return scramble;
}

TEST_P(SearchOfALongScramble, MatchesTheDefinition) {
    const std::vector<int> scramble = ScrambleOf(GetParam());
    SCOPED_TRACE("scramble " + Text(scramble));
    const ColourSnapshot start = After(scramble);
    const SearchResult expected = ByDefinition(start);
    EXPECT_EQ(expected.Moves.size(), scramble.size());
    ExpectBothSearchesGive(expected, start);
}

INSTANTIATE_TEST_SUITE_P(Scrambles, SearchOfALongScramble,
                         ::testing::Values(LongScramble{5, 1}, LongScramble{5, 2},
                                           LongScramble{5, 3}, LongScramble{6, 1},
                                           LongScramble{6, 2}),
                         [](const auto& test) {
                             return std::to_string(test.param.Turns) + "Turns_Seed" +
                                    std::to_string(test.param.Seed);
                         });

// Without nine stickers of each colour the program's tables prove nothing; the answer must
// still be the defined one. Face 5 is not examined, so a sticker changed there and brought
// back by the solution leaves one.
TEST(Search, PositionsWithoutNineOfEachColourGetTheDefinedAnswer) {
    const struct {
        const char* What;
        int Facelet;
        std::int8_t Colour;
        std::vector<int> Scramble;
    } cases[] = {
        {"on face 5, two turns", 45, 0, {2, 13}},
        {"on face 5, three turns", 50, 3, {7, 14, 4}},
        {"on face 5, a turn twice", 53, 1, {16, 16, 9}},
        {"on face 5, no turn: solved", 49, 2, {}},
        {"the centre of face 0", 4, 5, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ColourSnapshot changed = SolvedColours();
        changed[c.Facelet] = c.Colour;
        const ColourSnapshot start = After(c.Scramble, changed);
        ExpectBothSearchesGive(ByDefinition(start), start);
    }
}

// --- Particular positions ---

// The first shortest solution of each begins with move 0, at every length: the lookups alone,
// and prefixes of one to three moves before a suffix from the tables.
TEST(Search, SolutionsBeginningWithMoveZeroAreFoundAtTheirLength) {
    const std::vector<int> solutions[] = {
        {0}, {0, 7}, {0, 7, 13}, {0, 7, 13, 3}, {0, 7, 13, 3, 16}, {0, 7, 13, 3, 16, 9},
    };
    for (const std::vector<int>& solution : solutions) {
        SCOPED_TRACE("solution " + Text(solution));
        ExpectBothSearchesGive({SearchOutcome::Found, solution, 0}, After(Inverse(solution)));
    }
}

TEST(Search, SolvedCubesInAnyOrientationNeedNoMoves) {
    // Whole-cube turns: the three slices of one axis turned the same way.
    const std::vector<int> turns[] = {{}, {6, 8, 10}, {0, 2, 4, 0, 2, 4}, {13, 15, 17, 6, 8, 10}};
    for (const std::vector<int>& t : turns) {
        SCOPED_TRACE("turns " + Text(t));
        for (const auto& search : Searches) {
            const SearchResult result = search.Run(After(t), nullptr, nullptr);
            EXPECT_EQ(result.Outcome, SearchOutcome::AlreadySolved) << search.Name;
            EXPECT_TRUE(result.Moves.empty()) << search.Name;
        }
    }
}

// Positions with no solution within six turns: both searches go through every length, and
// the reference through every first move of each.
struct Unsolvable {
    const char* Name;
    ColourSnapshot (*Make)();
};

class SearchWithoutSolution : public ::testing::TestWithParam<Unsolvable> {};

TEST_P(SearchWithoutSolution, IsNotFoundAfterEveryLength) {
    const ColourSnapshot start = GetParam().Make();
    for (const auto& search : Searches) {
        SCOPED_TRACE(search.Name);
        ProgressLog log;
        const SearchProgress progress = log.Progress();
        const SearchResult result = search.Run(start, nullptr, &progress);
        EXPECT_EQ(result.Outcome, SearchOutcome::NotFound);
        EXPECT_TRUE(result.Moves.empty());
        EXPECT_EQ(log.Lengths.size(), static_cast<size_t>(MaxSolutionLength));
        ExpectOrderly(log);
        if (search.Run != FindSolutionByReference) continue;
        for (const std::vector<int>& moves : log.FirstMoves)
            EXPECT_EQ(moves.size(), static_cast<size_t>(MoveCodeCount));
    }
}

// Nine of each colour, but no real cube: one edge turned over in place.
ColourSnapshot FlippedEdge() {
    ColourSnapshot colours = SolvedColours();
    std::swap(colours[CubieFaceletTable[8][0]], colours[CubieFaceletTable[8][1]]);
    return colours;
}

INSTANTIATE_TEST_SUITE_P(Positions, SearchWithoutSolution,
                         ::testing::Values(Unsolvable{"Scramble40", Scramble40},
                                           Unsolvable{"FlippedEdge", FlippedEdge}),
                         [](const auto& test) { return std::string(test.param.Name); });

// --- Stopping ---

// A stop from another thread: tests/solver/search_stop_test.cpp.

TEST(Search, AStopRequestedBeforeTheStartEndsBothSearches) {
    const std::atomic<bool> stop{true};
    for (const auto& search : Searches) {
        const SearchResult result = search.Run(Scramble40(), &stop, nullptr);
        EXPECT_EQ(result.Outcome, SearchOutcome::Stopped) << search.Name;
        EXPECT_TRUE(result.Moves.empty()) << search.Name;
    }
}

} // namespace
} // namespace tesseron
