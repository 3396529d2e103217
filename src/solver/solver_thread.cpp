/*
 * Runs one solver search at a time on a worker thread. Start and StartAny wrap their search and
 * its inputs in a closure, and Launch creates the thread that runs it. The search polls stop_
 * through a pointer, so this object has to outlive the worker; the destructor sees to that. Wait
 * must come between two searches, since a thread that has finished stays joinable until it is
 * joined.
 */
#include "solver/solver_thread.h"

#include <system_error>
#include <utility>

#include "solver/any_solve.h"

namespace tesseron {

SolverThread::~SolverThread() {
    Stop();
    Wait();
}

bool SolverThread::Launch(std::function<void()> work) {
    if (thread_.joinable()) return false;
    // Cleared before the thread exists, so that a Stop right after the launch is not lost.
    stop_.store(false);
    try {
        thread_ = std::thread(std::move(work));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool SolverThread::Start(const ColourSnapshot& colours, Callbacks callbacks) {
    return Launch([this, colours, callbacks = std::move(callbacks)] {
        const SearchProgress progress{callbacks.LengthStarted, callbacks.FirstMove};
        const SearchResult result = FindSolution(colours, &stop_, &progress);
        if (callbacks.Done) callbacks.Done(result);
    });
}

bool SolverThread::StartAny(const ColourSnapshot& colours, int budgetMs, Callbacks callbacks) {
    return Launch([this, colours, budgetMs, callbacks = std::move(callbacks)] {
        const AnySolveProgress progress{callbacks.LengthStarted};
        const AnySolveResult any = SolveAnyPosition(colours, {budgetMs}, &stop_, &progress);
        SearchResult result;
        result.Moves = any.Moves;
        result.CandidatesTested = any.Nodes;
        // Done takes one result type for both searches, so NotSolvable is passed on as NotFound.
        switch (any.Outcome) {
        case AnyOutcome::AlreadySolved: result.Outcome = SearchOutcome::AlreadySolved; break;
        case AnyOutcome::Found: result.Outcome = SearchOutcome::Found; break;
        case AnyOutcome::Stopped: result.Outcome = SearchOutcome::Stopped; break;
        case AnyOutcome::NotSolvable: result.Outcome = SearchOutcome::NotFound; break;
        }
        if (callbacks.Done) callbacks.Done(result);
    });
}

void SolverThread::Stop() { stop_.store(true); }

void SolverThread::Wait() {
    if (thread_.joinable()) thread_.join();
}

} // namespace tesseron
