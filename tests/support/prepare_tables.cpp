// The solver tables of a build folder, made once for all its tests. Each set is read from FOLDER
// when its file is newer than this program and reads back with its signature. Otherwise (no
// file, or a core that changed since: any change relinks this program) it is built afresh and
// written there, and then it must carry the signature its source gives: tables that do not
// cannot be cached, and this program fails saying what the signature now is. So this is the
// tables' signature test as well.
//
// Usage: prepare_tables FOLDER

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>

#include "solver/any_solve.h"
#include "solver/optimal_solve.h"

namespace {

using namespace tesseron;

// Whether the file was written after this program was linked.
bool NewerThanThisProgram(const std::string& file) {
    struct stat program, tables;
    return ::stat("/proc/self/exe", &program) == 0 && ::stat(file.c_str(), &tables) == 0 &&
           (tables.st_mtim.tv_sec > program.st_mtim.tv_sec ||
            (tables.st_mtim.tv_sec == program.st_mtim.tv_sec &&
             tables.st_mtim.tv_nsec > program.st_mtim.tv_nsec));
}

template <typename T, typename Load>
bool Prepare(const char* name, const std::string& file, const TableFileKind& kind, Load load) {
    if (!NewerThanThisProgram(file)) std::filesystem::remove(file);
    const LoadedTables<T> loaded = load(file);
    const char* how = loaded.Figures.Source == TableSource::ReadFromCache ? "read" : "built";
    std::printf("%s tables: %s in %.0f ms, %.1f MB\n", name, how, loaded.Figures.Ms,
                loaded.Figures.Bytes / 1e6);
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
    // Both at once: the tests that wait for them wait for the slower only.
    auto near = std::async(std::launch::async, [&] {
        return Prepare<NearOptimalTables>(
            "near-optimal", folder + "/" + NearOptimalTableFileName, NearOptimalTableKind(),
            [](const std::string& file) { return LoadNearOptimalTables(file); });
    });
    const bool optimal =
        Prepare<OptimalTables>("optimal", folder + "/" + OptimalTableFileName, OptimalTableKind(),
                               [](const std::string& file) { return LoadOptimalTables(file); });
    return near.get() && optimal ? 0 : 1;
}
