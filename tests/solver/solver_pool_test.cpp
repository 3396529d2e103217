// SPDX-License-Identifier: GPL-3.0-or-later
// The solver engine's pool and the near-optimal search spread over it: every share run once on
// threads that stay, a second caller served alone, solutions that only get shorter and solve, a
// stop that ends every thread's share, and a Join that ends the pool's threads. Each test waits
// for the state it checks.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "solver/any_solve.h"
#include "solver/random_state.h"
#include "solver/solver_engine.h"
#include "support/colour_fixtures.h"
#include "support/solver_tables.h"

namespace tesseron {
namespace {

using test::Solves;

// The threads of this process, from the kernel's own list.
int ThreadsOfProcess() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// Which share ran on which thread.
struct Shares {
    std::mutex Mutex;
    std::vector<int> Indices;
    std::set<std::thread::id> Threads;
    std::thread::id OfZero;
    void Add(int index) {
        const std::lock_guard<std::mutex> lock(Mutex);
        Indices.push_back(index);
        Threads.insert(std::this_thread::get_id());
        if (index == 0) OfZero = std::this_thread::get_id();
    }
};

TEST(SolverPool, EachRunCallsEveryShareOnceOnThreadsThatStay) {
    SolverPool pool;
    pool.SetThreads(5);
    EXPECT_EQ(pool.Width(), 5);
    std::set<std::thread::id> first;
    for (int run = 0; run < 3; ++run) {
        Shares shares;
        pool.RunEach([&](int i) { shares.Add(i); });
        std::sort(shares.Indices.begin(), shares.Indices.end());
        EXPECT_EQ(shares.Indices, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(shares.Threads.size(), 5u);
        EXPECT_EQ(shares.OfZero, std::this_thread::get_id());
        if (run == 0) first = shares.Threads;
        EXPECT_EQ(shares.Threads, first) << "run " << run << " made new threads";
    }
    pool.SetThreads(2);
    Shares fewer;
    pool.RunEach([&](int i) { fewer.Add(i); });
    EXPECT_EQ(fewer.Indices.size(), 2u);

    // 0 and anything below it: all the cores; above the limit: the limit.
    for (int wanted : {0, -4}) {
        pool.SetThreads(wanted);
        EXPECT_EQ(pool.Threads(),
                  static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    }
    pool.SetThreads(MaxSolverThreads + 1);
    EXPECT_EQ(pool.Threads(), MaxSolverThreads);
}

TEST(SolverPool, ASecondCallerWhileOneRunsDoesItsWorkAlone) {
    SolverPool pool;
    pool.SetThreads(3);
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    bool release = false;
    std::thread first([&] {
        pool.RunEach([&](int) {
            std::unique_lock<std::mutex> lock(mutex);
            ++entered;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
        });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return entered == 3; });
    }
    Shares second;
    pool.RunEach([&](int i) { second.Add(i); });
    EXPECT_EQ(second.Indices, std::vector<int>{0});
    EXPECT_EQ(second.OfZero, std::this_thread::get_id());
    {
        const std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    first.join();
}

std::vector<ColourSnapshot> UniformPositions(std::uint64_t seed, int count) {
    StateRandom random(seed);
    std::vector<ColourSnapshot> positions;
    for (int n = 0; n < count; ++n)
        positions.push_back(ColoursOfCubieState(RandomCubieState(random)));
    return positions;
}

TEST(AnySolveThreads, ManyThreadsOnlyShortenTheFirstSolutionAndEveryOneSolves) {
    SolverEngine engine;
    engine.SetThreads(8);
    int position = 0;
    for (const ColourSnapshot& start : UniformPositions(2312, 40)) {
        for (int budget : {0, 5}) {
            std::vector<int> lengths; // told under the search's own lock, one at a time
            const SolveProgress progress{[&](int length) { lengths.push_back(length); }};
            AnySolveOptions options;
            options.BudgetMs = budget;
            options.Helpers = &engine.Pool();
            const SolveResult result =
                SolveAnyPosition(test::NearTables(), start, options, nullptr, &progress);
            ASSERT_EQ(result.Outcome, SolveOutcome::Found) << "position " << position;
            EXPECT_TRUE(Solves(start, result.Moves)) << "position " << position;
            ASSERT_FALSE(lengths.empty());
            for (std::size_t i = 1; i < lengths.size(); ++i)
                EXPECT_LT(lengths[i], lengths[i - 1]) << "position " << position;
            EXPECT_EQ(lengths.back(), static_cast<int>(result.Moves.size()));
            EXPECT_GT(result.Nodes, 0u);
        }
        ++position;
    }
}

// The engine's mail for one search, waited for up to the first of a kind.
SolverMail AwaitMail(SolverEngine& engine, SolverJob job, SolverMail::Kind kind) {
    for (;;) {
        for (SolverMail& m : engine.Mail().Take())
            if (m.Job == job && m.What == kind) return m;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A budget no test waits out: only the stop can end these searches within the test's limit.
constexpr int EndlessMs = 1 << 30;

TEST(AnySolveThreads, AStopEndsASearchOnManyThreadsAtOnce) {
    SolverEngine engine([](const std::string&, TableLoad, const std::atomic<bool>*) {
        return LoadedTables<NearOptimalTables>{test::SharedNearTables(), {}};
    });
    engine.SetThreads(8);
    for (const ColourSnapshot& start : UniformPositions(77, 3)) {
        const SolverJob job = engine.StartSolveAny(start, EndlessMs);
        ASSERT_NE(job, 0u);
        // Found one, so every thread is at work improving it.
        AwaitMail(engine, job, SolverMail::Kind::Length);
        engine.Stop(job);
        const SolverMail done = AwaitMail(engine, job, SolverMail::Kind::Done);
        ASSERT_EQ(done.Result.Outcome, SearchOutcome::Found);
        EXPECT_TRUE(Solves(start, done.Result.Moves));
    }
}

TEST(AnySolveThreads, TheEngineKeepsItsPoolAndJoinsIt) {
    // A runtime may keep threads of its own once a process has made one (ThreadSanitizer's).
    std::thread([] {}).join();
    const int before = ThreadsOfProcess();
    SolverEngine engine([](const std::string&, TableLoad, const std::atomic<bool>*) {
        return LoadedTables<NearOptimalTables>{test::SharedNearTables(), {}};
    });
    engine.SetThreads(6);
    const ColourSnapshot start = UniformPositions(5, 1)[0];
    const SolverJob ended = engine.StartSolveAny(start, 0);
    AwaitMail(engine, ended, SolverMail::Kind::Done);
    // The search is over and its pool stays: five threads beside the search's own.
    EXPECT_GE(ThreadsOfProcess(), before + 5);

    const SolverJob running = engine.StartSolveAny(start, EndlessMs);
    AwaitMail(engine, running, SolverMail::Kind::Length);
    engine.StopAll();
    engine.Join();
    EXPECT_EQ(ThreadsOfProcess(), before);
    const SolverMail done = AwaitMail(engine, running, SolverMail::Kind::Done);
    EXPECT_EQ(done.Result.Outcome, SearchOutcome::Found);

    // Joined, it makes them again for the next search.
    const SolverJob again = engine.StartSolveAny(start, 0);
    EXPECT_EQ(AwaitMail(engine, again, SolverMail::Kind::Done).Result.Outcome,
              SearchOutcome::Found);
}

} // namespace
} // namespace tesseron
