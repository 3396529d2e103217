// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random-state scrambles: a position drawn with equal chances among all the positions of a real
// cube (centres at home), and the turns that make it from the solved cube, as competition
// scramblers make them: the inverse of a near-optimal solution. Thread-safe: nothing here is
// shared but the tables, which are only read.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "model/facelet.h"
#include "solver/any_solve.h"
#include "solver/cubies.h"

namespace tesseron {

// A generator of our own (SplitMix64), so that a seed gives the same positions on every platform
// and with every standard library.
class StateRandom {
  public:
    explicit StateRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // 0..bound - 1 (bound at least 1), each equally likely: draws in the uneven top of the range
    // are drawn again.
    int Below(int bound);

  private:
    std::uint64_t state_;
};

// A position by its cubies, in the reading of model/reachable.h: per position (numbered as in
// model/facelet.h), the cubie there and how it is turned: for a corner the r (0..2) with which
// its first, third and second facelet show the cubie's colours from CubieColourTable's r-th on,
// for an edge 1 when its two facelets show them the other way round.
struct CubieState {
    CubiePlaces Places{};
    std::array<std::int8_t, CubieCount> Turns{};
    friend bool operator==(const CubieState&, const CubieState&) = default;
};

// One position of a real cube, every one equally likely: corner and edge permutations of equal
// parity, 3^7 twists and 2^11 flips (the last of each follows from the others). Draws, in this
// order, the corners' permutation and the edges' (Fisher-Yates from the last place down, two edges
// swapped when the parities differ), seven twists and eleven flips.
CubieState RandomCubieState(StateRandom& random);

// The colours of a position, centres at home: colour f on face f's centre.
ColourSnapshot ColoursOfCubieState(const CubieState& state);

// The move codes that turn the solved cube into exactly `position` (centres at home), made from a
// solution of it (SolveAnyPosition's codes, which solve it up to a rotation of the whole cube):
// the solution turned round, its middle-slice turns kept or made with the two outer turns that do
// the same up to a rotation, whichever ends shorter once the rotation that is left is made by
// turns too. Empty when the codes do not solve the position.
std::vector<int> ScrambleOfSolution(const ColourSnapshot& position,
                                    const std::vector<int>& solution);

// The near-optimal search's effort for a scramble: a count of nodes, never a time, so that a seed
// gives the same scramble on every run (some 100 ms).
constexpr std::uint64_t RandomStateNodeBudget = 250000;

struct RandomStateScramble {
    ColourSnapshot Position{}; // the position drawn
    std::vector<int> Codes;    // from the solved cube to Position; empty when stopped
    bool Stopped = false;
};

// The position of the seed and its scramble. Stops soon after *stop becomes true.
RandomStateScramble MakeRandomStateScramble(const NearOptimalTables& tables, std::uint64_t seed,
                                            const std::atomic<bool>* stop = nullptr);

} // namespace tesseron
