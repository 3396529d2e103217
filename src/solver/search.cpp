#include "solver/search.h"

#include "model/moves.h"

namespace tesseron {

namespace {

struct Depth {
    const std::atomic<bool>* Stop;
    const SearchProgress* Progress;
    SearchResult* Result;
    int Length;
    int Moves[MaxSolutionLength];
};

bool Search(Depth& d, const FaceletArray& cube, int depth) {
    if (depth == d.Length) {
        ++d.Result->CandidatesTested;
        return IsSolved(cube) != 0;
    }
    for (int m = 0; m < MoveCodeCount; ++m) {
        if (d.Stop && d.Stop->load(std::memory_order_relaxed)) return false;
        if (depth == 0 && d.Progress && d.Progress->FirstMove) d.Progress->FirstMove(m);
        FaceletArray next = cube;
        ApplyMove(next, m);
        d.Moves[depth] = m;
        if (Search(d, next, depth + 1)) return true;
    }
    return false;
}

} // namespace

SearchResult FindSolutionByReference(const ColourSnapshot& start, const std::atomic<bool>* stop,
                                     const SearchProgress* progress) {
    SearchResult result;
    FaceletArray cube;
    BuildSolved(cube);
    for (int i = 0; i < FaceletCount; ++i) cube.Records[i].Colour = start[i];
    if (IsSolved(cube)) {
        result.Outcome = SearchOutcome::AlreadySolved;
        return result;
    }
    for (int length = 1; length <= MaxSolutionLength; ++length) {
        if (progress && progress->LengthStarted) progress->LengthStarted(length);
        Depth d{stop, progress, &result, length, {}};
        if (Search(d, cube, 0)) {
            result.Outcome = SearchOutcome::Found;
            result.Moves.assign(d.Moves, d.Moves + length);
            return result;
        }
        if (stop && stop->load()) {
            result.Outcome = SearchOutcome::Stopped;
            return result;
        }
    }
    return result;
}

SearchResult FindSolution(const ColourSnapshot& start, const std::atomic<bool>* stop,
                          const SearchProgress* progress) {
    return FindSolutionByReference(start, stop, progress);
}

} // namespace tesseron
