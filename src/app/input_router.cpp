// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: timer tick; keys; pointer; size, paint and commands.

#include "app/input_router.h"

#include <algorithm>

#include "animation/playback.h"
#include "animation/turn.h"
#include "base/platform.h"
#include "base/settings.h"
#include "input/drag.h"
#include "input/letter_keys.h"
#include "input/pointer.h"
#include "input/view_input.h"
#include "model/history.h"
#include "render/painter.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "ui/commands.h"
#include "ui/construct.h"
#include "ui/move_list.h"
#include "ui/solution.h"

namespace tesseron {

namespace owned {
InputState Input;
} // namespace owned
const InputState& Input = owned::Input;
namespace owned {
DisplayFrameState DisplayFrames;
} // namespace owned
const DisplayFrameState& DisplayFrames = owned::DisplayFrames;

void ResetInput() {
    owned::Input = InputState{};
    owned::DisplayFrames = DisplayFrameState{};
}

void SetKeyLayoutMode(int mode) {
    if (mode >= 0 && mode <= 2) owned::Input.KeyLayoutMode = mode;
}

namespace {

// A turn has started, or only the history changed (a drag that turned nothing still cuts the
// redo part): the turn counter and the picture switch at once, not at the next tick.
void ShowTurnStarted() { InvalidateCubeExtent(); }

bool CubeBusy() {
    return Animation.TurnCode != NoMove || PlaybackQueue.PlaybackActive ||
           Scramble.ScrambleRemaining != 0;
}

// Keys 1..9 by layout mode; NoMove: no turn.
constexpr int KeyMap[9][3] = {
    {16, 6, 1},     {14, NoMove, NoMove},     {12, 7, 0},     // 1, 2, 3
    {NoMove, 8, 3}, {NoMove, NoMove, NoMove}, {NoMove, 9, 2}, // 4, 5, 6
    {17, 10, 5},    {15, NoMove, NoMove},     {13, 11, 4},    // 7, 8, 9
};

} // namespace

std::string StatusLineText() {
    if (Construct.ConstructMode) return ConstructStatusText();
    // A first hint or random position waits while the solver's tables are read or built.
    return HintPreparingTables() || RandomPositionPreparingTables() ? PreparingTablesText
                                                                    : TurnCounterText();
}

int KeyMapMove(Key key, int layoutMode) {
    const int digit = DigitOfKey(key);
    if (digit == 0 || layoutMode < 0 || layoutMode > 2) return NoMove;
    return KeyMap[digit - 1][layoutMode];
}

namespace {

// A turn is shown moving between the ticks.
bool TurnShownMoving() {
    return owned::DisplayFrames.SmoothTurns && Animation.TurnCode != NoMove &&
           !Animation.InstantTurns && !SolutionDialogRunning() && Settings.AnimationStep > 0;
}

// The tick's own work: the turn in progress, else one scramble turn, else one playback entry.
void TickWork();

// The stretch that starts at a tick, or (a turn started between ticks) now.
void StartStretch(double progress) {
    owned::DisplayFrames.StretchCode = Animation.TurnCode;
    owned::DisplayFrames.StretchAngle = Animation.TurnAngle;
    owned::DisplayFrames.StretchStart = progress;
}

} // namespace

void OnTimerTick() {
    // The tick decides the angle; what was shown ahead of it is taken back into the tick's own
    // refresh.
    ForgetAngleShownAhead();
    TickWork();
    StartStretch(0);
}

void OnDisplayFrame(double tickProgress) {
    if (!TurnShownMoving()) return;
    DisplayFrameState& f = owned::DisplayFrames;
    const double progress = std::clamp(tickProgress, 0.0, 1.0);
    if (f.StretchCode != Animation.TurnCode || f.StretchAngle != Animation.TurnAngle)
        StartStretch(progress);
    const double through =
        f.StretchStart >= 1 ? 1.0 : (progress - f.StretchStart) / (1 - f.StretchStart);
    const double angle = InBetweenAngle(through);
    // Never back: a frame late after a refresh shows at least what was shown.
    if (angle > Projection.TurnAngleShown) {
        ShowTurnAt(angle);
        ThePlatform().UpdateWindow();
    }
    ThePlatform().RequestDisplayFrame();
}

namespace {

void TickWork() {
    if (Animation.TurnCode != NoMove) {
        // The first tick switches the picture from the cube at rest to the three lists.
        // The turn counter moves as a turn starts, not with its ticks: the status strip only
        // when it does not show the text of now.
        if (Animation.TurnAngle == 0.0) RefreshView(WithStatus::No);
        const TurnProgress progress = AdvanceTurn();
        RefreshTurningLayer();
        if (StatusLineText() != Painter.StatusLine) InvalidateStatusStrip();
        // The cube at rest is drawn differently from the blocks of the turn outside the layer
        // too (outline overlaps, face markers, colours reset during the turn).
        if (progress.Completed) InvalidateCubeExtent();
        ThePlatform().UpdateWindow();
        return;
    }
    // A scramble or playback entry starts a turn, resets the cube or only moves the counter on;
    // the face markers come back when a playback ends.
    if (ScrambleTick() || PlaybackTick()) {
        RefreshView();
        ThePlatform().UpdateWindow();
    }
}

} // namespace

void OnKeyDown(Key key, bool alreadyDown) {
    InputState& in = owned::Input;
    ++in.KeyRepeatCount;
    if (!CubeBusy() && !Construct.ConstructMode) {
        const int viewCode =
            IsLetterKey(key) ? LetterViewMove(key) : KeyMapMove(key, in.KeyLayoutMode);
        if (viewCode >= 0) {
            ClearInstantTurns();
            StartTurn(MapViewMove(viewCode));
            RecordMove();
            ShowTurnStarted();
            in.KeyRepeatCount = 0;
            return;
        }
    }
    if (DigitOfKey(key) == 5 && !alreadyDown) {
        in.KeyLayoutMode = in.KeyLayoutMode >= 2 ? 0 : in.KeyLayoutMode + 1;
        ThePlatform().InvalidateAll();
        ThePlatform().UpdateWindow();
    }
    if (key == Key::Enter && in.KeyRepeatCount <= 2) {
        OnCommand(CommandResetView);
        return;
    }
    if (in.KeyRepeatCount % 4 == 1 && Settings.HideSliders != 0 && IsArrowKey(key))
        ArrowKeyRotation(key, in.KeyRepeatCount);
}

void OnKeyUp() { owned::Input.KeyRepeatCount = 0; }

void OnPointerDown(int x, int y) { PointerDown(x, y); }

void OnPointerMove(int x, int y) { PointerMove(x, y); }

void OnPointerUp(int x, int y) {
    if (Construct.ConstructMode) {
        ConstructTap(x, y);
        CancelGesture();
        return;
    }
    if (CubeBusy()) {
        CancelGesture();
        return;
    }
    if (FinishFaceletDrag(x, y)) ShowTurnStarted();
}

void OnSize() {
    FitViewToWindow();
    LayOutSliders(ThePlatform().ClientSize());
    ThePlatform().InvalidateAll();
    ThePlatform().UpdateWindow();
}

void OnPaint(Canvas& canvas) { OnPaint(canvas, PaintRegion::Whole(ThePlatform().ClientSize())); }

void OnPaint(Canvas& canvas, const PaintRegion& region) {
    PaintMainWindow(canvas, ThePlatform().ClientSize(),
                    {StatusLineText(), owned::Input.KeyLayoutMode, SolutionDialogRunning()},
                    region);
    // Every start of a turn and every tick of one paints, so the frames go on from here while
    // the turn moves, and stop with it.
    if (TurnShownMoving()) ThePlatform().RequestDisplayFrame();
}

bool OnCommand(int command) { return DispatchCommand(command); }

bool OnMoveListClick(int row) { return ClickMoveListRow(row); }

} // namespace tesseron
