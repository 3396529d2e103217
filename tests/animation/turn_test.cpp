// SPDX-License-Identifier: GPL-3.0-or-later
#include "animation/turn.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/input_router.h"
#include "app/settings_file.h"
#include "base/settings.h"
#include "model/cube.h"
#include "model/moves.h"
#include "support/core_state.h"
#include "support/cube_fixtures.h"
#include "support/owned_state.h"

namespace tesseron {
namespace {

using test::DoubledCentre;
using test::LatticePoint;
using test::Point3;
using Turn = test::CoreTest;

int BlankCount(const PolygonList& list) {
    int n = 0;
    for (int i = 0; i < list.Count; ++i) n += list.Records[i].IsBlank();
    return n;
}

const Facelet& Last(const PolygonList& list, int fromEnd = 0) {
    return list.Records[list.Count - 1 - fromEnd];
}

TEST_F(Turn, TopLayerSplit) {
    StartTurn(0);
    const AnimationState& a = Animation;
    EXPECT_EQ(a.TurnCode, 0);
    EXPECT_EQ(a.TurnAxis, 1);
    EXPECT_EQ(a.TurnAngle, 0.0);
    EXPECT_EQ(a.FarRestList.Count, 0);
    // The 33 stickers outside the top layer and one interior panel make 34 records, and 20 blanks
    // bring the list to 54. The turning list holds the layer's 21 stickers and a panel of its own.
    EXPECT_EQ(a.NearRestList.Count, 54);
    EXPECT_EQ(a.TurningList.Count, 22);
    EXPECT_EQ(BlankCount(a.NearRestList), 20);
    int restPanels = 0;
    // The panel need not be the last record here, so the whole list is searched. It is the same
    // square as the last turning panel less 64, wound the other way round.
    for (int i = 0; i < 54; ++i)
        restPanels += a.NearRestList.Records[i] == Facelet{{7, 4, 52, 55}, 8};
    EXPECT_EQ(restPanels, 1);
    EXPECT_EQ(Last(a.TurningList), (Facelet{{71, 119, 116, 68}, 8}));
}

TEST_F(Turn, MiddleSliceSplit) {
    StartTurn(2);
    const AnimationState& a = Animation;
    EXPECT_EQ(a.FarRestList.Count, 22);
    EXPECT_EQ(a.NearRestList.Count, 22);
    // Twelve stickers and a panel on either side make 14 records; each outer layer has 21 stickers
    // and one panel. Facing panels share their corners but are wound oppositely: 75, 123, 120, 72
    // less 64 is 11, 59, 56, 8, against 11, 8, 56, 59 in the near list.
    EXPECT_EQ(a.TurningList.Count, 14);
    EXPECT_EQ(Last(a.TurningList), (Facelet{{75, 123, 120, 72}, 8}));
    EXPECT_EQ(Last(a.TurningList, 1), (Facelet{{71, 68, 116, 119}, 8}));
    EXPECT_EQ(Last(a.FarRestList), (Facelet{{7, 55, 52, 4}, 8}));
    EXPECT_EQ(Last(a.NearRestList), (Facelet{{11, 8, 56, 59}, 8}));
}

TEST_F(Turn, PairsBuildIdenticalListsAndTheirOwnAxes) {
    // The two codes of a pair are told apart by axis numbers that differ by 3. The number modulo 3
    // is the coordinate axis: 1 for codes 0 to 5, 0 for 6 to 11, 2 for 12 to 17.
    const int expectedAxis[18] = {1, 4, 1, 4, 1, 4, 3, 0, 3, 0, 3, 0, 5, 2, 5, 2, 5, 2};
    for (int code = 0; code < 18; code += 2) {
        ApplyMove(code + 7 < 18 ? code + 7 : 1); // some position other than solved
        StartTurn(code);
        // This has to be a copy, since the second StartTurn overwrites Animation. Clearing
        // TurnCode drops the first turn before it changes the cube, so both codes split the same
        // position.
        const AnimationState even = Animation;
        owned::Animation.TurnCode = NoMove;
        StartTurn(code + 1);
        const AnimationState& odd = Animation;
        EXPECT_EQ(even.TurnAxis, expectedAxis[code]);
        EXPECT_EQ(odd.TurnAxis, expectedAxis[code + 1]);
        EXPECT_EQ(odd.TurnCode, code + 1);
        for (auto member : {&AnimationState::FarRestList, &AnimationState::NearRestList,
                            &AnimationState::TurningList}) {
            const PolygonList &e = even.*member, &o = odd.*member;
            ASSERT_EQ(e.Count, o.Count) << code;
            for (int i = 0; i < e.Count; ++i) EXPECT_EQ(e.Records[i], o.Records[i]) << code;
        }
        owned::Animation.TurnCode = NoMove;
    }
}

// For every code: the lists together hold each facelet once, with its colour from the start of
// the turn; the turning block is exactly the slice, on the turning copies; every interior panel
// is wound into its own block.
TEST_F(Turn, EveryCodeSplitsTheCubeIntoClosedBlocks) {
    for (int code = 0; code < 18; ++code) {
        test::StartCore();
        for (int c : {4, 9, 13}) ApplyMove(c);
        StartTurn(code);
        const AnimationState& a = Animation;
        const int slice = code / 2, axis = code < 6 ? 1 : code < 12 ? 0 : 2;
        // Slice centre coordinate along its axis, from the slice tables.
        const int sliceCentre[9] = {2, 0, -2, -2, 0, 2, 2, 0, -2};
        const int mid = sliceCentre[slice];

        std::array<int, 54> seen{};
        const auto visit = [&](const PolygonList& list, bool turning, const char* name) -> int {
            int panels = 0;
            double blockCentre = 0;
            int blockStickers = 0;
            for (int i = 0; i < list.Count; ++i) {
                Facelet f = list.Records[i];
                if (f.IsBlank()) continue;
                for (auto& v : f.Corner) {
                    // Corner numbers from 64 up are the turning copies of the lattice points. The
                    // remainder brings both kinds back to one numbering, so that f, a copy, can be
                    // compared with Facelets.
                    EXPECT_EQ(v >= 64, turning) << name << " code " << code;
                    v = static_cast<std::int8_t>(v % 64);
                }
                if (f.Colour == InteriorColour) {
                    ++panels;
                    continue;
                }
                int j = 0;
                // Two opposite corners are enough to find the facelet; the full comparison further
                // down then checks the other corners and the colour.
                while (j < 54 && !(Facelets.Records[j].Corner[0] == f.Corner[0] &&
                                   Facelets.Records[j].Corner[2] == f.Corner[2]))
                    ++j;
                EXPECT_LT(j, 54) << name << " code " << code;
                // EXPECT_LT lets the test go on after a failure, so this keeps index 54 from being
                // read.
                if (j == 54) continue;
                EXPECT_EQ(f, Facelets.Records[j]) << name << " code " << code;
                ++seen[j];
                blockCentre += DoubledCentre(f)[axis];
                ++blockStickers;
                const int c = DoubledCentre(f)[axis];
                if (turning) {
                    // For a slice centred at 2 the side stickers have the doubled coordinate 4 and
                    // those of the outer face 6, both within 2 of 4. The next slice's side
                    // stickers lie at 0 and would fail.
                    EXPECT_LE(std::abs(c - 2 * mid), 2) << "code " << code;
                }
            }
            // The far list is empty when an outer layer turns, so the divisor must not be the bare
            // count. The average has to be complete before a panel is judged, hence the second
            // pass over the list.
            blockCentre /= blockStickers ? blockStickers : 1;
            // Panels lie on an inner plane, wound so that their normal points into the block
            // they close: they are seen only from the neighbouring block.
            for (int i = 0; i < list.Count; ++i) {
                const Facelet& f = list.Records[i];
                if (f.IsBlank() || f.Colour != InteriorColour) continue;
                const int plane = LatticePoint(f.Corner[0])[axis];
                EXPECT_EQ(std::abs(plane), 1) << name << " code " << code;
                Point3 towardsBlock{0, 0, 0};
                // The average is of doubled coordinates, so the plane is doubled too. For code 0
                // the turning stickers average 102 / 21, about 4.9, against 2 for the plane at 1,
                // so their panel must face the positive side.
                towardsBlock[axis] = blockCentre > 2 * plane ? 1 : -1;
                EXPECT_GT(test::Dot(test::WindingNormal(f), towardsBlock), 0)
                    << name << " panel " << i << " code " << code;
            }
            return panels;
        };
        const int far = visit(a.FarRestList, false, "far");
        const int near = visit(a.NearRestList, false, "near");
        const int turning = visit(a.TurningList, true, "turning");
        // The three visits add to the same counts, so a 1 everywhere means that no facelet is
        // missing and none is in two lists.
        for (int i = 0; i < 54; ++i) EXPECT_EQ(seen[i], 1) << "facelet " << i << " code " << code;
        const bool middle = slice % 3 == 1;
        EXPECT_EQ(far, middle ? 1 : 0);
        EXPECT_EQ(near, 1);
        EXPECT_EQ(turning, middle ? 2 : 1);
        // The last turning panel lies between the turning block and the near block.
        Facelet last = Last(a.TurningList);
        for (auto& v : last.Corner) v = static_cast<std::int8_t>(v - 64);
        // With a middle slice the near panel is the last record; otherwise it sits somewhere among
        // the 54 and is looked for. Record 0 only gives the lambda something to refer to when none
        // is found.
        const Facelet& nearPanel = middle ? Last(a.NearRestList) : [&]() -> const Facelet& {
            for (int i = 0; i < 54; ++i)
                if (a.NearRestList.Records[i].Colour == InteriorColour)
                    return a.NearRestList.Records[i];
            return a.NearRestList.Records[0];
        }();
        EXPECT_EQ(LatticePoint(last.Corner[0])[axis], LatticePoint(nearPanel.Corner[0])[axis])
            << "code " << code;
    }
}

TEST_F(Turn, OutOfRangeCodesStartNothing) {
    // A real turn fills the lists first, so that a refused code which touched them would show.
    StartTurn(5);
    const AnimationState before = Animation;
    owned::Animation.TurnCode = NoMove;
    for (int code : {-1, 18, 64}) {
        StartTurn(code);
        EXPECT_EQ(Animation.TurnCode, NoMove);
        EXPECT_EQ(Animation.TurningList.Count, before.TurningList.Count);
        EXPECT_EQ(Animation.TurningList.Records[0], before.TurningList.Records[0]);
    }
}

// A turn completes on exactly the tick that reaches 90 degrees, never drawing a 90 frame.
TEST_F(Turn, CompletesOnTheTickThatReaches90) {
    // Reaching 90 exactly completes the turn, so a step of 30 needs 3 ticks. A step of 7 stands at
    // 84 after 12 ticks and completes on the 13th. InstantTurns completes on the first tick even
    // with a step of 10.
    struct Case {
        double Step;
        int InstantTurns;
        int Ticks;
    } cases[] = {{10.0, 0, 9}, {7.0, 0, 13},  {30.0, 0, 3}, {45.0, 0, 2},
                 {90.0, 0, 1}, {200.0, 0, 1}, {10.0, 1, 1}, {0.5, 0, 180}};
    for (const Case& c : cases) {
        test::StartCore();
        owned::Settings.AnimationStep = c.Step;
        owned::Animation.InstantTurns = c.InstantTurns;
        FaceletArray expected = Facelets;
        ApplyMove(expected, 9);
        StartTurn(9);
        int ticks = 0;
        TurnProgress p{};
        // The cap of 1000 ticks ends the loop should a turn never complete; the tick count then
        // fails the case.
        do {
            const double before = Animation.TurnAngle;
            p = AdvanceTurn();
            EXPECT_EQ(p.FirstTick, ticks == 0);
            ++ticks;
            if (!p.Completed) {
                EXPECT_LT(Animation.TurnAngle, 90.0);
                EXPECT_EQ(Animation.TurnAngle, before + c.Step);
            }
        } while (!p.Completed && ticks < 1000);
        EXPECT_EQ(ticks, c.Ticks) << "AStep " << c.Step;
        EXPECT_EQ(Animation.TurnCode, NoMove);
        EXPECT_EQ(Animation.TurnAngle, 0.0);
        EXPECT_EQ(ColoursOf(Facelets), ColoursOf(expected));
    }
}

TEST_F(Turn, ColoursStayUntilTheTurnCompletes) {
    const auto before = ColoursOf(Facelets);
    StartTurn(12);
    // The check holds only while the step is below 90, since a larger one would complete the turn
    // on this tick.
    AdvanceTurn();
    EXPECT_EQ(ColoursOf(Facelets), before);
}

} // namespace
} // namespace tesseron
