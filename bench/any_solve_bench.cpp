// SPDX-License-Identifier: GPL-3.0-or-later
// Solving any position on uniformly random positions (solver/random_state.h, from a fixed seed)
// and, beside them, on the program's own 40-turn scrambles: time to the first solution, the
// length within a budget per position, their distributions, the thread count and the load, and
// the tables' size and build time. Every solution is checked with ApplyMove and IsSolved before
// it counts.
//
// Usage: bench_any_solve [--threads N] [POSITIONS [BUDGET_MS]]
//                                 (all the cores, 1000 and 10 unless given; 1: one thread alone)
//        bench_any_solve --optimal [--cache FILE] [POSITIONS [TURNS...]]
//                                 (20; 10, 12, 14 and 16 unless given)
//
// The optimal mode solves positions of so many random turns optimally, each stopped after a
// minute (counted apart). With --cache its tables are read from FILE, or built and written there.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/random.h"
#include "solver/any_solve.h"
#include "solver/facelet_permutation.h"
#include "solver/optimal_solve.h"
#include "solver/phase_one_table.h"
#include "solver/random_state.h"
#include "solver/solver_engine.h"

namespace {

using namespace tesseron;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Resident memory of this process in MB, from the kernel's own account.
double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

int RunOptimal(int argc, char** argv) {
    int first = 2;
    std::string cacheFile;
    if (argc > 3 && std::string(argv[2]) == "--cache") {
        cacheFile = argv[3];
        first = 4;
    }
    const int count = argc > first ? std::atoi(argv[first]) : 20;
    std::vector<int> turnCounts;
    for (int i = first + 1; i < argc; ++i) turnCounts.push_back(std::atoi(argv[i]));
    if (turnCounts.empty()) turnCounts = {10, 12, 14, 16};
    const double before = ResidentMb();
    const LoadedTables<NearOptimalTables> near = LoadNearOptimalTables("");
    const TableFigures& tables = near.Figures;
    const double twoPhase = ResidentMb();
    // On the near-optimal tables' phase-one table, as the program's searches share it.
    const LoadedTables<OptimalTables> loaded =
        LoadOptimalTables(cacheFile, TableLoad::ReadOrBuild, nullptr, PhaseOneOf(*near.Tables));
    const OptimalTables& optimalTables = *loaded.Tables;
    const TableFigures& optimal = loaded.Figures;
    std::printf(
        "tables: two-phase with the phase-one table %.0f ms, %.1f MB more resident; optimal's "
        "own %.0f ms (%s), %.1f MB counted, %.1f MB more resident; both %.1f MB resident\n",
        tables.Ms, twoPhase - before, optimal.Ms,
        optimal.Source == TableSource::ReadFromCache ? "read from the cache" : "built",
        static_cast<double>(optimal.Bytes) / 1e6, ResidentMb() - twoPhase, ResidentMb() - before);
    // How far the bound falls short: its mean over positions from the program's scrambles.
    SeedRandom(20261222);
    double boundSum = 0;
    for (int n = 0; n < 1000; ++n) {
        FaceletArray cube;
        BuildSolved(cube);
        for (int i = 0; i < ScrambleTurns; ++i) ApplyMove(cube, NextScrambleMove());
        boundSum += OptimalLowerBound(optimalTables, ColoursOf(cube));
    }
    std::printf("lower bound on 1000 scrambled positions: mean %.2f\n", boundSum / 1000);
    SeedRandom(20261222);
    int failures = 0;
    for (int turns : turnCounts) {
        std::vector<double> times, nodes;
        std::map<int, int> histogram;
        int stopped = 0;
        for (int n = 0; n < count; ++n) {
            FaceletArray cube;
            BuildSolved(cube);
            for (int i = 0; i < turns; ++i) ApplyMove(cube, Rand() % MoveCodeCount);
            const ColourSnapshot start = ColoursOf(cube);
            std::atomic<bool> stop{false};
            std::thread watchdog([&stop] {
                for (int i = 0; i < 600 && !stop.load(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                stop.store(true);
            });
            const auto started = Clock::now();
            const SolveResult result = SolveOptimally(optimalTables, start, &stop);
            times.push_back(MsSince(started));
            nodes.push_back(static_cast<double>(result.Nodes));
            stop.store(true);
            watchdog.join();
            if (result.Outcome == SolveOutcome::Stopped) {
                ++stopped;
                continue;
            }
            if (result.Outcome != SolveOutcome::Found || !CodesSolve(start, result.Moves)) {
                ++failures;
                continue;
            }
            ++histogram[static_cast<int>(result.Moves.size())];
        }
        std::printf(
            "%d turns: median %.1f ms, 90%% %.1f ms, max %.1f ms, %d stopped after a minute; "
            "nodes median %.0f, max %.0f; lengths:",
            turns, Percentile(times, 0.5), Percentile(times, 0.9), Percentile(times, 1), stopped,
            Percentile(nodes, 0.5), Percentile(nodes, 1));
        for (const auto& [length, n] : histogram) std::printf(" %d:%d", length, n);
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("resident now: %.1f MB\n", ResidentMb());
    return failures == 0 ? 0 : 1;
}

// The load average over the last minute, from the kernel.
double LoadAverage() {
    std::ifstream loadavg("/proc/loadavg");
    double load = 0;
    loadavg >> load;
    return load;
}

double Mean(const std::vector<int>& v) {
    double sum = 0;
    for (int x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

void PrintHistogram(const char* title, const std::vector<int>& lengths) {
    std::map<int, int> histogram;
    for (int l : lengths) ++histogram[l];
    std::printf("  %s:", title);
    for (const auto& [length, n] : histogram) std::printf(" %d:%d", length, n);
    std::printf("\n");
}

// The first solution and the one within the budget of each position, with their distributions.
// Returns the positions not solved.
int RunSet(const char* name, const NearOptimalTables& t, const std::vector<ColourSnapshot>& starts,
           int budget, SolverPool& pool) {
    std::vector<double> firstMs, budgetMs;
    std::vector<int> firstLengths, lengths;
    int failures = 0;
    const double loadBefore = LoadAverage();
    for (const ColourSnapshot& start : starts) {
        AnySolveOptions options;
        options.BudgetMs = 0;
        options.Helpers = &pool;
        auto started = Clock::now();
        const SolveResult first = SolveAnyPosition(t, start, options);
        firstMs.push_back(MsSince(started));
        options.BudgetMs = budget;
        started = Clock::now();
        const SolveResult best = SolveAnyPosition(t, start, options);
        budgetMs.push_back(MsSince(started));
        if (first.Outcome != SolveOutcome::Found || best.Outcome != SolveOutcome::Found ||
            !CodesSolve(start, first.Moves) || !CodesSolve(start, best.Moves)) {
            ++failures;
            continue;
        }
        firstLengths.push_back(static_cast<int>(first.Moves.size()));
        lengths.push_back(static_cast<int>(best.Moves.size()));
    }
    std::printf("%s: %zu positions, %d not solved; %d threads, load %.1f before, %.1f after\n",
                name, starts.size(), failures, pool.Threads(), loadBefore, LoadAverage());
    std::printf(
        "  first solution: median %.2f ms, 90%% %.2f ms, 99%% %.2f ms, max %.2f ms; "
        "mean length %.2f\n",
        Percentile(firstMs, 0.5), Percentile(firstMs, 0.9), Percentile(firstMs, 0.99),
        Percentile(firstMs, 1), Mean(firstLengths));
    std::printf("  budget %d ms: median %.2f ms, 99%% %.2f ms, max %.2f ms; mean length %.2f\n",
                budget, Percentile(budgetMs, 0.5), Percentile(budgetMs, 0.99),
                Percentile(budgetMs, 1), Mean(lengths));
    PrintHistogram("first lengths", firstLengths);
    PrintHistogram("lengths within the budget", lengths);
    std::fflush(stdout);
    return failures;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--optimal") return RunOptimal(argc, argv);
    int first = 1;
    // The engine's pool, as the program's own searches use it.
    SolverEngine engine;
    if (argc > 2 && std::string(argv[1]) == "--threads") {
        engine.SetThreads(std::atoi(argv[2]));
        first = 3;
    }
    const int count = argc > first ? std::atoi(argv[first]) : 1000;
    const int budget = argc > first + 1 ? std::atoi(argv[first + 1]) : 10;
    const double before = ResidentMb();
    // Built apart, so that the first build of each is told.
    const LoadedTables<PhaseOneTable> phaseOne = LoadPhaseOneTable("");
    const LoadedTables<NearOptimalTables> loaded =
        LoadNearOptimalTables("", TableLoad::ReadOrBuild, nullptr, phaseOne.Tables);
    const NearOptimalTables& t = *loaded.Tables;
    std::printf(
        "tables: %.1f MB counted, %.1f MB more resident, built in %.0f ms (the phase-one "
        "table %.1f MB in %.0f ms, the rest %.0f ms)\n",
        static_cast<double>(loaded.Figures.Bytes + phaseOne.Figures.Bytes) / 1e6,
        ResidentMb() - before, phaseOne.Figures.Ms + loaded.Figures.Ms,
        static_cast<double>(phaseOne.Figures.Bytes) / 1e6, phaseOne.Figures.Ms, loaded.Figures.Ms);

    // Uniform: each position of a real cube equally likely, drawn one after another.
    std::vector<ColourSnapshot> uniform, scrambled;
    StateRandom random(20261226);
    for (int n = 0; n < count; ++n)
        uniform.push_back(ColoursOfCubieState(RandomCubieState(random)));
    SeedRandom(20261222);
    for (int n = 0; n < count; ++n) {
        FaceletArray cube;
        BuildSolved(cube);
        for (int i = 0; i < ScrambleTurns; ++i) ApplyMove(cube, NextScrambleMove());
        scrambled.push_back(ColoursOf(cube));
    }
    int failures = RunSet("uniformly random", t, uniform, budget, engine.Pool());
    failures += RunSet("40-turn scrambles", t, scrambled, budget, engine.Pool());
    std::printf("resident now: %.1f MB\n", ResidentMb());
    return failures == 0 ? 0 : 1;
}
