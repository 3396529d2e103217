// SPDX-License-Identifier: GPL-3.0-or-later
// The solver tables of a build folder, made once for all its tests: each set is read from FOLDER
// when it reads back there with its signature, else built and written there. Fails, saying what
// the signature now is, when freshly built tables do not carry the signature their source gives
// (they could not be cached, and every test would build them again).
//
// Usage: prepare_tables FOLDER

#include <cinttypes>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

#include "solver/any_solve.h"
#include "solver/optimal_solve.h"
#include "solver/phase_one_table.h"

namespace {

using namespace tesseron;

template <typename T, typename Load>
bool Prepare(const char* name, const std::string& file, const TableFileKind& kind, Load load) {
    const LoadedTables<T> loaded = load(file);
    const char* how = loaded.Figures.Source == TableSource::ReadFromCache ? "read" : "built";
    std::printf("%s tables: %s in %.0f ms, %.1f MB\n", name, how, loaded.Figures.Ms,
                static_cast<double>(loaded.Figures.Bytes) / 1e6);
    if (loaded.Figures.Source != TableSource::Built) return true;
    const std::uint64_t checksum = TableChecksum(*loaded.Tables);
    if (checksum != kind.Signature)
        std::fprintf(stderr,
                     "prepare_tables: the %s tables as built now have the signature 0x%016" PRIx64
                     ", their source gives 0x%016" PRIx64 ": renew it beside their version\n",
                     name, checksum, kind.Signature);
    else
        std::fprintf(stderr, "prepare_tables: the %s tables could not be written to %s\n", name,
                     file.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prepare_tables FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The shared phase-one table first, then both sets on it at once: the tests that wait for
    // them wait for the slower only.
    std::shared_ptr<const PhaseOneTable> phaseOne;
    const bool shared = Prepare<PhaseOneTable>("phase-one", folder + "/" + PhaseOneTableFileName,
                                               PhaseOneTableKind(), [&](const std::string& file) {
                                                   LoadedTables<PhaseOneTable> loaded =
                                                       LoadPhaseOneTable(file);
                                                   phaseOne = loaded.Tables;
                                                   return loaded;
                                               });
    auto near = std::async(std::launch::async, [&] {
        return Prepare<NearOptimalTables>("near-optimal", folder + "/" + NearOptimalTableFileName,
                                          NearOptimalTableKind(), [&](const std::string& file) {
                                              return LoadNearOptimalTables(
                                                  file, TableLoad::ReadOrBuild, nullptr, phaseOne);
                                          });
    });
    const bool optimal = Prepare<OptimalTables>(
        "optimal", folder + "/" + OptimalTableFileName, OptimalTableKind(),
        [&](const std::string& file) {
            return LoadOptimalTables(file, TableLoad::ReadOrBuild, nullptr, phaseOne);
        });
    return near.get() && optimal && shared ? 0 : 1;
}
