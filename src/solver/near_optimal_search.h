// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The near-optimal search itself (solver/any_solve.h), for its own files: phase one into the
// subgroup and phase two within it, over the starts it is given, the best solution kept within the
// budget.

#include <atomic>
#include <cstdint>
#include <vector>

#include "solver/any_solve.h"
#include "solver/near_optimal_tables.h"

namespace tesseron::near_optimal {

// One of the six starts: the position seen along one axis, or its inverse.
struct Variant {
    Colours Frame{}; // colours in the frame: the centres at home
    int Axis = 0;
    bool Inverse = false;
    int Twist = 0, Flip = 0, Slice = 0; // the shared phase-one table's coordinates
    int Phase1 = 0;                     // and their exact distance
    CubiePlaces Places{};
};

struct TwoPhaseResult {
    std::vector<int> Moves;         // frame moves of the best solution, for Start
    const Variant* Start = nullptr; // null when none was found
    std::uint64_t Nodes = 0;
    bool Stopped = false; // *stop ended it
    double FirstMs = 0;   // to the first solution
};

// Searches the starts, shortest phase one first, improving on the best until the budget is spent
// or *stop is set.
TwoPhaseResult SearchTwoPhase(const NearOptimalTables& tables, const std::vector<Variant>& starts,
                              const AnySolveOptions& options, const std::atomic<bool>* stop,
                              const SolveProgress* progress);

} // namespace tesseron::near_optimal
