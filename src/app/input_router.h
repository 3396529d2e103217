// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's one entry for all input: the timer tick, keys, the pointer, size, paint and
// commands arrive here as plain events and are routed to the parts that own them. Input that
// would change the cube is refused while a turn animates, a scramble or playback is pending,
// or construct mode is on; view rotation never is. User-interface thread only.

#include <string>

#include "input/keys.h"
#include "model/moves.h"
#include "render/canvas.h"

namespace tesseron {

// The keyboard's state; the pointer's is the drag state of input/drag.h.
struct InputState {
    int KeyLayoutMode = 0;  // 0, 1 or 2: which slices the digit keys turn
    int KeyRepeatCount = 0; // key-downs since the last key-up or key turn
    friend bool operator==(const InputState&, const InputState&) = default;
};

// Read anywhere; changed only by the functions here.
extern const InputState& Input;

// Smooth turns: between two ticks the view shows the turn on its way to the next tick's angle,
// a picture at each refresh of the display. Only the pictures are added; the ticks do what they
// always did.
struct DisplayFrameState {
    int SmoothTurns = 1;
    // The stretch of the turn being shown: its code and the angle it started from, and how far
    // through the tick interval it started (0 at a tick; later for a turn started by the user).
    int StretchCode = NoMove;
    double StretchAngle = 0;
    double StretchStart = 0;
    friend bool operator==(const DisplayFrameState&, const DisplayFrameState&) = default;
};

extern const DisplayFrameState& DisplayFrames;

// Both at their start values.
void ResetInput();

// The key layout put back (a restored session); a mode outside 0..2 is ignored.
void SetKeyLayoutMode(int mode);

// The view-relative move code of a digit key in the current layout, or NoMove.
int KeyMapMove(Key key, int layoutMode);

// The status line: construct mode's ("Construct Mode", with a verdict on the position once it
// is complete again) or "Turns=%ld/%ld".
std::string StatusLineText();

void OnTimerTick();
// A refresh of the display that RequestDisplayFrame asked for; tickProgress is how far the time
// is through the tick interval (0 at a tick, 1 at the next). Shows the turn in progress where it
// stands by then, and asks for the next frame while it moves.
void OnDisplayFrame(double tickProgress);
// alreadyDown: the key was down before (an auto-repeat).
void OnKeyDown(Key key, bool alreadyDown);
void OnKeyUp();
// Client coordinates; negative when a drag has left the view to the left or above it.
void OnPointerDown(int x, int y);
void OnPointerMove(int x, int y);
void OnPointerUp(int x, int y);
void OnSize();
// A whole frame, or the part of the client in `region` (what the window asks to repaint).
void OnPaint(Canvas& canvas);
void OnPaint(Canvas& canvas, const PaintRegion& region);
// False for a number that is no command of the program.
bool OnCommand(int command);
// A click on row `row` of the move list (ui/move_list.h); false when it was refused.
bool OnMoveListClick(int row);

} // namespace tesseron
