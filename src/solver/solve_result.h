// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both searches for any position give (the near-optimal one of solver/any_solve.h and the
// optimal one of solver/optimal_solve.h): how a search ended, its moves, and what it tells while
// it runs.

#include <cstdint>
#include <functional>
#include <vector>

namespace tesseron {

enum class SolveOutcome {
    AlreadySolved,
    Found,
    Stopped,     // stopped before any solution was found
    NotSolvable, // colours no turning of a real cube can give (or make solved)
};

struct SolveResult {
    SolveOutcome Outcome = SolveOutcome::NotSolvable;
    std::vector<int> Moves; // move codes 0..17, first move first, when Found
    std::uint64_t Nodes = 0;
    double FirstSolutionMs = 0; // time to the first (for SolveOptimally the only) solution,
                                // tables ready
};

struct SolveProgress {
    // The near-optimal search: each time a shorter solution is found, its length. The optimal
    // one: each deeper bound, before it is searched.
    std::function<void(int length)> Improved;
};

} // namespace tesseron
