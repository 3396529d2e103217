// SPDX-License-Identifier: GPL-3.0-or-later
// The solution searches side by side: the plain reference and the program's search on the same
// positions. Before anything is timed, both must give the same result, the one each position
// was made for.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model/facelet.h"
#include "model/moves.h"
#include "solver/search.h"

namespace {

using namespace tesseron;

using Search = SearchResult (*)(const ColourSnapshot&, const std::atomic<bool>*,
                                const SearchProgress*);

struct Position {
    const char* Name;
    ColourSnapshot Colours;
    SearchOutcome Outcome; // what both searches must give
    size_t Length;         // of the solution
};

ColourSnapshot After(const std::vector<int>& moves) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int m : moves) ApplyMove(cube, m);
    return ColoursOf(cube);
}

std::vector<Position> Positions() {
    std::mt19937 random(40);
    std::vector<int> scramble;
    for (int i = 0; i < 40; ++i) scramble.push_back(static_cast<int>(random() % MoveCodeCount));
    return {
        // No solution within six turns: every candidate is tried.
        {"Scramble40", After(scramble), SearchOutcome::NotFound, 0},
        // Solved by 8,17,2,12,6,0 and 2,12,6,0.
        {"SixTurns", After({1, 7, 13, 3, 16, 9}), SearchOutcome::Found, 6},
        {"FourTurns", After({1, 7, 13, 3}), SearchOutcome::Found, 4},
    };
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// False, with a message, when the searches disagree or miss what the position was made for.
bool SearchesAgree(const Position& p) {
    const SearchResult reference = FindSolutionByReference(p.Colours);
    const SearchResult program = FindSolution(p.Colours);
    if (program.Outcome == reference.Outcome && program.Moves == reference.Moves &&
        program.Outcome == p.Outcome && program.Moves.size() == p.Length)
        return true;
    std::fprintf(stderr, "solver_bench: the searches disagree on %s\n", p.Name);
    return false;
}

void BM_Search(benchmark::State& state, Search search, const ColourSnapshot& start) {
    std::uint64_t candidates = 0;
    for (auto _ : state) {
        const SearchResult result = search(start, nullptr, nullptr);
        candidates = result.CandidatesTested;
        benchmark::DoNotOptimize(result.Moves.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<Position> positions = Positions();

    // The program's first search builds its tables.
    const auto start = std::chrono::steady_clock::now();
    const SearchResult first = FindSolution(positions.front().Colours);
    std::fprintf(stderr, "solver_bench: first FindSolution, tables included: %.3f ms\n",
                 Milliseconds(std::chrono::steady_clock::now() - start));
    benchmark::DoNotOptimize(first.Moves.data());

    for (const Position& p : positions)
        if (!SearchesAgree(p)) return 1;

    for (const Position& p : positions) {
        benchmark::RegisterBenchmark((std::string("Reference/") + p.Name).c_str(), BM_Search,
                                     FindSolutionByReference, p.Colours)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Program/") + p.Name).c_str(), BM_Search,
                                     FindSolution, p.Colours)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
