// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/solver_tables.h"

#ifndef TESSERON_TEST_TABLES
#error "TESSERON_TEST_TABLES must name the folder of the fixture's solver tables"
#endif

namespace tesseron::test {

std::string NearTableFile() {
    // The macro must be a string literal, since the compiler joins it to "/" here before the file
    // name is appended.
    return std::string(TESSERON_TEST_TABLES "/") + NearOptimalTableFileName;
}

const std::shared_ptr<const NearOptimalTables>& SharedNearTables() {
    // Loaded on the first call only; later callers share this one pointer, which keeps the tables
    // alive for the references NearTables hands out.
    static const std::shared_ptr<const NearOptimalTables> tables =
        LoadNearOptimalTables(NearTableFile()).Tables;
    return tables;
}

const NearOptimalTables& NearTables() { return *SharedNearTables(); }

// On the near-optimal tables' phase-one table, as the program's searches share it.
const OptimalTables& OptimalTablesOfTests() {
    // Calling NearTables in this initialiser loads the near-optimal tables first.
    static const std::shared_ptr<const OptimalTables> tables =
        LoadOptimalTables(std::string(TESSERON_TEST_TABLES "/") + OptimalTableFileName,
                          TableLoad::ReadOrBuild, nullptr, PhaseOneOf(NearTables()))
            .Tables;
    return *tables;
}

} // namespace tesseron::test
