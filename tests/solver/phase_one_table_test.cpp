// SPDX-License-Identifier: GPL-3.0-or-later
// The shared phase-one table: its distances, kept modulo 3 and decoded, against a breadth-first
// search near the subgroup and a shortest-path search far from it; one copy for both searches;
// its own signature.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "model/facelet.h"
#include "solver/any_solve.h"
#include "solver/cube_symmetry.h"
#include "solver/frame_moves.h"
#include "solver/optimal_solve.h"
#include "solver/phase_one_table.h"
#include "support/colour_fixtures.h"
#include "support/solver_tables.h"

namespace tesseron {
namespace {

const PhaseOneTable& Table() { return *PhaseOneOf(test::NearTables()); }

// (twist, flip, slice) as one number, and back.
struct Position {
    int Twist, Flip, Slice;
};
std::uint32_t KeyOf(const Position& p) {
    const PhaseOneTable& t = Table();
    return (static_cast<std::uint32_t>(p.Twist) * t.Flip.Size + p.Flip) * t.Slice.Size + p.Slice;
}
Position PositionOf(std::uint32_t key) {
    const PhaseOneTable& t = Table();
    return {static_cast<int>(key / t.Slice.Size / t.Flip.Size),
            static_cast<int>(key / t.Slice.Size % t.Flip.Size),
            static_cast<int>(key % t.Slice.Size)};
}
Position Moved(const Position& p, int m) {
    const PhaseOneTable& t = Table();
    return {t.Twist.Next[p.Twist * FrameMoveCount + m], t.Flip.Next[p.Flip * FrameMoveCount + m],
            t.Slice.Next[p.Slice * FrameMoveCount + m]};
}

TEST(PhaseOneTable, BothSearchesReadOneCopy) {
    EXPECT_EQ(PhaseOneOf(test::NearTables()), PhaseOneOf(test::OptimalTablesOfTests()));
}

TEST(PhaseOneTable, WithinSixOfTheSubgroupEachDistanceAndEachChildsDecodedOneAreBreadthFirsts) {
    // Levels of a breadth-first search over the coordinates' own moves, as sorted keys.
    std::vector<std::vector<std::uint32_t>> levels{{0}};
    std::vector<std::uint32_t> seen{0};
    for (int d = 1; d <= 6; ++d) {
        std::vector<std::uint32_t> next, fresh, merged;
        for (std::uint32_t k : levels.back())
            for (int m = 0; m < FrameMoveCount; ++m) next.push_back(KeyOf(Moved(PositionOf(k), m)));
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        std::set_difference(next.begin(), next.end(), seen.begin(), seen.end(),
                            std::back_inserter(fresh));
        std::merge(seen.begin(), seen.end(), fresh.begin(), fresh.end(),
                   std::back_inserter(merged));
        seen.swap(merged);
        levels.push_back(std::move(fresh));
    }
    // The subgroup and what lies within five of it: as many as the search has always counted.
    std::size_t withinFive = 0;
    for (int d = 0; d <= 5; ++d) withinFive += levels[d].size();
    EXPECT_EQ(withinFive, 116880u);
    const auto levelOf = [&](std::uint32_t key, int near) {
        for (int d = std::max(0, near - 1); d <= near + 1; ++d)
            if (std::binary_search(levels[d].begin(), levels[d].end(), key)) return d;
        return -1;
    };
    const PhaseOneTable& t = Table();
    for (int d = 0; d <= 6; ++d) {
        // Every sixth of the last level: it is the largest by far.
        const std::size_t step = d == 6 ? 6 : 1;
        int wrong = 0;
        for (std::size_t i = 0; i < levels[d].size() && wrong < 5; i += step) {
            const Position p = PositionOf(levels[d][i]);
            if (t.DistanceOf(p.Twist, p.Flip, p.Slice) != d) {
                ++wrong;
                ADD_FAILURE() << "distance " << d << ", key " << levels[d][i];
            }
            if (d == 6) continue;
            for (int m = 0; m < FrameMoveCount; ++m) {
                const Position c = Moved(p, m);
                const int decoded = phase_one::ChildDistance(d, t.Mod3(c.Twist, c.Flip, c.Slice));
                if (decoded != levelOf(KeyOf(c), d)) {
                    ++wrong;
                    ADD_FAILURE() << "child " << m << " of key " << levels[d][i] << " at " << d;
                }
            }
        }
    }
}

// The shortest way into the subgroup by iterative deepening, pruned by breadth-first distances
// over flip x slice and twist x slice: independent of the table under test.
class ShortestWay {
  public:
    ShortestWay() : flipSlice_(PairDistances(false)), twistSlice_(PairDistances(true)) {}
    int Length(const Position& p) const {
        for (int bound = Bound(p);; ++bound)
            if (Search(p, bound, NoMove, NoMove)) return bound;
    }

  private:
    // Twist, flip and slice move apart, so a pair's distances come from moving it alone.
    static std::vector<std::uint8_t> PairDistances(bool overTwist) {
        const PhaseOneTable& t = Table();
        const int slices = t.Slice.Size;
        const int size = overTwist ? t.Twist.Size : t.Flip.Size;
        std::vector<std::uint8_t> d(static_cast<std::size_t>(size) * slices, 0xff);
        d[0] = 0;
        std::vector<int> frontier{0};
        for (int level = 1; !frontier.empty(); ++level) {
            std::vector<int> next;
            for (int e : frontier)
                for (int m = 0; m < FrameMoveCount; ++m) {
                    const Position p = overTwist ? Position{e / slices, 0, e % slices}
                                                 : Position{0, e / slices, e % slices};
                    const Position c = Moved(p, m);
                    const int f = (overTwist ? c.Twist : c.Flip) * slices + c.Slice;
                    if (d[f] != 0xff) continue;
                    d[f] = static_cast<std::uint8_t>(level);
                    next.push_back(f);
                }
            frontier.swap(next);
        }
        return d;
    }
    int Bound(const Position& p) const {
        const int slices = Table().Slice.Size;
        return std::max(flipSlice_[p.Flip * slices + p.Slice],
                        twistSlice_[p.Twist * slices + p.Slice]);
    }
    bool Search(const Position& p, int left, int prev2, int prev) const {
        if (Bound(p) > left) return false;
        if (left == 0) return p.Twist == 0 && p.Flip == 0 && p.Slice == 0;
        for (int m = 0; m < FrameMoveCount; ++m)
            if (FrameMoveMayFollow(prev2, prev, m) && Search(Moved(p, m), left - 1, prev, m))
                return true;
        return false;
    }

    std::vector<std::uint8_t> flipSlice_, twistSlice_;
};

TEST(PhaseOneTable, FarFromTheSubgroupTheDecodedDistanceIsTheShortestWays) {
    const ShortestWay shortest;
    std::mt19937 random(23);
    int longest = 0;
    for (int n = 0; n < 40; ++n) {
        // Deep positions seen through any symmetry, read in the frame.
        const ColourSnapshot cube =
            test::Seen(test::After(test::RandomCodes(random, 40)), static_cast<int>(random() % 48));
        ColourSnapshot frame{};
        ASSERT_TRUE(RenamedAfterCentres(cube, frame));
        Position p{};
        ASSERT_TRUE(PhaseOneCoordinates(Table(), frame, p.Twist, p.Flip, p.Slice));
        const int d = Table().DistanceOf(p.Twist, p.Flip, p.Slice);
        EXPECT_EQ(d, shortest.Length(p)) << "position " << n;
        EXPECT_EQ(PhaseOneBound(test::NearTables(), frame), d);
        longest = std::max(longest, d);
    }
    EXPECT_GE(longest, 9); // and they are far
}

// The table as this builder makes it carries the signature its source gives: a change to its
// making that keeps every size still changes the signature, so a user's cache of the old table
// is never read as the new one.
TEST(PhaseOneTable, FreshlyBuiltCarriesTheSignatureOfItsSource) {
    const LoadedTables<PhaseOneTable> built = LoadPhaseOneTable("");
    ASSERT_NE(built.Tables, nullptr);
    EXPECT_EQ(built.Figures.Source, TableSource::Built);
    EXPECT_EQ(TableChecksum(*built.Tables), PhaseOneTableKind().Signature)
        << std::hex << "the table now gives 0x" << TableChecksum(*built.Tables)
        << ": renew the signature beside its version";
}

TEST(PhaseOneTable, ABuildAbandonedGivesNothing) {
    const std::atomic<bool> abandon{true};
    EXPECT_EQ(LoadPhaseOneTable("", TableLoad::ReadOrBuild, &abandon).Tables, nullptr);
}

} // namespace
} // namespace tesseron
