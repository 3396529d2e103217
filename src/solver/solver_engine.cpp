// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the mailbox; the table slot; the pool; the engine's workers.

#include "solver/solver_engine.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "solver/facelet_permutation.h"
#include "solver/random_state.h"

namespace tesseron {

// --- The mailbox ---

void SolverMailbox::Post(SolverMail mail) {
    // The lock is held through the notifier call below, so a notifier that called back into this
    // mailbox would deadlock: it may only wake the thread that drains.
    const std::lock_guard<std::mutex> lock(mutex_);
    mail_.push_back(std::move(mail));
    // Three posts between two drains make one call: the first sets notified_, the other two only
    // append, and Take clears the flag.
    if (notify_ && !notified_) {
        notified_ = true;
        notify_();
    }
}

// Waiting for the lock lets a Post that is inside the old notifier finish first, which is why the
// old one may be destroyed afterwards.
void SolverMailbox::SetNotifier(std::function<void()> notify) {
    const std::lock_guard<std::mutex> lock(mutex_);
    notify_ = std::move(notify);
    // Mail that came while nobody listened is told to the new listener.
    notified_ = notify_ && !mail_.empty();
    if (notified_) notify_();
}

std::size_t SolverMailbox::Waiting() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return mail_.size();
}

std::vector<SolverMail> SolverMailbox::Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Cleared under the same lock that empties mail_, so mail arriving just after the drain calls
    // the notifier again and is not left lying.
    notified_ = false;
    return std::exchange(mail_, {});
}

// --- The table slot ---

TableSlot::TableSlot(Loader loader) : loader_(std::move(loader)) {}

TableSlot::~TableSlot() {
    Abandon();
    Join();
}

void TableSlot::SetCacheFile(const std::string& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    cacheFile_ = path;
}

std::shared_ptr<const NearOptimalTables> TableSlot::Ready() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return tables_;
}

// Called with mutex_ held. False when no thread could be made; loading_ then stays false, so a
// later request can try again.
bool TableSlot::StartLoading(TableLoad mode) {
    // A load that ended has let go of the lock for good, so this join returns at once.
    if (thread_.joinable()) thread_.join();
    // A request to give up that was meant for an earlier load must not end this one.
    abandon_.store(false);
    try {
        // The path is copied into the thread, so SetCacheFile during a load affects only later
        // ones.
        thread_ = std::thread([this, file = cacheFile_, mode] { Load(file, mode); });
    } catch (const std::system_error&) {
        return false;
    }
    // Set after the thread starts, yet never too late: Load needs mutex_, still held here, before
    // it can set loading_ to false.
    loading_ = true;
    return true;
}

// The loader runs without the lock, so Ready and the waiting searches are not held up by a long
// build.
void TableSlot::Load(std::string cacheFile, TableLoad mode) {
    LoadedTables<NearOptimalTables> loaded = loader_(cacheFile, mode, &abandon_);
    std::unique_lock<std::mutex> lock(mutex_);
    // Somebody came to wait while the cache was only being read: build for them.
    if (!loaded.Tables && mode == TableLoad::ReadOnly && buildWanted_) {
        // loading_ stays true while unlocked, so a search arriving during this second call waits
        // for it and starts no other thread.
        lock.unlock();
        loaded = loader_(cacheFile, TableLoad::ReadOrBuild, &abandon_);
        lock.lock();
    }
    tables_ = loaded.Tables;
    if (tables_) figures_ = loaded.Figures;
    loading_ = false;
    buildWanted_ = false;
    changed_.notify_all();
}

// Tables come before the stop request: a stopped search still gets tables that are there.
std::shared_ptr<const NearOptimalTables> TableSlot::Await(const std::atomic<bool>& stop) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (tables_) return tables_;
        if (stop.load()) return nullptr;
        buildWanted_ = true;
        if (!loading_ && !StartLoading(TableLoad::ReadOrBuild)) return nullptr;
        // Waiting releases the lock, which Load needs to publish its tables. A stop request does
        // not signal changed_, so the timeout is what gets it noticed.
        changed_.wait_for(lock, std::chrono::milliseconds(10));
    }
}

void TableSlot::Preload() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!tables_ && !loading_) StartLoading(TableLoad::ReadOnly);
}

void TableSlot::Abandon() { abandon_.store(true); }

// The thread is moved out under the lock but joined without it: Load takes mutex_ to finish, so
// joining while holding it would deadlock.
void TableSlot::Join() {
    std::thread loading;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        loading = std::move(thread_);
    }
    if (loading.joinable()) loading.join();
}

TableFigures TableSlot::Figures() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return figures_;
}

// --- The pool ---

void SolverPool::SetThreads(int threads) {
    wanted_.store(std::clamp(threads, 0, MaxSolverThreads), std::memory_order_relaxed);
}

// With 0 wanted, the core count up to MaxSolverThreads; 1 when the system cannot tell the count,
// which the library reports as 0.
int SolverPool::Threads() const {
    const int wanted = wanted_.load(std::memory_order_relaxed);
    if (wanted > 0) return wanted;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, MaxSolverThreads));
}

// A pool of the right size is kept; any other is ended and made anew. If only 5 of 7 helpers could
// be made, the next run sees 5 != 7 and tries again.
void SolverPool::Resize(int helpers) {
    if (static_cast<int>(threads_.size()) == helpers) return;
    JoinHelpers();
    std::uint64_t round = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // New helpers start from the current round. Had they started from 0 with round_ at 3, they
        // would wake at once and call a null work_.
        round = round_;
    }
    for (int i = 0; i < helpers; ++i) {
        try {
            threads_.emplace_back([this, index = i + 1, round] { Helper(index, round); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

// With Threads() at 8, seven helpers get indices 1..7 and the caller takes 0.
void SolverPool::RunEach(const std::function<void(int)>& work) {
    std::unique_lock<std::mutex> run(run_, std::try_to_lock);
    if (!run.owns_lock()) {
        work(0);
        return;
    }
    Resize(Threads() - 1);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        // Counts the helpers that exist, not those asked for, or the wait below would never end
        // after a failed start.
        busy_ = static_cast<int>(threads_.size());
        ++round_;
    }
    wake_.notify_all();
    work(0);
    std::unique_lock<std::mutex> lock(mutex_);
    // work_ points at the caller's function, so no return before the last helper is done with it.
    done_.wait(lock, [this] { return busy_ == 0; });
    work_ = nullptr;
}

// No helper can miss a round: the next begins only after busy_ is back to 0, and by then each has
// stored this one in seen.
void SolverPool::Helper(int index, std::uint64_t seen) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || round_ != seen; });
        if (quit_) return;
        seen = round_;
        const std::function<void(int)>* work = work_;
        lock.unlock();
        (*work)(index);
        lock.lock();
        if (--busy_ == 0) done_.notify_one();
    }
}

// Taking run_ waits for a run still under way, so no helper is inside its work when quit_ is set.
void SolverPool::Join() {
    const std::lock_guard<std::mutex> run(run_);
    JoinHelpers();
}

void SolverPool::JoinHelpers() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    const std::lock_guard<std::mutex> lock(mutex_);
    // Reset for the helpers of a later Resize, which would otherwise return at once.
    quit_ = false;
}

// --- The engine's workers ---

SolverEngine::SolverEngine()
    : SolverEngine([](const std::string& file, TableLoad mode, const std::atomic<bool>* abandon) {
          return LoadNearOptimalTables(file, mode, abandon);
      }) {}

SolverEngine::SolverEngine(TableSlot::Loader loader) : slot_(std::move(loader)) {}

SolverEngine::~SolverEngine() {
    StopAll();
    Join();
}

void SolverEngine::PreloadTables() { slot_.Preload(); }

// Without this, ended searches would pile up in workers_ until Join. A thread whose Ended is set
// has nothing left but to return, so its join is short.
void SolverEngine::JoinEnded() {
    for (auto w = workers_.begin(); w != workers_.end();) {
        if (!w->Ended->load()) {
            ++w;
            continue;
        }
        w->Thread.join();
        w = workers_.erase(w);
    }
}

SolverJob SolverEngine::Launch(std::function<void(SolverJob, const std::atomic<bool>&)> work) {
    JoinEnded();
    Worker w;
    // Counted up first, so the first job is 1 and 0 stays free for failure. A failed start uses up
    // its number.
    w.Job = ++lastJob_;
    // The flags are shared with the thread, which may run, or even end, before the Worker is moved
    // into the list.
    w.Stop = std::make_shared<std::atomic<bool>>(false);
    w.Ended = std::make_shared<std::atomic<bool>>(false);
    try {
        w.Thread =
            std::thread([work = std::move(work), job = w.Job, stop = w.Stop, ended = w.Ended] {
                work(job, *stop);
                ended->store(true);
            });
    } catch (const std::system_error&) {
        return 0;
    }
    const SolverJob job = w.Job;
    workers_.push_back(std::move(w));
    return job;
}

SolverJob SolverEngine::StartFind(const ColourSnapshot& colours) {
    return Launch([this, colours](SolverJob job, const std::atomic<bool>& stop) {
        const SearchProgress progress{[&](int length) {
                                          mail_.Post({job, SolverMail::Kind::Length, length, {}});
                                      },
                                      [&](int move) {
                                          mail_.Post({job, SolverMail::Kind::FirstMove, move, {}});
                                      }};
        SearchResult result = FindSolution(colours, &stop, &progress);
        mail_.Post({job, SolverMail::Kind::Done, 0, std::move(result)});
    });
}

SolverJob SolverEngine::StartSolveAny(const ColourSnapshot& colours, int budgetMs) {
    return Launch([this, colours, budgetMs](SolverJob job, const std::atomic<bool>& stop) {
        SearchResult result;
        // This outcome stands when AwaitTables gives no tables, so Done is still posted.
        result.Outcome = SearchOutcome::Stopped;
        // A solved cube needs no tables.
        if (CodesSolve(colours, {})) {
            result.Outcome = SearchOutcome::AlreadySolved;
            mail_.Post({job, SolverMail::Kind::Done, 0, std::move(result)});
            return;
        }
        if (const std::shared_ptr<const NearOptimalTables> tables = AwaitTables(job, stop)) {
            const SolveProgress progress{[&](int length) {
                mail_.Post({job, SolverMail::Kind::Length, length, {}});
            }};
            AnySolveOptions options;
            options.BudgetMs = budgetMs;
            options.Helpers = &pool_;
            const SolveResult any = SolveAnyPosition(*tables, colours, options, &stop, &progress);
            result.Moves = any.Moves;
            result.CandidatesTested = any.Nodes;
            switch (any.Outcome) {
            case SolveOutcome::AlreadySolved: result.Outcome = SearchOutcome::AlreadySolved; break;
            case SolveOutcome::Found: result.Outcome = SearchOutcome::Found; break;
            case SolveOutcome::Stopped: result.Outcome = SearchOutcome::Stopped; break;
            // SearchOutcome has no value for impossible colours, so they are told as NotFound.
            case SolveOutcome::NotSolvable: result.Outcome = SearchOutcome::NotFound; break;
            }
        }
        mail_.Post({job, SolverMail::Kind::Done, 0, std::move(result)});
    });
}

SolverJob SolverEngine::StartRandomStateScramble(std::uint64_t seed) {
    return Launch([this, seed](SolverJob job, const std::atomic<bool>& stop) {
        SearchResult result;
        // Kept both when no tables came and when the scramble itself was stopped; only a finished
        // one turns it into Found.
        result.Outcome = SearchOutcome::Stopped;
        if (const std::shared_ptr<const NearOptimalTables> tables = AwaitTables(job, stop)) {
            RandomStateScramble scramble = MakeRandomStateScramble(*tables, seed, &stop);
            if (!scramble.Stopped) {
                result.Outcome = SearchOutcome::Found;
                result.Moves = std::move(scramble.Codes);
            }
        }
        mail_.Post({job, SolverMail::Kind::Done, 0, std::move(result)});
    });
}

// Tables already made are returned without any mail. After PreparingTables, TablesReady may fail
// to come, when the wait ends with null.
std::shared_ptr<const NearOptimalTables> SolverEngine::AwaitTables(SolverJob job,
                                                                   const std::atomic<bool>& stop) {
    std::shared_ptr<const NearOptimalTables> tables = slot_.Ready();
    if (tables) return tables;
    mail_.Post({job, SolverMail::Kind::PreparingTables, 0, {}});
    tables = slot_.Await(stop);
    if (tables) mail_.Post({job, SolverMail::Kind::TablesReady, 0, {}});
    return tables;
}

// A number that is 0, unknown or already joined matches no worker and changes nothing.
void SolverEngine::Stop(SolverJob job) {
    for (Worker& w : workers_)
        if (w.Job == job) w.Stop->store(true);
}

void SolverEngine::StopAll() {
    // The stop flags go first: a search woken by the abandoned load then finds its stop set and
    // leaves, where it would otherwise start a new build.
    for (Worker& w : workers_) w.Stop->store(true);
    slot_.Abandon();
}

// Workers go first, as they use both the pool and the slot and may start a load until they end.
void SolverEngine::Join() {
    for (Worker& w : workers_) w.Thread.join();
    workers_.clear();
    // Nobody runs on the pool now: its callers were the workers.
    pool_.Join();
    slot_.Join();
}

} // namespace tesseron
