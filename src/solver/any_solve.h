// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Solving any position in the program's own metric: each of the 18 slice quarter turns costs
// one, middle slices included. Thread-safe: works only on its own copy, like FindSolution, and on
// the helper threads it is given.
//
// The search runs on the cube up to rotation with the 18 frame moves of solver/frame_moves.h,
// each costing one; its answer turns back into move codes by following the rotation the middle
// slices leave behind.
//
// The near-optimal search is two-phase: first into the subgroup where the corners and edges are
// oriented and the four middle-layer edges of one axis are in their layer (reached by that
// axis's turns and pairs and the half turns of the others), then within it. It tries the three
// axes and the inverse position and keeps the best answer found within the time budget.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/facelet.h"
#include "solver/cube_symmetry.h"
#include "solver/facelet_permutation.h"
#include "solver/frame_moves.h"
#include "solver/phase_one_table.h"
#include "solver/solve_result.h"
#include "solver/table_file.h"

namespace tesseron {

// Threads the near-optimal search may spread over, which the solver engine owns
// (solver/solver_engine.h): RunEach calls work(i) once on each of up to Width() threads at once,
// the calling thread's being work(0), and returns once every call has. The work must come out
// right on any number of them, the caller's alone included.
class SearchHelpers {
  public:
    virtual int Width() const = 0;
    virtual void RunEach(const std::function<void(int)>& work) = 0;

  protected:
    ~SearchHelpers() = default;
};

struct AnySolveOptions {
    // After the first solution the search goes on improving it until this much time has passed
    // since it began; 0 returns the first solution.
    int BudgetMs = 100;
    // Above 0: the search ends once it has a solution and has entered this many nodes, instead
    // of after BudgetMs, so that a position gets the same answer on every run (a stop aside).
    std::uint64_t NodeBudget = 0;
    // Null, or one wide: the search runs on the calling thread alone, as it always did. Wider:
    // the starts, phase-one depths and first moves are shared out among the threads, which keep
    // one best length between them.
    SearchHelpers* Helpers = nullptr;
};

// The near-optimal search's tables: made once (LoadNearOptimalTables), then only read, so one
// set serves every search on any thread.
struct NearOptimalTables;

// Stops soon after *stop becomes true: with the best solution so far, or Stopped when none.
SolveResult SolveAnyPosition(const NearOptimalTables& tables, const ColourSnapshot& start,
                             const AnySolveOptions& options = {},
                             const std::atomic<bool>* stop = nullptr,
                             const SolveProgress* progress = nullptr);

// Reads the tables from the cache file (none when empty) or, with ReadOrBuild, builds them (a few
// seconds) and writes them there for the next time. A build polls *abandon and gives up, with no
// tables, soon after it is set.
// Phase one's table is the shared one (solver/phase_one_table.h): the one given, or else the one
// beside the file (PhaseOneTableBeside), read or built the same way; the figures count it only
// when it was not given.
LoadedTables<NearOptimalTables>
LoadNearOptimalTables(const std::string& cacheFile, TableLoad mode = TableLoad::ReadOrBuild,
                      const std::atomic<bool>* abandon = nullptr,
                      std::shared_ptr<const PhaseOneTable> phaseOne = {});
// The phase-one table they read, for another set to share.
const std::shared_ptr<const PhaseOneTable>& PhaseOneOf(const NearOptimalTables& tables);
// Their name in the user's cache folder.
constexpr const char* NearOptimalTableFileName = "any-solve-tables.bin";

// For the tables' signature test: what their file must be, and the checksum of a set of tables.
TableFileKind NearOptimalTableKind();
std::uint64_t TableChecksum(const NearOptimalTables& tables);

// The frame (solver/frame_moves.h) and the symmetries that keep the y axis
// (solver/cube_symmetry.h), on which the near-optimal tables are reduced, come with this header.

// The near-optimal search's distances on frame colours (centres at home, colour f on face f): the
// first phase's exact one, and the second's lower bound for a position in the subgroup (-1
// outside it).
int PhaseOneBound(const NearOptimalTables& tables, const ColourSnapshot& frame);
int PhaseTwoBound(const NearOptimalTables& tables, const ColourSnapshot& frame);

} // namespace tesseron
