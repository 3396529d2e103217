// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/input_router.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "animation/playback.h"
#include "animation/turn.h"
#include "app/settings_file.h"
#include "base/settings.h"
#include "input/drag.h"
#include "input/pointer.h"
#include "input/view_input.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_canvas.h"
#include "support/recording_platform.h"
#include "ui/commands.h"
#include "ui/construct.h"

namespace tesseron {
namespace {

class InputRouter : public test::CoreTest {
  protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        test::FitIdentityView();
    }
    // A key press as the window sees it: key-down, then key-up.
    void Press(Key key) {
        OnKeyDown(key, false);
        OnKeyUp();
    }
    void FinishTurn() {
        for (int i = 0; i < 1000 && Animation.TurnCode != NoMove; ++i) OnTimerTick();
    }
    ScreenPoint CentreOf(int facelet) {
        int x = 0, y = 0;
        for (std::int8_t v : Facelets.Records[facelet].Corner) {
            x += ScreenPointTable[v].x;
            y += ScreenPointTable[v].y;
        }
        return {x / 4, y / 4};
    }
    void DragPointer(ScreenPoint from, ScreenPoint to) {
        OnPointerDown(from.x, from.y);
        OnPointerMove(to.x, to.y);
        OnPointerUp(to.x, to.y);
    }
    test::ScopedRecordingPlatform platform;
    test::RecordingCanvas canvas;
};

TEST_F(InputRouter, KeyTurnRefusals) {
    struct Case {
        const char* Name;
        void (*Set)();
        bool Turns;
    } cases[] = {
        {"idle", [] {}, true},
        {"turn animating", [] { StartTurn(6); }, false},
        {"playback running", [] { owned::PlaybackQueue.PlaybackActive = true; }, false},
        {"scramble pending", [] { owned::Scramble.ScrambleRemaining = 2; }, false},
        {"construct mode", [] { owned::Construct.ConstructMode = true; }, false},
    };
    for (const Case& c : cases) {
        test::StartCore();
        test::FitIdentityView();
        c.Set();
        const int before = Animation.TurnCode;
        const int length = MoveHistory.HistoryLength;
        Press(Key::Digit3); // '3': code 12 in layout 0
        EXPECT_EQ(Animation.TurnCode, c.Turns ? 12 : before) << c.Name;
        EXPECT_EQ(MoveHistory.HistoryLength, length + (c.Turns ? 1 : 0)) << c.Name;
        // Key 5 cycles the layout whatever the state, but not on an auto-repeat.
        const int mode = Input.KeyLayoutMode;
        OnKeyDown(Key::Digit5, false);
        OnKeyDown(Key::Digit5, true);
        OnKeyUp();
        EXPECT_EQ(Input.KeyLayoutMode, (mode + 1) % 3) << c.Name;
    }
}

// Which input is taken in which state: every input against every state that may refuse it.
TEST_F(InputRouter, RefusalTable) {
    enum State { Idle, Animating, Playback, Scrambling, Constructing, StateCount };
    enum InputKind {
        KeyTurn,
        LetterTurn,
        ShiftedLetterTurn,
        PointerTurn,
        ViewDrag,
        ArrowKey,
        LayoutKey,
        EnterKey,
        InputCount
    };
    // Whether the input takes effect, by input and state.
    const bool taken[InputCount][StateCount] = {
        {true, false, false, false, false}, // digit key turn
        {true, false, false, false, false}, // letter key turn
        {true, false, false, false, false}, // letter key with Shift
        {true, false, false, false, false}, // pointer turn
        {true, true, true, true, true},     // free view drag (sliders hidden)
        {true, true, true, true, true},     // arrow key (sliders hidden)
        {true, true, true, true, true},     // key 5
        {true, true, true, true, true},     // Enter
    };
    const char* stateNames[] = {"idle", "animating", "playback", "scramble", "construct"};
    const char* inputNames[] = {"key turn",  "letter", "shifted letter", "pointer turn",
                                "view drag", "arrow",  "key 5",          "enter"};
    for (int state = 0; state < StateCount; ++state)
        for (int input = 0; input < InputCount; ++input) {
            test::StartCore();
            test::FitIdentityView();
            if (input == EnterKey) RotateViewY(20);
            switch (state) {
            case Animating: StartTurn(4); break;
            case Playback: owned::PlaybackQueue.PlaybackActive = true; break;
            case Scrambling: owned::Scramble.ScrambleRemaining = 3; break;
            case Constructing: owned::Construct.ConstructMode = true; break;
            default: break;
            }
            const int turn = Animation.TurnCode, length = MoveHistory.HistoryLength;
            const Matrix3 view = ViewMatrix;
            const int mode = Input.KeyLayoutMode;
            bool effect = false;
            switch (input) {
            case KeyTurn:
                Press(Key::Digit7);
                effect = Animation.TurnCode != turn && MoveHistory.HistoryLength == length + 1;
                break;
            case LetterTurn:
            case ShiftedLetterTurn:
                Press(input == LetterTurn ? Key::LetterF : Key::ShiftF);
                effect = Animation.TurnCode != turn && MoveHistory.HistoryLength == length + 1;
                break;
            case PointerTurn:
                DragPointer(CentreOf(0), CentreOf(2));
                effect = Animation.TurnCode != turn && MoveHistory.HistoryLength == length + 1;
                break;
            case ViewDrag:
                DragPointer({120, 5}, {150, 5});
                effect = ViewMatrix != view;
                break;
            case ArrowKey:
                Press(Key::Right);
                effect = ViewMatrix != view;
                break;
            case LayoutKey:
                Press(Key::Digit5);
                effect = Input.KeyLayoutMode == (mode + 1) % 3;
                break;
            case EnterKey:
                Press(Key::Enter);
                effect = ViewMatrix[0][0] == 1.0 && ViewMatrix[0][2] == 0.0;
                break;
            }
            EXPECT_EQ(effect, taken[input][state])
                << inputNames[input] << ", " << stateNames[state];
        }
}

// The inputs the sliders take away when they are shown.
TEST_F(InputRouter, ShownSlidersRefuseFreeDragsAndArrows) {
    owned::Settings.HideSliders = 0;
    const Matrix3 view = ViewMatrix;
    DragPointer({120, 250}, {160, 250});
    Press(Key::Left);
    EXPECT_EQ(ViewMatrix, view);
    // HideSliders other than 0 and 1: neither sliders nor free drags, but arrows still turn.
    owned::Settings.HideSliders = 2;
    DragPointer({120, 250}, {160, 250});
    EXPECT_EQ(ViewMatrix, view);
    Press(Key::Left);
    EXPECT_NE(ViewMatrix, view);
}

TEST_F(InputRouter, KeyMapInAllThreeLayouts) {
    const int expected[3][9] = {
        {16, 14, 12, -1, -1, -1, 17, 15, 13},
        {6, -1, 7, 8, -1, 9, 10, -1, 11},
        {1, -1, 0, 3, -1, 2, 5, -1, 4},
    };
    for (int mode = 0; mode < 3; ++mode)
        for (int digit = 0; digit < 9; ++digit) {
            EXPECT_EQ(KeyMapMove(DigitKey(digit + 1), mode), expected[mode][digit]);
            EXPECT_EQ(KeyMapMove(PadKey(digit + 1), mode), expected[mode][digit]); // keypad alike
        }
    EXPECT_EQ(KeyMapMove(Key::Other, 0), NoMove);
    EXPECT_EQ(KeyMapMove(Key::Left, 1), NoMove);
    EXPECT_EQ(KeyMapMove(Key::Digit1, 3), NoMove);
}

TEST_F(InputRouter, DigitKeysTurnRelativeToTheView) {
    owned::Settings.RotationMode = 1;
    const struct { double Y, X; } views[] = {{0, 0}, {90, 0}, {180, 0}, {0, 90}, {45, -30}};
    for (const auto& v : views) {
        test::StartCore();
        RotateViewY(v.Y);
        RotateViewX(v.X);
        test::FitIdentityView();
        for (int mode = 0; mode < 3; ++mode) {
            owned::Input.KeyLayoutMode = mode;
            for (int digit = 1; digit <= 9; ++digit) {
                const Key key = PadKey(digit);
                const int viewCode = KeyMapMove(key, mode);
                if (viewCode < 0) continue;
                OnKeyDown(key, false);
                EXPECT_EQ(Animation.TurnCode, MapViewMove(viewCode)) << v.Y << "," << v.X;
                OnKeyUp();
                FinishTurn();
            }
        }
    }
}

TEST_F(InputRouter, HeldDigitTurnsAgainOnlyAfterEachTurnEnds) {
    // The letter keys, with Shift or without, repeat as the digits do.
    const struct {
        Key Held;
        int Code;
    } cases[] = {{Key::Digit1, 16}, {Key::LetterR, 12}, {Key::ShiftU, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Held));
        test::StartCore();
        test::FitIdentityView();
        OnKeyDown(c.Held, false);
        EXPECT_EQ(Animation.TurnCode, c.Code);
        EXPECT_EQ(Input.KeyRepeatCount, 0); // reset after a key turn
        OnTimerTick();
        OnKeyDown(c.Held, true); // auto-repeat while animating: refused
        EXPECT_EQ(MoveHistory.HistoryLength, 1);
        EXPECT_EQ(Input.KeyRepeatCount, 1);
        FinishTurn();
        OnKeyDown(c.Held, true); // the first repeat after it starts the next turn
        EXPECT_EQ(Animation.TurnCode, c.Code);
        EXPECT_EQ(MoveHistory.HistoryLength, 2);
    }
}

TEST_F(InputRouter, HeldEnterResetsTheViewTwice) {
    RotateViewY(40);
    platform.Clear();
    for (int i = 0; i < 6; ++i) OnKeyDown(Key::Enter, i > 0);
    EXPECT_EQ(platform.WholeInvalidations, 2);
    OnKeyUp();
    OnKeyDown(Key::Enter, false);
    EXPECT_EQ(platform.WholeInvalidations, 3);
}

TEST_F(InputRouter, ArrowKeysOnKeyDowns1And5And9WithSlidersHidden) {
    int turned = 0;
    Matrix3 last = ViewMatrix;
    for (int i = 1; i <= 10; ++i) {
        OnKeyDown(Key::Left, i > 1);
        if (ViewMatrix != last) ++turned;
        last = ViewMatrix;
    }
    EXPECT_EQ(turned, 3);
    OnKeyUp();
    owned::Settings.HideSliders = 0;
    OnKeyDown(Key::Left, false);
    EXPECT_EQ(ViewMatrix, last);
    // Arrows turn the view even while a turn animates.
    owned::Settings.HideSliders = 1;
    StartTurn(0);
    OnKeyUp();
    OnKeyDown(Key::Up, false);
    EXPECT_NE(ViewMatrix, last);
}

TEST_F(InputRouter, PointerDragOnAFaceTurnsItsSlice) {
    DragPointer(CentreOf(0), CentreOf(1)); // Right 0 -> 1
    EXPECT_EQ(Animation.TurnCode, 1);
    EXPECT_EQ(MoveHistory.HistoryLength, 1);
    EXPECT_EQ(Drag.Mode, DragMode::None);
    FinishTurn();
    // A release on another face is ignored in favour of the direction: Right 5 dragged up to
    // the top face's centre reads as 5 -> 2, column 2 upwards.
    DragPointer(CentreOf(5), CentreOf(13));
    EXPECT_EQ(Drag.DragEndFacelet, 2);
    EXPECT_EQ(Animation.TurnCode, 10);
    FinishTurn();
    const int length = MoveHistory.HistoryLength;
    OnPointerDown(CentreOf(4).x, CentreOf(4).y); // a tap
    OnPointerUp(CentreOf(4).x, CentreOf(4).y);
    EXPECT_EQ(Animation.TurnCode, -1);
    EXPECT_EQ(MoveHistory.HistoryLength, length);
}

TEST_F(InputRouter, PointerUpWhileBusyTurnsNothing) {
    const ScreenPoint a = CentreOf(0), b = CentreOf(1);
    OnPointerDown(a.x, a.y);
    owned::Scramble.ScrambleRemaining = 1; // started after the drag began
    OnPointerUp(b.x, b.y);
    EXPECT_EQ(Animation.TurnCode, -1);
    EXPECT_EQ(Drag.Mode, DragMode::None);
    owned::Scramble.ScrambleRemaining = 0;
    StartTurn(5);
    OnPointerDown(a.x, a.y);
    OnPointerUp(b.x, b.y);
    EXPECT_EQ(Animation.TurnCode, 5);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
}

TEST_F(InputRouter, DragOffTheCubeTurnsTheViewOnlyWithSlidersHidden) {
    DragPointer({120, 10}, {140, 10}); // off the cube, top triangle: horizontal view drag
    EXPECT_NE(ViewMatrix[0][0], 1.0);
    EXPECT_EQ(Animation.TurnCode, -1);
    EXPECT_EQ(Drag.Mode, DragMode::None);

    test::StartCore();
    test::FitIdentityView();
    owned::Settings.HideSliders = 0;
    OnPointerDown(120, 250);
    EXPECT_EQ(Drag.Mode, DragMode::Facelet);
    EXPECT_EQ(Drag.DragStartFacelet, -1);
    OnPointerMove(160, 250);
    OnPointerUp(160, 250);
    EXPECT_EQ(ViewMatrix[0][0], 1.0);
    EXPECT_EQ(Animation.TurnCode, -1);
}

TEST_F(InputRouter, SlidersAndResetButtonsTakeThePointerWhenShown) {
    owned::Settings.HideSliders = 0;
    OnPointerDown(130, 10); // top slider, 10 pixels right of its centre
    EXPECT_EQ(Drag.Mode, DragMode::TopSlider);
    EXPECT_NEAR(Sliders.TopSliderAngle, 10 * 360.0 / 190, 1e-9);
    OnPointerMove(150, 10);
    EXPECT_NEAR(Sliders.TopSliderAngle, 30 * 360.0 / 190, 1e-9);
    OnPointerUp(150, 10);
    EXPECT_EQ(Drag.Mode, DragMode::None);
    OnPointerDown(10, 10); // left reset button: the view becomes the right slider's
    EXPECT_EQ(Drag.Mode, DragMode::Facelet);
    EXPECT_EQ(Sliders.TopSliderAngle, 0.0);
    EXPECT_EQ(ViewMatrix[0][0], 1.0);
    OnPointerUp(10, 10);
    OnPointerDown(230, 100); // right slider
    EXPECT_EQ(Drag.Mode, DragMode::RightSlider);
}

TEST_F(InputRouter, ConstructModeSendsEveryReleaseToTheConstructTap) {
    owned::Construct.ConstructMode = true;
    DragPointer(CentreOf(0), CentreOf(1));
    EXPECT_EQ(Animation.TurnCode, -1);
    EXPECT_EQ(Drag.Mode, DragMode::None);
}

TEST_F(InputRouter, TickCounts) {
    const struct {
        double Step;
        int Ticks;
    } cases[] = {{10, 9}, {7, 13}, {30, 3}, {90, 1}, {11, 9}};
    for (const auto& c : cases) {
        test::StartCore();
        test::FitIdentityView();
        owned::Settings.AnimationStep = c.Step;
        Press(Key::Digit9);
        int ticks = 0;
        while (Animation.TurnCode != NoMove) {
            OnTimerTick();
            ++ticks;
        }
        EXPECT_EQ(ticks, static_cast<int>(std::ceil(90 / c.Step))) << c.Step;
        EXPECT_EQ(ticks, c.Ticks);
    }
    // A scramble of 40 with instant turns lasts 80 ticks.
    test::StartCore();
    test::FitIdentityView();
    StartScramble();
    int ticks = 0;
    while (Scramble.ScrambleRemaining != 0 || Animation.TurnCode != NoMove) {
        OnTimerTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 80);
    EXPECT_EQ(MoveHistory.HistoryLength, 40);
}

// Random makes every turn instant until the user turns by hand: undo and redo after it stay
// instant, a key or pointer turn takes its ceil(90 / AnimationStep) ticks again.
TEST_F(InputRouter, KeyOrPointerTurnAfterRandomAnimatesAgain) {
    const auto ticksOfTheTurn = [] {
        int ticks = 0;
        while (Animation.TurnCode != NoMove && ticks < 1000) {
            OnTimerTick();
            ++ticks;
        }
        return ticks;
    };
    const auto scramble = [&] {
        OnCommand(CommandRandom);
        while (Scramble.ScrambleRemaining != 0 || Animation.TurnCode != NoMove) OnTimerTick();
    };
    owned::Settings.AnimationStep = 7; // 13 ticks a turn
    for (bool byKey : {true, false}) {
        scramble();
        OnCommand(CommandUndo);
        EXPECT_EQ(ticksOfTheTurn(), 1) << "undo after Random";
        if (byKey)
            Press(Key::Digit3);
        else
            DragPointer(CentreOf(0), CentreOf(1));
        ASSERT_NE(Animation.TurnCode, -1);
        EXPECT_EQ(ticksOfTheTurn(), 13) << (byKey ? "key" : "pointer");
        OnCommand(CommandUndo);
        EXPECT_EQ(ticksOfTheTurn(), 13) << "undo after a turn by hand";
    }
}

// A drag that leaves the view above it (onto the menu bar) reads as a drag upwards, the same
// as one that ends above the cube inside the view.
TEST_F(InputRouter, DragAboveTheViewTurnsUpwards) {
    const ScreenPoint front = CentreOf(22);
    DragPointer(front, {front.x, 3});
    const int inside = Animation.TurnCode;
    ASSERT_NE(inside, -1);
    FinishTurn();
    DragPointer(front, {front.x, -40});
    EXPECT_EQ(Animation.TurnCode, inside);
    FinishTurn();
    // And a drag onto the sticker straight above the front centre turns that way too.
    int above = 19;
    for (int neighbour : {21, 23, 25})
        if (CentreOf(neighbour).y < CentreOf(above).y) above = neighbour;
    DragPointer(front, CentreOf(above));
    EXPECT_EQ(Animation.TurnCode, inside);
}

TEST_F(InputRouter, TicksRefreshTheTurningLayerAndPaint) {
    OnPaint(canvas); // the status text is drawn: its strip comes with every box
    Press(Key::Digit3);
    platform.Clear();
    // The boxes come with one status strip: a paint has drawn the status text, and the strip
    // does not show the new count yet.
    OnTimerTick(); // first tick: whole cube, then the turning layer
    EXPECT_EQ(platform.Invalidated.size(), 5u);
    EXPECT_EQ(platform.Updates, 1);
    platform.Clear();
    OnTimerTick(); // the strip still shows "Turns=0/0": it comes with the boxes
    EXPECT_EQ(platform.Invalidated.size(), 3u);
}

// The turn counter moves as a turn starts, not with its ticks: a tick in mid-turn repaints the
// status strip only while the strip does not show the text of now.
TEST_F(InputRouter, MidTurnTicksLeaveOutTheStatusStripWhoseTextIsShown) {
    const auto touchesStrip = [&] {
        const Rect strip{0, Painter.PaintedHeight - Painter.StatusTextHeight, Painter.PaintedWidth,
                         Painter.PaintedHeight};
        return std::any_of(platform.Invalidated.begin(), platform.Invalidated.end(),
                           [&](const Rect& r) { return !IsEmpty(Intersection(r, strip)); });
    };
    OnPaint(canvas);
    Press(Key::Digit3);
    OnTimerTick();
    OnPaint(canvas); // "Turns=1/1" shown
    for (int tick = 0; tick < 3; ++tick) {
        platform.Clear();
        OnTimerTick();
        ASSERT_NE(Animation.TurnCode, NoMove);
        EXPECT_EQ(platform.Invalidated.size(), 2u) << "the turning layer's boxes only";
        EXPECT_FALSE(touchesStrip()) << "tick " << tick;
        OnPaint(canvas);
    }
    // The count changes in mid-turn (the history cleared, say): the next tick shows it.
    owned::MoveHistory.HistoryPosition = 0;
    owned::MoveHistory.HistoryLength = 0;
    platform.Clear();
    OnTimerTick();
    EXPECT_TRUE(touchesStrip());
    OnPaint(canvas);
    platform.Clear();
    OnTimerTick();
    EXPECT_FALSE(touchesStrip());
}

// The cube at rest differs from the blocks of the turn outside the turning layer too (outline
// overlaps, face markers, colours reset during the turn): the completing tick repaints it all.
TEST_F(InputRouter, CompletingATurnRepaintsTheWholeCubeAtRest) {
    for (int markers : {0, 1}) {
        test::StartCore();
        test::FitIdentityView();
        owned::Painter.FaceMarkers = markers;
        Press(Key::Digit1); // the Left layer: far from the Right face's marker
        while (Animation.TurnAngle < 80) OnTimerTick();
        platform.Clear();
        OnTimerTick();
        ASSERT_EQ(Animation.TurnCode, -1);
        const std::vector<Rect> completing = platform.Invalidated;
        platform.Clear();
        InvalidateCubeExtent(); // the box of the whole cube at rest
        EXPECT_NE(std::find(completing.begin(), completing.end(), platform.Invalidated.front()),
                  completing.end())
            << "markers " << markers;
    }
}

TEST_F(InputRouter, PlaybackResetShowsTheSolvedCube) {
    ApplyMove(3);
    const std::int8_t queue[] = {-1};
    StartPlayback(queue, 1);
    platform.Clear();
    OnTimerTick();
    EXPECT_EQ(IsSolved(), true);
    EXPECT_FALSE(platform.Invalidated.empty());
}

// The status line the window gives the painter.
TEST_F(InputRouter, StatusLineTexts) {
    const struct {
        int Position, Length, Scramble, Construct;
        const char* Text;
    } cases[] = {{3, 10, 0, 0, "Turns=3/10"},
                 {0, 0, 40, 0, "Turns=0/40"},
                 {1, 1, 39, 0, "Turns=1/40"},
                 {3, 10, 0, 1, "Construct Mode"}};
    for (const auto& c : cases) {
        owned::MoveHistory.HistoryPosition = c.Position;
        owned::MoveHistory.HistoryLength = c.Length;
        owned::Scramble.ScrambleRemaining = c.Scramble;
        owned::Construct.ConstructMode = c.Construct;
        OnPaint(canvas);
        const auto texts = canvas.Of(test::DrawCall::Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Text, c.Text);
    }
}

TEST_F(InputRouter, SizeRefitsAndRepaintsAll) {
    platform.Client = {480, 536};
    platform.Clear();
    OnSize();
    EXPECT_EQ(Projection.HalfWidth, 240);
    EXPECT_EQ(platform.WholeInvalidations, 1);
    EXPECT_EQ(platform.Updates, 1);
}

} // namespace
} // namespace tesseron
