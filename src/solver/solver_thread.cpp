#include "solver/solver_thread.h"

#include <system_error>
#include <utility>

namespace tesseron {

SolverThread::~SolverThread() {
    Stop();
    Wait();
}

bool SolverThread::Start(const ColourSnapshot& colours, Callbacks callbacks) {
    if (thread_.joinable()) return false;
    stop_.store(false);
    try {
        thread_ = std::thread([this, colours, callbacks = std::move(callbacks)] {
            const SearchProgress progress{callbacks.LengthStarted, callbacks.FirstMove};
            const SearchResult result = FindSolution(colours, &stop_, &progress);
            if (callbacks.Done) callbacks.Done(result);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void SolverThread::Stop() { stop_.store(true); }

void SolverThread::Wait() {
    if (thread_.joinable()) thread_.join();
}

} // namespace tesseron
