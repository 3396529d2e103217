// SPDX-License-Identifier: GPL-3.0-or-later
// The picture on screen follows the model. A long random sequence of what a user does (turns
// by key and by drag, ticks, the pictures of smooth turns between them, resets during turns,
// undo, redo, markers, view drags, sliders, arrow keys, resizes) runs through the window
// procedure on a screen that repaints only what the core asks for, each paint clipped to that
// region. After every event:
// - every pixel that differs between a fresh frame before and a fresh frame after lies in the
//   region the core asked to repaint;
// - the screen, and the back buffer the paints drew into, equal a fresh frame of the model.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "app/input_router.h"
#include "app/startup.h"
#include "base/settings.h"
#include "input/view_input.h"
#include "model/cube.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "support/owned_state.h"
#include "support/simulated_screen.h"
#include "ui/commands.h"

namespace tesseron {
namespace {

// Pixels of `after` that differ from `before` (same size) outside `allowed`, with the first
// few named.
struct Difference {
    int Outside = 0;
    std::string Where;
};

Difference DifferenceOutside(const QImage& before, const QImage& after, const QRegion& allowed) {
    Difference d;
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            if (pa[x] == pb[x] || allowed.contains(QPoint(x, y))) continue;
            if (d.Outside++ < 4)
                d.Where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    return d;
}

class Picture : public ::testing::Test {
  protected:
    void Start(int hideBars, Size client,
               test::SimulatedScreen::Delivery delivery = test::SimulatedScreen::Delivery::Copy) {
        ResetCoreState();
        owned::Settings.HideSliders = hideBars;
        screen_ = std::make_unique<test::SimulatedScreen>(client, delivery);
        SetPlatform(screen_.get());
        StartView();
        screen_->InvalidateAll();
        screen_->PaintPending();
        screen_->TakeAsked();
    }
    void TearDown() override {
        SetPlatform(nullptr);
        ResetCoreState();
    }

    ScreenPoint RandomPoint() {
        const Size c = screen_->ClientSize();
        return {Uniform(-20, c.width + 20), Uniform(-20, c.height + 20)};
    }
    ScreenPoint CentreOf(int facelet) {
        const FaceletCorners q = CornersOnScreen(Facelets.Records[facelet]);
        return {(q.p[0].x + q.p[1].x + q.p[2].x + q.p[3].x) / 4,
                (q.p[0].y + q.p[1].y + q.p[2].y + q.p[3].y) / 4};
    }
    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    void Drag(ScreenPoint from, ScreenPoint to) {
        OnPointerDown(from.x, from.y);
        for (int step = 1; step <= 3; ++step)
            OnPointerMove(from.x + (to.x - from.x) * step / 3, from.y + (to.y - from.y) * step / 3);
        OnPointerUp(to.x, to.y);
    }

    // One thing a user (or the timer) does; returns its name for the failure message.
    std::string RandomEvent() {
        if (Uniform(0, 3) == 0) {
            // A refresh of the display between two ticks.
            progress_ = std::min(1.0, progress_ + Uniform(5, 40) / 100.0);
            OnDisplayFrame(progress_);
            return "display frame at " + std::to_string(progress_);
        }
        const int kind = Uniform(0, 99);
        if (kind < 40) {
            progress_ = 0;
            OnTimerTick();
            return "tick";
        }
        if (kind < 52) {
            const int digit = Uniform(1, 9);
            OnKeyDown(DigitKey(digit), false);
            OnKeyUp();
            return "key " + std::to_string(digit);
        }
        if (kind < 60) {
            const int face = Uniform(0, 5), a = Uniform(0, 8), b = Uniform(0, 8);
            Drag(CentreOf(9 * face + a), Uniform(0, 3) ? CentreOf(9 * face + b) : RandomPoint());
            return "pointer from facelet " + std::to_string(9 * face + a);
        }
        if (kind < 67) {
            Drag(RandomPoint(), RandomPoint());
            return "drag";
        }
        if (kind < 71) {
            static constexpr Key arrows[] = {Key::Left, Key::Up, Key::Right, Key::Down};
            const Key key = arrows[Uniform(0, 3)];
            for (int i = 0; i < Uniform(1, 6); ++i) OnKeyDown(key, i > 0);
            OnKeyUp();
            return "arrow";
        }
        if (kind < 74) {
            OnKeyDown(Uniform(0, 1) ? Key::Enter : Key::Digit5, false);
            OnKeyUp();
            return "enter or 5";
        }
        if (kind < 90) {
            static constexpr int commands[] = {
                CommandReset,       CommandUndo,         CommandUndo,     CommandRedo,
                CommandFaceMarkers, CommandClearHistory, CommandResetView};
            const int command = commands[Uniform(0, 6)];
            OnCommand(command);
            return "command " + std::to_string(command);
        }
        if (kind < 92) {
            OnCommand(CommandRandom);
            return "random";
        }
        if (Settings.HideSliders == 0 && kind < 97) {
            const Rect* controls[] = {&Sliders.TopSliderRect, &Sliders.LeftSliderRect,
                                      &Sliders.RightSliderRect, &Sliders.LeftResetButton,
                                      &Sliders.RightResetButton};
            const Rect& r = *controls[Uniform(0, 4)];
            Drag({Uniform(r.left, r.right), Uniform(r.top, r.bottom)}, RandomPoint());
            return "slider or reset button";
        }
        const Size size{Uniform(150, 520), Uniform(150, 560)};
        screen_->Resize(size);
        return "resize to " + std::to_string(size.width) + "x" + std::to_string(size.height);
    }

    void RunSequence(int events) {
        QImage before = test::FreshFrame();
        for (int i = 0; i < events; ++i) {
            const std::string event = RandomEvent();
            const QRegion asked = screen_->TakeAsked();
            const QImage after = test::FreshFrame();
            if (after.size() == before.size()) {
                const Difference d = DifferenceOutside(before, after, asked);
                ASSERT_EQ(d.Outside, 0)
                    << "event " << i << ", " << event
                    << ": changed pixels outside the repaint region:" << d.Where;
            }
            screen_->PaintPending();
            const Difference stale = DifferenceOutside(after, screen_->Screen(), QRegion());
            ASSERT_EQ(stale.Outside, 0)
                << "event " << i << ", " << event << ": the screen differs from a fresh frame at"
                << stale.Where;
            const QImage kept = screen_->Canvas().Frame();
            if (kept.size() == after.size()) {
                const Difference buffer = DifferenceOutside(after, kept, QRegion());
                ASSERT_EQ(buffer.Outside, 0)
                    << "event " << i << ", " << event
                    << ": the back buffer differs from a fresh frame at" << buffer.Where;
            }
            before = after;
        }
    }

    std::mt19937 random_{20261222};
    double progress_ = 0; // through the tick interval
    std::unique_ptr<test::SimulatedScreen> screen_;
};

TEST_F(Picture, FollowsTheModelWithTheSlidersHidden) {
    Start(1, {240, 268});
    RunSequence(700);
}

TEST_F(Picture, FollowsTheModelWithTheSlidersShown) {
    Start(0, {330, 360});
    RunSequence(700);
}

// Drawn straight into the screen's image, which keeps the last frame outside each region.
TEST_F(Picture, FollowsTheModelDrawnStraightIntoTheScreen) {
    for (const int hideBars : {1, 0}) {
        Start(hideBars, {300, 330}, test::SimulatedScreen::Delivery::Direct);
        RunSequence(500);
    }
}

} // namespace
} // namespace tesseron
