// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli solve: the program's solution search on a given position. Plain C++ without Qt:
// it needs no display and starts no QGuiApplication.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "model/facelet.h"
#include "model/moves.h"
#include "model/notation.h"
#include "solver/any_solve.h"
#include "solver/optimal_solve.h"
#include "solver/search.h"
#include "solver/solver_engine.h"

namespace tesseron::cli {

// Solves one position, by a short search or by the table solvers, and prints the turns on stdout.
// RunSolve reads the options, builds the cube from the start position and the moves, and passes
// its colours to FindSolution or, with --any, to RunSolveAny. RunSolveAny loads the tables first,
// then times either the optimal search or the near-optimal one on an engine's thread pool. Both
// paths end alike: nothing for a solved cube, the move list when one is found, otherwise a fixed
// message and a failure status. Figures for --stats go to stderr.
const char* const SolveUsage =
    "Usage: tesseron-cli solve [--from COLOURS] [--moves CODES] "
    "[--any [--budget MS] [--threads N] | --any --optimal] [--stats] [--format codes|notation]\n"
    "\n"
    "Finds the shortest sequence of up to six turns that solves the cube (the solved cube, or\n"
    "COLOURS, after CODES) and prints its move codes separated by commas; of several, the first\n"
    "when sequences are counted with the first move as the slowest digit. Prints nothing for a\n"
    "solved cube, and \"Solution can not be found!\" with exit status 1 when no sequence of up\n"
    "to six turns solves it.\n"
    "\n"
    "With --any it solves any position at once: a near-optimal sequence, counting each of the\n"
    "18 slice turns as one, improved for MS milliseconds (100 unless given) on N threads (all\n"
    "the cores unless given). Colours no real cube can show give \"Solution can not be found!\"\n"
    "with exit status 1. With --optimal as well it finds a shortest sequence in that count\n"
    "instead, which can take long beyond some 14 turns.\n"
    "\n"
    "The tables behind --any are kept between runs in the user's cache folder\n"
    "($XDG_CACHE_HOME/tesseron, else ~/.cache/tesseron), so that only the first run builds them.\n"
    "\n"
    "  --from COLOURS  start position: 54 colour indices 0..5 separated by commas, or a\n"
    "                  facelet string of 54 letters U R F D L B\n"
    "  --moves CODES   move codes 0..17 applied at once, separated by commas, or notation\n"
    "                  such as \"R U R' U'\"\n"
    "  --format FORM   how to print the solution: codes (the default) or notation\n"
    "  --any           solve any position, near-optimal\n"
    "  --budget MS     with --any: milliseconds to improve the first solution (0..60000)\n"
    "  --threads N     with --any: threads to search on (0..256); 0, the default, takes all\n"
    "                  the cores, and 1 searches on one thread alone\n"
    "  --optimal       with --any: a provably shortest solution\n"
    "  --stats         report the candidates tested and the search time on stderr; with --any\n"
    "                  the length, the time, the nodes and the threads\n"
    "  --help          show this text\n";

namespace {

// Used for both the check and its error message; the usage text spells the number out, so the two
// have to change together.
constexpr int MaxBudgetMs = 60000;

// A decimal count within 0..max that is the whole of the text.
std::optional<int> CountUpTo(const std::string& text, int max) {
    // from_chars leaves n untouched when it finds no number. A minus sign does parse into an int,
    // so "-5" is refused by n < 0, while "12ms" is refused because end stops at the m.
    int n = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > max)
        return std::nullopt;
    return n;
}

// BudgetMs and Threads are optional so that a value given can be told from a default: --budget 0
// still counts as given when the combinations are checked, and the defaults are filled in only in
// RunSolveAny.
struct SolveOptions {
    std::optional<ColourLine> From;
    std::vector<int> Moves;
    bool Stats = false;
    bool Any = false;
    std::optional<int> BudgetMs;
    std::optional<int> Threads;
    bool Optimal = false;
    OutputFormat Format = OutputFormat::Codes;
};

// Returns 0 and fills the options, or the exit status of a usage error (already reported);
// -1 asks for the help text.
int ParseOptions(const std::vector<std::string>& args, SolveOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        // This reference keeps naming the option itself even after OptionValue has moved i on to
        // the value, because it was bound before the move.
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return -1;
        if (a == "--stats") {
            o.Stats = true;
            continue;
        }
        if (a == "--any") {
            o.Any = true;
            continue;
        }
        if (a == "--optimal") {
            o.Optimal = true;
            continue;
        }
        bool missing = false;
        if (const auto from = OptionValue(args, i, "--from", missing)) {
            if (missing) return UsageError("solve: --from needs a colour line");
            std::string error;
            // A second --from replaces the first, unlike --moves, which adds up.
            o.From = ReadPosition(*from, error);
            if (!o.From) return UsageError("solve: " + error);
        } else if (const auto moves = OptionValue(args, i, "--moves", missing)) {
            if (missing) return UsageError("solve: --moves needs move codes");
            std::string error;
            const auto codes = ReadMoves(*moves, error);
            if (!codes) return UsageError("solve: " + error);
            // Repeated --moves are joined in the order given: --moves 0 --moves 3 applies 0, then
            // 3.
            o.Moves.insert(o.Moves.end(), codes->begin(), codes->end());
        } else if (const auto form = OptionValue(args, i, "--format", missing)) {
            if (missing) return UsageError("solve: --format needs codes or notation");
            const auto f = ParseFormat(*form);
            // An empty optional differs from both values, so this one test refuses unknown words
            // as well as colours and facelets, which ParseFormat accepts. Past it, f is sure to
            // hold a value.
            if (f != OutputFormat::Codes && f != OutputFormat::Notation)
                return UsageError("solve: --format takes codes or notation, not '" + *form + "'");
            o.Format = *f;
        } else if (const auto budget = OptionValue(args, i, "--budget", missing)) {
            if (missing) return UsageError("solve: --budget needs milliseconds");
            const auto ms = CountUpTo(*budget, MaxBudgetMs);
            if (!ms)
                return UsageError("solve: --budget takes milliseconds 0.." +
                                  std::to_string(MaxBudgetMs) + ", not '" + *budget + "'");
            o.BudgetMs = *ms;
        } else if (const auto threads = OptionValue(args, i, "--threads", missing)) {
            if (missing) return UsageError("solve: --threads needs a thread count");
            const auto n = CountUpTo(*threads, MaxSolverThreads);
            if (!n)
                return UsageError("solve: --threads takes a count 0.." +
                                  std::to_string(MaxSolverThreads) + ", not '" + *threads + "'");
            o.Threads = *n;
        } else if (a.size() > 1 && a[0] == '-') {
            return UsageError("solve: unknown option '" + a + "'");
        } else {
            return UsageError("solve: unexpected argument '" + a + "'");
        }
    }
    // Combinations are checked only after the loop, so the order on the command line does not
    // matter: --budget 50 --any is as good as --any --budget 50. The first rule broken is the one
    // reported.
    if (o.BudgetMs && !o.Any) return UsageError("solve: --budget goes with --any");
    if (o.Optimal && !o.Any) return UsageError("solve: --optimal goes with --any");
    if (o.Optimal && o.BudgetMs) return UsageError("solve: --optimal takes no --budget");
    if (o.Threads && !o.Any) return UsageError("solve: --threads goes with --any");
    if (o.Optimal && o.Threads) return UsageError("solve: --optimal takes no --threads");
    return 0;
}

// Loads the tables for the chosen solver, runs that solver under the timer, prints the figures if
// asked, and turns the outcome into output and an exit status. The result and the table figures
// are declared outside the two branches because the loaded tables last only as long as their own
// branch.
int RunSolveAny(const ColourSnapshot& colours, const SolveOptions& options) {
    const std::string folder = CacheFolder();
    // An empty folder gives an empty path rather than a file name in the root folder.
    const auto cacheFile = [&](const char* name) {
        return folder.empty() ? folder : folder + "/" + name;
    };
    // The tables are made apart, so that --stats can tell their cost from the search's; each
    // search makes only its own.
    TableFigures tables;
    SolveResult result;
    int threads = 1;
    std::chrono::duration<double, std::milli> took{};
    // Runs the search it is given, passes its result through, and leaves the elapsed time in took.
    // Tables are loaded outside these calls, so took covers the search alone.
    const auto timed = [&took](auto solve) {
        const auto started = std::chrono::steady_clock::now();
        SolveResult r = solve();
        took = std::chrono::steady_clock::now() - started;
        return r;
    };
    if (options.Optimal) {
        const LoadedTables<OptimalTables> loaded =
            LoadOptimalTables(cacheFile(OptimalTableFileName));
        // The figures are copied out here because loaded ends with this block, while --stats
        // prints them after it.
        tables = loaded.Figures;
        result = timed([&] { return SolveOptimally(*loaded.Tables, colours); });
    } else {
        const LoadedTables<NearOptimalTables> loaded =
            LoadNearOptimalTables(cacheFile(NearOptimalTableFileName));
        tables = loaded.Figures;
        // The threads are the engine's, as the program's own searches' are.
        SolverEngine engine;
        // Absent and 0 mean the same to the engine, which is why the default is written as 0 here
        // and not as a core count.
        engine.SetThreads(options.Threads.value_or(0));
        AnySolveOptions any;
        // The usage text promises these 100 milliseconds. An explicit --budget 0 is a value of its
        // own and is not replaced by the default.
        any.BudgetMs = options.BudgetMs.value_or(100);
        // The options hold only a pointer to the pool, so the engine has to outlive the search; it
        // does, as both live to the end of this block.
        any.Helpers = &engine.Pool();
        // The count for --stats comes from the pool, since the option may be absent or 0. The
        // optimal branch leaves threads at 1.
        threads = engine.Pool().Threads();
        result = timed([&] { return SolveAnyPosition(*loaded.Tables, colours, any); });
    }
    // The figures go to stderr so that stdout carries nothing but the answer for a script to read.
    // They come before the switch, so they also appear for a solved or unsolvable cube. Megabytes
    // are decimal: 25000000 bytes print as 25.0 MB.
    if (options.Stats)
        std::fprintf(stderr,
                     "tesseron-cli: length %zu, %.3f ms (first solution %.3f ms), %llu nodes on "
                     "%d thread%s; tables %.1f MB %s in %.0f ms\n",
                     result.Moves.size(), took.count(), result.FirstSolutionMs,
                     static_cast<unsigned long long>(result.Nodes), threads,
                     threads == 1 ? "" : "s", static_cast<double>(tables.Bytes) / 1e6,
                     tables.Source == TableSource::ReadFromCache ? "read" : "built", tables.Ms);
    switch (result.Outcome) {
    case SolveOutcome::AlreadySolved: return 0;
    case SolveOutcome::Found:
        std::printf("%s\n", FormatMoveList(result.Moves, options.Format).c_str());
        return 0;
    case SolveOutcome::NotSolvable:
    case SolveOutcome::Stopped: break; // nothing here asks the search to stop
    }
    // This goes to stdout like a solution would, so a script has to look at the exit status to
    // tell the two apart.
    std::printf("Solution can not be found!\n");
    return ExitFailure;
}

} // namespace

// Sets the cube up in a fixed order, whatever the order of the options: solved, then recoloured by
// --from, then turned by --moves. Without --any it uses the search for up to six turns, which
// loads no tables here.
int RunSolve(const std::vector<std::string>& args) {
    SolveOptions options;
    const int parsed = ParseOptions(args, options);
    if (parsed == -1) {
        std::fputs(SolveUsage, stdout);
        return 0;
    }
    if (parsed != 0) return parsed;

    FaceletArray cube;
    BuildSolved(cube);
    if (options.From) SetColours(cube, *options.From);
    // The moves have to follow SetColours, which would otherwise paint over the position they
    // made.
    for (int code : options.Moves) ApplyMove(cube, code);

    if (options.Any) return RunSolveAny(ColoursOf(cube), options);

    // A steady clock is used because a change of the system time during the search cannot bend the
    // figure.
    const auto started = std::chrono::steady_clock::now();
    const SearchResult result = FindSolution(ColoursOf(cube));
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - started;
    if (options.Stats)
        std::fprintf(stderr, "tesseron-cli: %llu candidates tested in %.3f ms\n",
                     static_cast<unsigned long long>(result.CandidatesTested), took.count());

    switch (result.Outcome) {
    // Nothing is printed for a solved cube; status 0 with empty output is the answer.
    case SearchOutcome::AlreadySolved: return 0;
    case SearchOutcome::Found:
        std::printf("%s\n", FormatMoveList(result.Moves, options.Format).c_str());
        return 0;
    case SearchOutcome::NotFound:
    case SearchOutcome::Stopped: break; // nothing here asks the search to stop
    }
    std::printf("Solution can not be found!\n");
    return ExitFailure;
}

} // namespace tesseron::cli
