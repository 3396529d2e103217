// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the cube model's hot operations.

#include <benchmark/benchmark.h>

#include "animation/turn.h"
#include "app/startup.h"
#include "model/facelet.h"
#include "model/moves.h"

namespace {

using namespace tesseron;

// Times applying a move to a cube and starting a turn, each on state set up once before the timed
// loop.
void BM_ApplyMove(benchmark::State& state) {
    FaceletArray cube;
    BuildSolved(cube);
    int code = 0;
    for (auto _ : state) {
        ApplyMove(cube, code);
        // Steps through codes 0 to 17 and starts again.
        code = code == 17 ? 0 : code + 1;
        benchmark::DoNotOptimize(cube);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = turns");
}
BENCHMARK(BM_ApplyMove);

void BM_StartTurn(benchmark::State& state) {
    ResetCoreState();
    const int code = static_cast<int>(state.range(0));
    for (auto _ : state) {
        StartTurn(code);
        benchmark::DoNotOptimize(Animation);
        // Ends the turn so the next iteration again starts with none under way.
        DropTurn();
    }
}
BENCHMARK(BM_StartTurn)->Arg(0)->Arg(2);

} // namespace
