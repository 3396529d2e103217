#pragma once
// The solver's worker: one search at a time on a thread of its own. Start returns at once; the
// search runs on its own copy of the colours and tells its progress and its end through the
// callbacks, on the worker thread; Stop asks it to end soon; Wait joins it. The caller (the
// user-interface thread) owns the object; nothing else is shared with the worker but the stop
// request.

#include <atomic>
#include <functional>
#include <thread>

#include "model/facelet.h"
#include "solver/search.h"

namespace tesseron {

class SolverThread {
  public:
    struct Callbacks {
        std::function<void(int length)> LengthStarted;
        std::function<void(int firstMove)> FirstMove;
        // Always called once, last, also after a stop (with Stopped).
        std::function<void(const SearchResult&)> Done;
    };

    SolverThread() = default;
    SolverThread(const SolverThread&) = delete;
    SolverThread& operator=(const SolverThread&) = delete;
    // Stops and joins a search still running.
    ~SolverThread();

    // Starts a search of the given colours; false (and nothing started) when a search still
    // runs or no thread can be made.
    bool Start(const ColourSnapshot& colours, Callbacks callbacks);
    // The same with the search that solves any position (solver/any_solve.h), improving its
    // first solution for budgetMs. LengthStarted tells each shorter solution's length; Done
    // gets Found, AlreadySolved, Stopped, or NotFound for colours no cube can show. A stop
    // after the first solution still ends with the best one found.
    bool StartAny(const ColourSnapshot& colours, int budgetMs, Callbacks callbacks);
    // Asks the running search to end; returns at once.
    void Stop();
    // Returns once the worker has ended (at once when none was started).
    void Wait();

  private:
    bool Launch(std::function<void()> work);

    std::thread thread_;
    std::atomic<bool> stop_{false};
};

} // namespace tesseron
