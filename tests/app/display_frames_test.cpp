// SPDX-License-Identifier: GPL-3.0-or-later
// Smooth turns: the pictures between two ticks. They add pictures and change nothing else: the
// same events with and without them leave the same state after every tick; within a turn the
// pictures only move forward, never past the angle the next tick sets; and frames are asked for
// only while a turn moves.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "animation/turn.h"
#include "app/input_router.h"
#include "base/settings.h"
#include "input/view_input.h"
#include "model/cube.h"
#include "model/history.h"
#include "render/faces_in_view.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_canvas.h"
#include "support/recording_platform.h"
#include "ui/commands.h"

namespace tesseron {
namespace {

// Everything a tick or an event may change.
struct Snapshot {
    AnimationState Turn;
    FaceletArray Cube;
    MoveHistoryState History;
    PlaybackQueueState Queue;
    ScrambleState Scrambling;
    std::array<ScreenPoint, VertexRoom> Screen;
    std::array<Vertex, VertexRoom> InView;
    Matrix3 View;
    ProjectionState Fit;
    FacesInViewState Faces;
    SliderState Bars;
    PainterState Paint;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    // What the status strip shows follows the paints, which the pictures add.
    PainterState paint = Painter;
    paint.StatusLine.clear();
    return {Animation,       Facelets,   MoveHistory, PlaybackQueue, Scramble, ScreenPointTable,
            ViewVertexTable, ViewMatrix, Projection,  FacesInView,   Sliders,  paint};
}

// The turning copies as a refresh at `angle` would project them.
std::array<ScreenPoint, VertexRoom> ProjectedAt(double angle) {
    const auto screen = ScreenPointTable;
    const auto inView = ViewVertexTable;
    const double own = Animation.TurnAngle;
    owned::Animation.TurnAngle = angle;
    PrepareVertices();
    ApplyViewMatrix();
    ProjectVertices(Projection.ViewScale, Projection.HalfWidth, Projection.HalfHeight);
    const auto projected = ScreenPointTable;
    owned::Animation.TurnAngle = own;
    owned::ScreenPointTable = screen;
    owned::ViewVertexTable = inView;
    return projected;
}

class InBetweenFrames : public test::CoreTest {
  protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        owned::Settings.HideSliders = 1; // the arrow keys turn the view
        test::FitIdentityView();
        OnPaint(canvas);
    }

    // One thing a user or the timer does; false for the tick.
    bool Event(std::mt19937& random) {
        const int kind = std::uniform_int_distribution<int>(0, 99)(random);
        if (kind < 45) {
            OnTimerTick();
            return false;
        }
        if (kind < 65) {
            OnKeyDown(DigitKey(1 + static_cast<int>(random() % 9)), false);
            OnKeyUp();
        } else if (kind < 75) {
            static constexpr Key arrows[] = {Key::Left, Key::Up, Key::Right, Key::Down};
            OnKeyDown(arrows[random() % 4], false);
            OnKeyUp();
        } else if (kind < 85) {
            static constexpr int commands[] = {CommandUndo, CommandRedo, CommandResetView,
                                               CommandReset, CommandRandom};
            OnCommand(commands[random() % 5]);
        } else if (kind < 90) {
            platform.Client = {static_cast<int>(200 + random() % 300),
                               static_cast<int>(200 + random() % 300)};
            OnSize();
        } else {
            owned::Settings.AnimationStep = random() % 2 ? 10.0 : 25.0;
        }
        OnPaint(canvas);
        return true;
    }

    test::ScopedRecordingPlatform platform;
    test::RecordingCanvas canvas;
};

TEST_F(InBetweenFrames, TheStateAfterEveryTickIsTheSameWithPicturesBetween) {
    const unsigned seed = 20261223;
    const int events = 1500;
    // Without pictures between the ticks.
    std::vector<Snapshot> plain;
    {
        std::mt19937 random(seed);
        for (int i = 0; i < events; ++i)
            if (!Event(random)) plain.push_back(Take());
    }
    test::StartCore();
    owned::Settings.HideSliders = 1;
    platform.Client = {240, 268};
    test::FitIdentityView();
    OnPaint(canvas);
    // The same events, with frames at random moments between them.
    std::mt19937 random(seed), frames(7);
    size_t tick = 0;
    double progress = 0;
    int shown = 0;
    for (int i = 0; i < events; ++i) {
        const int before = static_cast<int>(frames() % 4);
        for (int k = 0; k < before; ++k) {
            progress = std::min(1.0, progress + 0.05 + static_cast<double>(frames() % 30) / 100.0);
            const double angle = Projection.TurnAngleShown;
            OnDisplayFrame(progress);
            OnPaint(canvas);
            shown += Projection.TurnAngleShown != angle;
        }
        if (Event(random)) continue;
        progress = 0;
        ASSERT_LT(tick, plain.size());
        ASSERT_TRUE(Take() == plain[tick]) << "after tick " << tick << " (event " << i << ")";
        ++tick;
    }
    EXPECT_EQ(tick, plain.size());
    EXPECT_GT(shown, 100); // the run did show turns between ticks
}

TEST_F(InBetweenFrames, PicturesMoveForwardUpToTheNextTicksAngle) {
    for (const double step : {10.0, 25.0, 90.0}) {
        owned::Settings.AnimationStep = step;
        OnKeyDown(Key::Digit1, false); // a turn, started between two ticks
        OnKeyUp();
        OnPaint(canvas);
        double last = 0, progress = 0.3;
        int pictures = 0;
        while (Animation.TurnCode != NoMove) {
            const double from = Animation.TurnAngle;
            for (int k = 0; k < 5; ++k) {
                progress = std::min(1.0, progress + 0.2);
                OnDisplayFrame(progress);
                const double shown = Projection.TurnAngleShown;
                EXPECT_GE(shown, last);
                EXPECT_GE(shown, from);
                EXPECT_LE(shown, std::min(from + step, 90.0));
                EXPECT_LT(shown, 90.0);
                // The picture is the turn as it would stand at that angle.
                EXPECT_EQ(ScreenPointTable, ProjectedAt(shown)) << "at " << shown;
                pictures += shown != last;
                last = shown;
            }
            OnTimerTick();
            progress = 0;
            if (Animation.TurnCode != NoMove) {
                // The tick takes the turn to its own angle, which the pictures led up to.
                EXPECT_GE(Animation.TurnAngle, last);
                last = Animation.TurnAngle;
            }
        }
        EXPECT_GE(pictures, 3) << "step " << step;
        EXPECT_EQ(Projection.TurnAngleShown, 0.0);
    }
}

TEST_F(InBetweenFrames, FramesAreAskedForOnlyWhileATurnMoves) {
    platform.Clear();
    OnPaint(canvas);
    OnDisplayFrame(0.5);
    EXPECT_EQ(platform.FrameRequests, 0) << "at rest";

    OnKeyDown(Key::Digit1, false);
    OnKeyUp();
    OnPaint(canvas);
    EXPECT_EQ(platform.FrameRequests, 1);
    OnDisplayFrame(0.5);
    EXPECT_EQ(platform.FrameRequests, 2);
    while (Animation.TurnCode != NoMove) OnTimerTick();
    platform.Clear();
    OnPaint(canvas);
    OnDisplayFrame(0.7);
    EXPECT_EQ(platform.FrameRequests, 0) << "after the turn";

    // A scramble's turns complete on their first tick: nothing to show between.
    OnCommand(CommandRandom);
    OnTimerTick();
    ASSERT_NE(Animation.TurnCode, -1);
    platform.Clear();
    OnPaint(canvas);
    OnDisplayFrame(0.5);
    EXPECT_EQ(platform.FrameRequests, 0) << "scramble";
    EXPECT_EQ(Projection.TurnAngleShown, Animation.TurnAngle);
    while (Scramble.ScrambleRemaining != 0 || Animation.TurnCode != NoMove) OnTimerTick();

    // Switched off: the turn shows only the ticks' pictures.
    owned::DisplayFrames.SmoothTurns = 0;
    OnKeyDown(Key::Digit1, false);
    OnKeyUp();
    platform.Clear();
    OnPaint(canvas);
    OnDisplayFrame(0.5);
    EXPECT_EQ(platform.FrameRequests, 0) << "smooth turns off";
    EXPECT_EQ(Projection.TurnAngleShown, 0.0);
}

} // namespace
} // namespace tesseron
