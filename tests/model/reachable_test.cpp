// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reachable.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

#include "model/moves.h"

namespace tesseron {
namespace {

using Colours = ColourSnapshot;

// A corner's colours read as the cubie table stores them: first, third, second facelet.
std::array<int, 3> CornerOrder(int slot) {
    const auto& f = CubieFaceletTable[slot];
    return {f[0], f[2], f[1]};
}

void TwistCorner(Colours& c, int slot) {
    const auto f = CornerOrder(slot);
    // Kept aside because the next line overwrites it. Each colour moves one place round the
    // corner, so three calls restore it and two equal one twist the other way.
    const auto first = c[f[0]];
    c[f[0]] = c[f[1]];
    c[f[1]] = c[f[2]];
    c[f[2]] = first;
}

void FlipEdge(Colours& c, int slot) {
    const auto& f = CubieFaceletTable[slot];
    std::swap(c[f[0]], c[f[1]]);
}

// Exchanges two cubies of one kind, each keeping its twist or flip.
void SwapCubies(Colours& c, int a, int b) {
    // The kind of slot a decides how many facelets are exchanged, so a and b must both be corners
    // (0..7) or both edges (8..19). An edge has -1 as its third entry, which must not be used as
    // an index.
    for (int i = 0; i < (a < CornerCount ? 3 : 2); ++i)
        std::swap(c[CubieFaceletTable[a][i]], c[CubieFaceletTable[b][i]]);
}

Colours Turned(std::mt19937& random, int turns) {
    FaceletArray cube;
    BuildSolved(cube);
    // Every code, the middle slices too: the centres move and the cube ends in any orientation.
    for (int i = 0; i < turns; ++i) ApplyMove(cube, static_cast<int>(random() % MoveCodeCount));
    return ColoursOf(cube);
}

// The flags stand in the order cubies, twist, flip, parity, as the cases below show: a twisted
// corner clears the second, a flipped edge the third, a single swap the fourth.
constexpr Reachability Yes{true, true, true, true};

// Every change is tried on its own copy of each turned position. Twists must add up to a multiple
// of three, flips to an even number, and corner and edge permutations must have equal parity.
// Cases that expect {} have colours that form no complete set of cubies or centres, so the other
// three questions have no answer.
TEST(Reachable, TurnedPositionsAreReachableAndOneTwistFlipOrSwapIsNot) {
    // Slots a, b, c of each kind, different ones for every position.
    struct Slots {
        int CornerA, CornerB, CornerC, EdgeA, EdgeB;
    };
    const struct {
        const char* What;
        std::function<void(Colours&, const Slots&)> Change;
        Reachability Expected;
    } cases[] = {
        {"as turned", [](Colours&, const Slots&) {}, Yes},
        {"one corner twisted",
         [](Colours& c, const Slots& s) { TwistCorner(c, s.CornerA); },
         {true, false, true, true}},
        {"one corner twisted twice",
         [](Colours& c, const Slots& s) {
             // Two twists add up to 2, still no multiple of three, so a check that only looked for
             // odd sums would miss this one.
             TwistCorner(c, s.CornerA);
             TwistCorner(c, s.CornerA);
         },
         {true, false, true, true}},
        {"two corners twisted against each other",
         [](Colours& c, const Slots& s) {
             // One twist on A and two on B make three in all, which turns can produce.
             TwistCorner(c, s.CornerA);
             TwistCorner(c, s.CornerB);
             TwistCorner(c, s.CornerB);
         },
         Yes},
        {"one edge flipped",
         [](Colours& c, const Slots& s) { FlipEdge(c, s.EdgeA); },
         {true, true, false, true}},
        {"two edges flipped",
         [](Colours& c, const Slots& s) {
             FlipEdge(c, s.EdgeA);
             FlipEdge(c, s.EdgeB);
         },
         Yes},
        {"two corners swapped",
         [](Colours& c, const Slots& s) { SwapCubies(c, s.CornerA, s.CornerB); },
         {true, true, true, false}},
        {"two edges swapped",
         [](Colours& c, const Slots& s) { SwapCubies(c, s.EdgeA, s.EdgeB); },
         {true, true, true, false}},
        {"two corners and two edges swapped",
         [](Colours& c, const Slots& s) {
             // Each swap alone is odd; together the corner and edge parities agree again.
             SwapCubies(c, s.CornerA, s.CornerB);
             SwapCubies(c, s.EdgeA, s.EdgeB);
         },
         Yes},
        {"three corners cycled",
         [](Colours& c, const Slots& s) {
             // Two swaps sharing slot B make a cycle of three, an even permutation, so no edge has
             // to move.
             SwapCubies(c, s.CornerA, s.CornerB);
             SwapCubies(c, s.CornerB, s.CornerC);
         },
         Yes},
        {"twisted, flipped and swapped",
         [](Colours& c, const Slots& s) {
             // The three faults are independent: the swapped edges keep their flips, and the
             // twisted corner C is neither A nor B. Each of the last three flags must fall on its
             // own while the cubies stay complete.
             TwistCorner(c, s.CornerC);
             FlipEdge(c, s.EdgeB);
             SwapCubies(c, s.EdgeA, s.EdgeB);
         },
         {true, false, false, false}},
        {"a corner twice, another missing",
         [](Colours& c, const Slots& s) {
             for (int i = 0; i < 3; ++i)
                 c[CubieFaceletTable[s.CornerB][i]] = c[CubieFaceletTable[s.CornerA][i]];
         },
         {}},
        {"an edge twice, another missing",
         [](Colours& c, const Slots& s) {
             for (int i = 0; i < 2; ++i)
                 c[CubieFaceletTable[s.EdgeB][i]] = c[CubieFaceletTable[s.EdgeA][i]];
         },
         {}},
        {"an edge twice, flipped, another missing",
         [](Colours& c, const Slots& s) {
             // Copies the edge with its two colours reversed. It must still be recognised as the
             // same edge, not taken for the missing one.
             for (int i = 0; i < 2; ++i)
                 c[CubieFaceletTable[s.EdgeB][i]] = c[CubieFaceletTable[s.EdgeA][1 - i]];
         },
         {}},
        {"a corner twice, turned, another missing",
         [](Colours& c, const Slots& s) {
             const auto from = CornerOrder(s.CornerA), to = CornerOrder(s.CornerB);
             // Shifting by one in the shared corner order puts a twisted copy of A on slot B, so
             // duplicates must be found whatever their twist.
             for (int i = 0; i < 3; ++i) c[to[i]] = c[from[(i + 1) % 3]];
         },
         {}},
        {"a corner mirrored",
         [](Colours& c, const Slots& s) {
             // Exchanging two of three colours reverses their order round the corner. No twist
             // does that, so the result is not a cubie of the cube at all.
             std::swap(c[CubieFaceletTable[s.CornerA][1]], c[CubieFaceletTable[s.CornerA][2]]);
         },
         {}},
        {"an emptied edge",
         [](Colours& c, const Slots& s) {
             c[CubieFaceletTable[s.EdgeA][0]] = InteriorColour;
             c[CubieFaceletTable[s.EdgeA][1]] = InteriorColour;
         },
         {}},
        // Two opposite centres exchanged make the mirror image of a cube.
        {"the centres mirrored", [](Colours& c, const Slots&) { std::swap(c[4], c[49]); }, {}},
        {"two neighbouring centres exchanged",
         [](Colours& c, const Slots&) { std::swap(c[4], c[13]); },
         {}},
        {"a centre colour twice", [](Colours& c, const Slots&) { c[4] = c[13]; }, {}},
    };
    std::mt19937 random(2024);
    for (int position = 0; position < 60; ++position) {
        // The first three positions have 0, 1 and 2 turns, so the solved cube is certain to be
        // covered; the rest have up to 79.
        const int turns = position < 3 ? position : static_cast<int>(random() % 80);
        const Colours turned = Turned(random, turns);
        Slots s{};
        s.CornerA = static_cast<int>(random() % 8);
        // An offset of 1..7 round the eight corners can never land on CornerA again. EdgeB is
        // drawn in the same way, with 1..11 round twelve: EdgeA 19 and offset 1 give 8 + 12 % 12 =
        // 8.
        s.CornerB = (s.CornerA + 1 + static_cast<int>(random() % 7)) % 8;
        // Takes the corner after B, or the one after that if the first is A. With A = 0 and B = 7
        // the next would be 0, so C becomes 1.
        s.CornerC = (s.CornerB + 1) % 8 == s.CornerA ? (s.CornerB + 2) % 8 : (s.CornerB + 1) % 8;
        s.EdgeA = 8 + static_cast<int>(random() % 12);
        s.EdgeB = 8 + (s.EdgeA - 8 + 1 + static_cast<int>(random() % 11)) % 12;
        for (const auto& c : cases) {
            // A fresh copy for each case, so that changes do not add up from one case to the next.
            Colours colours = turned;
            c.Change(colours, s);
            EXPECT_EQ(CheckReachable(colours), c.Expected)
                << c.What << ", position " << position << " (" << turns << " turns)";
        }
    }
}

} // namespace
} // namespace tesseron
