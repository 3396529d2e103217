// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of painting, the program's canvas side by side with the one it had before
// (QPainterCanvas: whole frames, all through QPainter):
// - one whole frame, at rest and mid-turn;
// - one whole frame of a view that turns a degree each time, as in a drag: shapes never seen
//   before, so that nothing kept from an earlier frame helps;
// - one timer tick mid-turn, with the paint of the region it asks for and the copy of that
//   region to a window-sized screen image, as the view does;
// - one in-between frame of a smooth turn, the same way;
// - one full refresh of the core;
// - one simulated second of a held digit key, as the window lives it (BM_HeldKeySecond): the
//   one before repeats its angles, so that the outlines of the turn come from what the canvas
//   keeps; here every angle of the turning layer is new.
// Arguments: client width and height; 1 for mid-turn; 0 for today's canvas, 1 for the one
// before.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "animation/turn.h"
#include "app/input_router.h"
#include "app/startup.h"
#include "base/platform.h"
#include "input/keys.h"
#include "qpainter_canvas.h"
#include "qt/qimage_canvas.h"
#include "render/lattice.h"
#include "render/projection.h"

namespace {

using namespace tesseron;

std::unique_ptr<Canvas> CanvasOf(int64_t path) {
    if (path == 0) return std::make_unique<QImageCanvas>();
    return std::make_unique<QPainterCanvas>();
}

const QImage& BufferOf(const Canvas& canvas) {
    if (const auto* c = dynamic_cast<const QImageCanvas*>(&canvas)) return c->BackBuffer();
    return static_cast<const QPainterCanvas&>(canvas).BackBuffer();
}

// A view of the given size: what the core asks to repaint gathers in a region; a paint draws
// that region (the canvas before drew the whole frame) and copies it to the screen image.
class BenchScreen final : public HeadlessPlatform {
  public:
    BenchScreen(Size client, std::unique_ptr<Canvas> canvas)
        : HeadlessPlatform(client), canvas_(std::move(canvas)),
          screen_(client.width, client.height, QImage::Format_RGB32) {
        screen_.fill(Qt::white);
    }
    void InvalidateRect(const Rect& r) override {
        pending_ += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top) &
                    QRect(0, 0, screen_.width(), screen_.height());
    }
    void InvalidateAll() override { pending_ = QRect(0, 0, screen_.width(), screen_.height()); }
    void UpdateWindow() override {
        if (pending_.isEmpty()) return;
        PaintRegion region;
        for (const QRect& r : pending_)
            region.Add({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        OnPaint(*canvas_, region);
        QPainter p(&screen_);
        p.setClipRegion(pending_);
        p.drawImage(0, 0, BufferOf(*canvas_));
        pending_ = QRegion();
    }
    const QImage& Screen() const { return screen_; }
    // The canvas forgets the outlines it keeps (a canvas that keeps none has nothing to forget).
    void ForgetOutlines() {
        if (auto* c = dynamic_cast<QImageCanvas*>(canvas_.get())) c->ForgetOutlines();
    }

  private:
    std::unique_ptr<Canvas> canvas_;
    QImage screen_;
    QRegion pending_;
};

void SetUpView(Platform& platform) {
    ResetCoreState();
    SetPlatform(&platform);
    StartView();
}

void SetLabel(benchmark::State& state) { state.SetLabel(state.range(3) == 0 ? "now" : "before"); }

void BM_PaintFrame(benchmark::State& state) {
    const Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    HeadlessPlatform platform(size);
    SetUpView(platform);
    if (state.range(2)) {
        StartTurn(2);
        SetTurnAngle(40);
        RefreshView();
    }
    const std::unique_ptr<Canvas> canvas = CanvasOf(state.range(3));
    for (auto _ : state) {
        OnPaint(*canvas);
        benchmark::DoNotOptimize(BufferOf(*canvas).constBits());
    }
    SetLabel(state);
    DropTurn();
    SetPlatform(nullptr);
}

void BM_PaintDraggedView(benchmark::State& state) {
    const Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    HeadlessPlatform platform(size);
    SetUpView(platform);
    if (state.range(2)) {
        StartTurn(2);
        SetTurnAngle(40);
    }
    const std::unique_ptr<Canvas> canvas = CanvasOf(state.range(3));
    for (auto _ : state) {
        RotateViewY(1);
        RotateViewX(0.25);
        RefreshView();
        OnPaint(*canvas);
        benchmark::DoNotOptimize(BufferOf(*canvas).constBits());
    }
    SetLabel(state);
    DropTurn();
    SetPlatform(nullptr);
}

// A tick of a turn that is in progress: the layer's old and new boxes and the status strip
// repainted. The angle goes back each time so that the turn never completes.
void BM_TickMidTurn(benchmark::State& state) {
    const Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    BenchScreen screen(size, CanvasOf(state.range(3)));
    SetUpView(screen);
    screen.InvalidateAll();
    screen.UpdateWindow();
    StartTurn(2);
    SetTurnAngle(30);
    RefreshView();
    screen.UpdateWindow();
    for (auto _ : state) {
        SetTurnAngle(30);
        OnTimerTick();
        benchmark::DoNotOptimize(screen.Screen().constBits());
    }
    SetLabel(state);
    DropTurn();
    SetPlatform(nullptr);
}

// An in-between frame of a smooth turn: a step of a few degrees between two ticks.
void BM_DisplayFrame(benchmark::State& state) {
    const Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    BenchScreen screen(size, CanvasOf(state.range(3)));
    SetUpView(screen);
    screen.InvalidateAll();
    screen.UpdateWindow();
    StartTurn(2);
    SetTurnAngle(30);
    RefreshView();
    OnTimerTick();
    int step = 0;
    for (auto _ : state) {
        // A quarter of the tick interval on, each time from the tick's own angle (what is on
        // screen stays as it was: the boxes follow it).
        step = step % 4 + 1;
        ForgetAngleShownAhead();
        OnDisplayFrame(0.25 * step);
        benchmark::DoNotOptimize(screen.Screen().constBits());
    }
    SetLabel(state);
    DropTurn();
    SetPlatform(nullptr);
}

// One second of a digit key held down, simulated on a clock of its own that runs on from one
// iteration to the next: the 60 ms tick at the set speed (AStep 10, a quarter turn in nine
// ticks), the key's repeats every 40 ms as the view passes them on (each starts a turn once the
// one before has ended), and a display frame every 1/60 s between, each painting the region that
// changed and copying it to the screen image. Whenever a turn starts, the canvas forgets the
// outlines it keeps and the cube at rest is painted once more, outside the timing: the blocks at
// rest come from what it keeps, as in the window, and no outline of the turning layer comes from
// an earlier turn (a held key turns the same slice through the same angles again).
void BM_HeldKeySecond(benchmark::State& state) {
    const Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    BenchScreen screen(size, CanvasOf(state.range(2)));
    SetUpView(screen);
    screen.InvalidateAll();
    screen.UpdateWindow();
    const Key key = DigitKey(3);
    OnKeyDown(key, false);
    OnKeyUp();
    DropTurn();
    RefreshView();
    screen.UpdateWindow();
    constexpr double Tick = 60, Repeat = 40, Frame = 1000.0 / 60;
    double now = 0, lastTick = 0, nextTick = Tick, nextRepeat = 0, nextFrame = Frame;
    long long frames = 0, turns = 0;
    for (auto _ : state) {
        const double end = now + 1000;
        while (true) {
            const double next = std::min({nextTick, nextRepeat, nextFrame});
            if (next >= end) break;
            now = next;
            if (now == nextTick) {
                lastTick = now;
                nextTick += Tick;
                OnTimerTick();
            } else if (now == nextRepeat) {
                nextRepeat += Repeat;
                if (Animation.TurnCode == NoMove) {
                    state.PauseTiming();
                    screen.ForgetOutlines();
                    screen.InvalidateAll();
                    screen.UpdateWindow();
                    state.ResumeTiming();
                    ++turns;
                }
                OnKeyDown(key, true);
                // Qt paints what the key asked for on its next pass through the event loop.
                screen.UpdateWindow();
            } else {
                nextFrame += Frame;
                if (Animation.TurnCode != NoMove) {
                    OnDisplayFrame((now - lastTick) / Tick);
                    ++frames;
                }
            }
            benchmark::DoNotOptimize(screen.Screen().constBits());
        }
        now = end;
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(turns) / static_cast<double>(state.iterations()));
    state.SetLabel(state.range(2) == 0 ? "now" : "before");
    DropTurn();
    SetPlatform(nullptr);
}

void Sizes(benchmark::internal::Benchmark* b, bool restToo) {
    for (int path : {0, 1})
        for (auto [w, h] : {std::pair{240, 268}, {480, 536}, {1920, 1080}})
            for (int midTurn : {0, 1})
                if (midTurn || restToo) b->Args({w, h, midTurn, path});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_PaintFrame)->Apply([](auto* b) { Sizes(b, true); });
BENCHMARK(BM_PaintDraggedView)->Apply([](auto* b) { Sizes(b, true); });
BENCHMARK(BM_TickMidTurn)->Apply([](auto* b) { Sizes(b, false); });
BENCHMARK(BM_DisplayFrame)->Apply([](auto* b) { Sizes(b, false); });
BENCHMARK(BM_HeldKeySecond)
    ->ArgsProduct({{480}, {536}, {0, 1}})
    ->ArgsProduct({{1920}, {1080}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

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
