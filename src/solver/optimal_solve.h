// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A provably shortest solution in the program's own metric (each of the 18 slice quarter turns
// costs one): iterative deepening A* over the 18 frame moves of solver/frame_moves.h.
//
// It is pruned by two distance tables reduced by the 16 symmetries that keep the y axis (the
// eight rotations that keep it and their mirror images): the orientations with the middle-layer
// edges' places (twist x flip x slice), read along each of the three axes, and the corners
// (permutation x twist). The first is the near-optimal search's phase-one table
// (solver/phase_one_table.h), exact, so a node carries its three distances and a child's are
// decoded from them. The frame moves are one set under all 48 symmetries of the cube
// (solver/cube_symmetry.h), so a symmetric position is as far from solved as the one it mirrors.

#include <atomic>
#include <memory>
#include <string>

#include "model/facelet.h"
#include "solver/cube_symmetry.h"
#include "solver/frame_moves.h"
#include "solver/phase_one_table.h"
#include "solver/solve_result.h"
#include "solver/table_file.h"

namespace tesseron {

// The optimal search's tables (the shared phase-one table and 4.8 MB of its own): made once
// (LoadOptimalTables), then only read, so one set serves every search on any thread.
struct OptimalTables;

// Each deeper bound is told through Improved before it is searched; *stop ends the search soon
// after with Stopped.
SolveResult SolveOptimally(const OptimalTables& tables, const ColourSnapshot& start,
                           const std::atomic<bool>* stop = nullptr,
                           const SolveProgress* progress = nullptr);

// As LoadNearOptimalTables (solver/any_solve.h): read from the cache file, or built (some
// seconds) and written there; with the given phase-one table, or else the one beside the file
// (PhaseOneTableBeside), read or built the same way. The figures count the phase-one table only
// when it was not given.
LoadedTables<OptimalTables> LoadOptimalTables(const std::string& cacheFile,
                                              TableLoad mode = TableLoad::ReadOrBuild,
                                              const std::atomic<bool>* abandon = nullptr,
                                              std::shared_ptr<const PhaseOneTable> phaseOne = {});
// The phase-one table they read, for another set to share.
const std::shared_ptr<const PhaseOneTable>& PhaseOneOf(const OptimalTables& tables);
// Their name beside the near-optimal search's tables.
constexpr const char* OptimalTableFileName = "optimal-tables.bin";

// For the tables' signature test: what their file must be, and the checksum of a set of tables.
TableFileKind OptimalTableKind();
std::uint64_t TableChecksum(const OptimalTables& tables);

// --- The bound, for tests (the symmetries are solver/cube_symmetry.h's) ---

int OptimalLowerBound(const OptimalTables& tables, const ColourSnapshot& start);

} // namespace tesseron
