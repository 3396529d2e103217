// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solver tables that the fixture solver.tables made for this build folder, read once per
// test program; built (and written there) only when the fixture has not run.

#include <memory>
#include <string>

#include "solver/any_solve.h"
#include "solver/optimal_solve.h"

namespace tesseron::test {

const std::shared_ptr<const NearOptimalTables>& SharedNearTables();
const NearOptimalTables& NearTables();
const OptimalTables& OptimalTablesOfTests();

// Where the fixture keeps them, for the program's own engine.
std::string NearTableFile();

} // namespace tesseron::test
