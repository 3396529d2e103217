// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solution search: the shortest move sequence, up to six turns, that solves a copy of the
// colours, and of those the first in counting order. It never touches the live cube, so it may
// run on any thread.
//
// Counting order: a sequence d[0], ..., d[L - 1] of move codes 0..17 is a number in base 18 with
// d[0] the slowest digit; all 18^L sequences of one length run from 0, ..., 0 upwards.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/facelet.h"

namespace tesseron {

constexpr int MaxSolutionLength = 6;

enum class SearchOutcome { AlreadySolved, Found, NotFound, Stopped };

struct SearchResult {
    SearchOutcome Outcome = SearchOutcome::NotFound;
    std::vector<int> Moves;             // the solution, first move first, when Found
    std::uint64_t CandidatesTested = 0; // sequences tested (or looked up), for --stats
};

// What a search tells while it runs, on the thread that runs it; either may be empty.
struct SearchProgress {
    // 1..6, before the sequences of that length.
    std::function<void(int length)> LengthStarted;
    // 0..17, the first move of the candidates now tried.
    std::function<void(int firstMove)> FirstMove;
};

// The program's search. Thread-safe: works only on its own copy; checks *stop often (at least
// every few thousand candidates) and then returns Stopped with no moves.
//
// Both searches give the same result for every start: AlreadySolved when IsSolved(start);
// otherwise Found with the first sequence in counting order among the shortest (1..6 moves)
// after which IsSolved holds; NotFound when no sequence of up to six moves has it.
SearchResult FindSolution(const ColourSnapshot& start, const std::atomic<bool>* stop = nullptr,
                          const SearchProgress* progress = nullptr);

// The plain reference: depth-first in counting order, turning the 54 colours move by move,
// pruned only by the three rules below. For tests and the benchmark.
//
// A shortest solution never has a move next to its own inverse, nor three equal moves in a row
// (either shortens it), and the first one in counting order never has two adjacent moves about
// the same axis with the second on a lower slice (they commute, and swapped they come earlier).
SearchResult FindSolutionByReference(const ColourSnapshot& start,
                                     const std::atomic<bool>* stop = nullptr,
                                     const SearchProgress* progress = nullptr);

} // namespace tesseron
