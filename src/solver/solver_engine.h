// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solver engine: the one owner of every thread the solvers run on and of the near-optimal
// search's tables.
//
// - A search (Find, Solve any position, a hint) runs on a worker thread of the engine's on its
//   own copy of the colours. Start returns at once; Stop asks one search to end and returns at
//   once; StopAll asks every search and the table build; Join waits for every thread, each of
//   which ends soon after it is asked.
// - The near-optimal search spreads over the engine's pool: threads made at its first use and
//   kept, each search's thread working beside them; a second search while one has them runs on
//   its own thread alone. Join ends them too; the next search makes them again.
// - The tables are read or built once, on a thread of their own, behind a slot that a search
//   waits on a slice at a time, reading its stop request between slices: a search stopped while
//   the tables are prepared ends at once, and the build goes on with nobody waiting for it
//   (StopAll abandons it: the program is ending).
// - A worker hands everything it has to tell to the engine's mailbox and holds nothing else of
//   the caller's: no platform, no window. The user-interface side installs a notifier, which the
//   mailbox calls (under its lock, from any thread) when mail arrives, and drains the mailbox on
//   its own thread.
//
// The engine's own functions are for one thread, the user-interface thread; the mailbox's Post
// and the slot's waits are the only ones the workers call.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/facelet.h"
#include "solver/any_solve.h"
#include "solver/search.h"
#include "solver/table_file.h"

namespace tesseron {

// A search's number, told in all its mail; 0 names none.
using SolverJob = std::uint64_t;

struct SolverMail {
    enum class Kind {
        PreparingTables, // the search waits while the tables are read or built
        TablesReady,     // ... and now has them
        Length,          // Value: Find begins this length; Solve any position found one this long
        FirstMove,       // Value: the first move of Find's candidates now tried
        Done,            // Result: always the last of a search's mail, also after a stop
    };
    SolverJob Job = 0;
    Kind What = Kind::Done;
    int Value = 0;
    SearchResult Result;
};

class SolverMailbox {
  public:
    // Any thread. Calls the notifier unless one call is already waiting to be drained.
    void Post(SolverMail mail);
    // Installs the notifier, or with an empty one removes it. Once this returns, the old
    // notifier is not called again: what it refers to may go.
    void SetNotifier(std::function<void()> notify);
    // The mail so far, oldest first; the next Post notifies again.
    std::vector<SolverMail> Take();
    // How much mail waits.
    std::size_t Waiting();

  private:
    std::mutex mutex_;
    std::vector<SolverMail> mail_;
    std::function<void()> notify_;
    bool notified_ = false;
};

// The near-optimal tables, made on their own thread once somebody asks.
class TableSlot {
  public:
    using Loader = std::function<LoadedTables<NearOptimalTables>(
        const std::string& cacheFile, TableLoad mode, const std::atomic<bool>* abandon)>;
    explicit TableSlot(Loader loader);
    ~TableSlot();
    TableSlot(const TableSlot&) = delete;
    TableSlot& operator=(const TableSlot&) = delete;

    // The file the loader is given from the next load on.
    void SetCacheFile(const std::string& path);
    // The tables when they are made, else null; never waits.
    std::shared_ptr<const NearOptimalTables> Ready();
    // Waits for the tables, starting their read or build when nobody has; null when *stop came
    // first or the build was abandoned. Reads *stop at least every 10 ms.
    std::shared_ptr<const NearOptimalTables> Await(const std::atomic<bool>& stop);
    // Reads the cache when nothing else is under way, building nothing.
    void Preload();
    // Asks a build to give up; returns at once.
    void Abandon();
    // Waits for the loading thread; afterwards a new request starts afresh.
    void Join();
    // How the tables were made (zeros until they are).
    TableFigures Figures();

  private:
    bool StartLoading(TableLoad mode); // under mutex_, when nothing loads
    void Load(std::string cacheFile, TableLoad mode);

    Loader loader_;
    std::string cacheFile_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<const NearOptimalTables> tables_;
    TableFigures figures_;
    bool loading_ = false;
    bool buildWanted_ = false; // a search waits: a failed read goes on to a build
    std::atomic<bool> abandon_{false};
    std::thread thread_;
};

constexpr int MaxSolverThreads = 256;

// The threads the near-optimal search spreads over (SearchHelpers of solver/any_solve.h): the
// calling thread and Threads() - 1 of the pool's, made at the first run and kept for the next.
class SolverPool final : public SearchHelpers {
  public:
    SolverPool() = default;
    ~SolverPool() { Join(); }
    SolverPool(const SolverPool&) = delete;
    SolverPool& operator=(const SolverPool&) = delete;

    // How many threads a run uses from the next one on: 0 (the start value), all the cores;
    // more than MaxSolverThreads count as that many. Any thread.
    void SetThreads(int threads);
    int Threads() const;

    int Width() const override { return Threads(); }
    // One run at a time: a call while another runs does its work(0) alone. A thread that cannot
    // be made leaves its share to the others.
    void RunEach(const std::function<void(int)>& work) override;
    // Ends the pool's threads (none runs work: every caller has returned); the next run makes
    // them again.
    void Join();

  private:
    // index: its work's argument; seen: the round before its first
    void Helper(int index, std::uint64_t seen);
    void Resize(int helpers); // under run_
    void JoinHelpers();       // under run_

    std::atomic<int> wanted_{0};
    std::mutex run_; // held through a run
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* work_ = nullptr;
    std::uint64_t round_ = 0; // one more for each run
    int busy_ = 0;            // helpers still in this run's work
    bool quit_ = false;
};

class SolverEngine {
  public:
    // The tables read from the cache file (SetTableCacheFile), or built.
    SolverEngine();
    // Tables from another loader (tests).
    explicit SolverEngine(TableSlot::Loader loader);
    // Stops and joins everything.
    ~SolverEngine();
    SolverEngine(const SolverEngine&) = delete;
    SolverEngine& operator=(const SolverEngine&) = delete;

    // Where the tables are kept between runs; empty (the start value) keeps them in memory only.
    void SetTableCacheFile(const std::string& path) { slot_.SetCacheFile(path); }
    // Reads the cached tables on their own thread, when the file exists; builds nothing.
    void PreloadTables();

    // How many threads the near-optimal search of StartSolveAny runs on, from the next search
    // on: 0 (the start value), all the cores; 1, the search's own thread alone.
    void SetThreads(int threads) { pool_.SetThreads(threads); }

    // The 6-turn search (solver/search.h), and the near-optimal one improving its answer for
    // budgetMs, on the pool. 0 when no thread could be made.
    SolverJob StartFind(const ColourSnapshot& colours);
    SolverJob StartSolveAny(const ColourSnapshot& colours, int budgetMs);
    // The random-state scramble of the seed (solver/random_state.h): its codes in the Done
    // mail's Moves (Found), from the solved cube to the position drawn.
    SolverJob StartRandomStateScramble(std::uint64_t seed);

    // Each returns at once; the searches end soon after, each with its Done mail.
    void Stop(SolverJob job);
    void StopAll(); // every search, and a table build in hand is abandoned
    // Waits for every thread to end, the pool's included: after StopAll, soon (without it, a
    // build in hand is waited for to its end).
    void Join();

    SolverMailbox& Mail() { return mail_; }
    TableSlot& Tables() { return slot_; }
    // For a search of one's own on the engine's threads (tesseron-cli solve).
    SolverPool& Pool() { return pool_; }

  private:
    struct Worker {
        SolverJob Job = 0;
        std::shared_ptr<std::atomic<bool>> Stop;
        std::shared_ptr<std::atomic<bool>> Ended;
        std::thread Thread;
    };
    SolverJob Launch(std::function<void(SolverJob, const std::atomic<bool>&)> work);
    // On a worker: the tables, telling the job's mail while it waits for them; null when it was
    // stopped first.
    std::shared_ptr<const NearOptimalTables> AwaitTables(SolverJob job,
                                                         const std::atomic<bool>& stop);
    void JoinEnded();

    SolverMailbox mail_;
    TableSlot slot_;
    SolverPool pool_;
    std::list<Worker> workers_;
    SolverJob lastJob_ = 0;
};

} // namespace tesseron
