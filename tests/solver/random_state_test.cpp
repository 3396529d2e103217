// SPDX-License-Identifier: GPL-3.0-or-later
// Random positions: the generator's numbers, how the positions spread over a few thousand fixed
// seeds, and that each is a real cube's.

#include "solver/random_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/reachable.h"
#include "solver/cubies.h"

namespace tesseron {
namespace {

TEST(StateRandom, GivesTheSameNumbersEverywhere) {
    // SplitMix64's published first outputs for seed 0.
    StateRandom zero(0);
    EXPECT_EQ(zero.Next(), 0xe220a8397b1dcdafu);
    EXPECT_EQ(zero.Next(), 0x6e789e6aa1b965f4u);
    EXPECT_EQ(zero.Next(), 0x06c45d188009454fu);
    // Bounded draws stay in range and take every value.
    StateRandom random(99);
    std::array<int, 12> seen{};
    for (int i = 0; i < 1200; ++i) {
        const int v = random.Below(12);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 12);
        ++seen[static_cast<std::size_t>(v)];
    }
    for (int n : seen) EXPECT_GT(n, 50);
    EXPECT_EQ(StateRandom(5).Below(1), 0);
}

// Over 3000 seeds, every cubie sits in every place and shows every turn there, the parities split
// about evenly, and every position is one a real cube shows. The seeds are fixed, so the counts
// are too; the bounds only say how far from the mean they may lie (some six standard
// deviations).
TEST(RandomCubieState, SpreadsOverEveryPlaceTurnAndParity) {
    constexpr int Draws = 3000;
    std::array<std::array<int, CubieCount>, CubieCount> cubieAt{}; // [place][cubie]
    std::array<std::array<int, 3>, CubieCount> turnAt{};           // [place][turn]
    int oddCorners = 0;
    for (std::uint64_t seed = 1; seed <= Draws; ++seed) {
        StateRandom random(seed);
        const CubieState state = RandomCubieState(random);
        const ColourSnapshot colours = ColoursOfCubieState(state);
        const Reachability reach = CheckReachable(colours);
        ASSERT_TRUE(reach.Reachable()) << "seed " << seed;
        // The colours read back as the same cubies.
        CubiePlaces places{};
        ASSERT_TRUE(CubiesAt(colours, places)) << "seed " << seed;
        ASSERT_EQ(places, state.Places) << "seed " << seed;
        int inversions = 0;
        for (int p = 0; p < CubieCount; ++p) {
            ++cubieAt[static_cast<std::size_t>(p)][static_cast<std::size_t>(state.Places[p])];
            ++turnAt[static_cast<std::size_t>(p)][static_cast<std::size_t>(state.Turns[p])];
            for (int q = p + 1; q < CornerCount && p < CornerCount; ++q)
                inversions += state.Places[q] < state.Places[p];
        }
        oddCorners += inversions % 2;
    }
    for (int p = 0; p < CubieCount; ++p) {
        const bool corner = p < CornerCount;
        const int first = corner ? 0 : CornerCount, count = corner ? CornerCount : 12;
        const double each = static_cast<double>(Draws) / count;
        for (int q = 0; q < CubieCount; ++q) {
            const int n = cubieAt[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)];
            if (q < first || q >= first + count) {
                EXPECT_EQ(n, 0) << "cubie " << q << " in place " << p;
                continue;
            }
            EXPECT_GT(n, each * 0.65) << "cubie " << q << " in place " << p;
            EXPECT_LT(n, each * 1.35) << "cubie " << q << " in place " << p;
        }
        const int turns = corner ? 3 : 2;
        for (int r = 0; r < 3; ++r) {
            const int n = turnAt[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)];
            if (r >= turns) {
                EXPECT_EQ(n, 0) << "turn " << r << " in place " << p;
                continue;
            }
            EXPECT_GT(n, Draws / turns * 0.85) << "turn " << r << " in place " << p;
            EXPECT_LT(n, Draws / turns * 1.15) << "turn " << r << " in place " << p;
        }
    }
    EXPECT_GT(oddCorners, Draws / 2 - 170);
    EXPECT_LT(oddCorners, Draws / 2 + 170);
}

TEST(RandomCubieState, ASeedGivesOnePositionAndOthersOthers) {
    StateRandom a(42), b(42), c(43);
    const CubieState first = RandomCubieState(a);
    EXPECT_EQ(first, RandomCubieState(b));
    EXPECT_NE(first, RandomCubieState(c));
    EXPECT_NE(first, RandomCubieState(a)); // the generator goes on
}

} // namespace
} // namespace tesseron
