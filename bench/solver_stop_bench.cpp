// SPDX-License-Identifier: GPL-3.0-or-later
// What a user waits for when the solver is stopped while its tables are prepared, with the real
// tables and the real engine: the first Solve any position of a session, stopped (Esc), and the
// program ending during that build. Each trial starts a fresh engine with an empty cache folder,
// so every search waits for a build; the end comes at a fresh moment of the build each time.
// Also the read of the cached tables (the window's first Solve any position in a session), and
// stops while a search runs on all the cores: Esc, and StopAll with Join (which joins the pool).
//
// Usage: bench_solver_stop [TRIALS]   (10 unless given)
//
// Prints, for each trial, how long Stop took to return, how long until the search's end came
// back as mail, and how long StopAll and Join took during the build; then their medians and
// maxima.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/facelet.h"
#include "model/moves.h"
#include "solver/any_solve.h"
#include "solver/solver_engine.h"

namespace {

using namespace tesseron;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for the job's first mail of a kind.
void AwaitMail(SolverEngine& engine, SolverJob job, SolverMail::Kind kind) {
    for (;;) {
        for (const SolverMail& m : engine.Mail().Take())
            if (m.Job == job && m.What == kind) return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

ColourSnapshot Scrambled(std::mt19937& random) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int i = 0; i < 40; ++i) ApplyMove(cube, static_cast<int>(random() % MoveCodeCount));
    return ColoursOf(cube);
}

} // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string folder = std::filesystem::temp_directory_path().string() +
                               "/tesseron-stop-bench-" + std::to_string(getpid());
    std::mt19937 random(20261225);
    std::vector<double> stopReturns, stoppedMail, shutDowns;
    for (int n = 0; n < trials; ++n) {
        std::filesystem::remove_all(folder);
        SolverEngine engine;
        engine.SetTableCacheFile(folder + "/" + NearOptimalTableFileName);
        const SolverJob job = engine.StartSolveAny(Scrambled(random), 500);
        AwaitMail(engine, job, SolverMail::Kind::PreparingTables);
        auto started = Clock::now();
        engine.Stop(job);
        stopReturns.push_back(MsSince(started));
        AwaitMail(engine, job, SolverMail::Kind::Done);
        stoppedMail.push_back(MsSince(started));
        // The build goes on; the program ends somewhere in it.
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 2000));
        started = Clock::now();
        engine.StopAll();
        engine.Join();
        shutDowns.push_back(MsSince(started));
        std::printf(
            "trial %d: Stop returned in %.3f ms, its end came in %.2f ms; StopAll and "
            "Join during the build %.2f ms\n",
            n + 1, stopReturns.back(), stoppedMail.back(), shutDowns.back());
        if (engine.Tables().Ready() != nullptr) std::printf("  (the build had ended already)\n");
    }
    std::filesystem::remove_all(folder);
    std::printf("Stop: median %.3f ms, max %.3f ms\n", Median(stopReturns),
                *std::max_element(stopReturns.begin(), stopReturns.end()));
    std::printf("the stopped search's end: median %.2f ms, max %.2f ms\n", Median(stoppedMail),
                *std::max_element(stoppedMail.begin(), stoppedMail.end()));
    std::printf("StopAll and Join during a build: median %.2f ms, max %.2f ms\n", Median(shutDowns),
                *std::max_element(shutDowns.begin(), shutDowns.end()));

    // The tables in memory; each search has found a solution and improves it on every thread
    // when it is stopped, with a budget it would take a minute to spend.
    SolverEngine engine;
    std::vector<double> searchStops, searchJoins;
    int threads = 0;
    for (int n = 0; n < trials; ++n) {
        SolverJob job = engine.StartSolveAny(Scrambled(random), 60000);
        AwaitMail(engine, job, SolverMail::Kind::Length);
        threads = engine.Pool().Threads();
        auto started = Clock::now();
        engine.Stop(job);
        AwaitMail(engine, job, SolverMail::Kind::Done);
        searchStops.push_back(MsSince(started));
        job = engine.StartSolveAny(Scrambled(random), 60000);
        AwaitMail(engine, job, SolverMail::Kind::Length);
        started = Clock::now();
        engine.StopAll();
        engine.Join();
        searchJoins.push_back(MsSince(started));
        std::printf("search %d: stopped in %.3f ms, StopAll and Join %.3f ms\n", n + 1,
                    searchStops.back(), searchJoins.back());
    }
    std::printf("a search on %d threads, stopped: its end came in median %.2f ms, max %.2f ms\n",
                threads, Median(searchStops),
                *std::max_element(searchStops.begin(), searchStops.end()));
    std::printf("StopAll and Join during it (the pool joined): median %.2f ms, max %.2f ms\n",
                Median(searchJoins), *std::max_element(searchJoins.begin(), searchJoins.end()));
    return 0;
}
