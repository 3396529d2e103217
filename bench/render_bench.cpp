// Cost of one frame: the painter through the QImage canvas, and one full refresh.

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "animation/turn.h"
#include "app/startup.h"
#include "app/window_proc.h"
#include "base/platform.h"
#include "qt/qimage_canvas.h"
#include "render/projection.h"

namespace {

using namespace tesseron;

void SetUpView(HeadlessPlatform& platform) {
    ResetCoreState();
    SetPlatform(&platform);
    StartView();
}

// Arguments: client width, height, and 1 for a frame in mid-turn.
void BM_PaintFrame(benchmark::State& state) {
    const Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    HeadlessPlatform platform(size);
    SetUpView(platform);
    if (state.range(2)) {
        StartTurn(2);
        Animation.TurnAngle = 40;
        RefreshView();
    }
    QImageCanvas canvas;
    for (auto _ : state) {
        OnPaint(canvas);
        benchmark::DoNotOptimize(canvas.BackBuffer().constBits());
    }
    Animation.TurnCode = -1;
    SetPlatform(nullptr);
}
BENCHMARK(BM_PaintFrame)
    ->Args({240, 268, 0})
    ->Args({240, 268, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_RefreshView(benchmark::State& state) {
    HeadlessPlatform platform({240, 268});
    SetUpView(platform);
    for (auto _ : state) {
        RefreshView();
        benchmark::DoNotOptimize(ScreenPointTable);
    }
    SetPlatform(nullptr);
}
BENCHMARK(BM_RefreshView);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
