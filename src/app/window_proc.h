#pragma once
// The main window's one entry for all input: the timer tick, keys, the stylus, size, paint and
// commands arrive here as plain events and are routed to the parts that own them. Input that
// would change the cube is refused while a turn animates, a scramble or playback is pending,
// or construct mode is on; view rotation never is.

#include "render/canvas.h"

namespace tesseron {

struct InputState {
    int InstantTurns = 0;  // set: every turn completes on its first animation tick
    int KeyLayoutMode = 0; // 0, 1 or 2: which slices the digit keys turn
    int KeyRepeatCount = 0; // key-downs since the last key-up or key turn
    ScreenPoint StylusDownPoint;
    // 0 none; 1 top slider or horizontal view drag; 2 left slider or vertical view drag;
    // 3 facelet drag; 4 right slider.
    int DragMode = 0;
    int DragStartFacelet = -1, DragEndFacelet = -1;
    // Free view drags and arrow keys: the face whose axis they turn about, which screen
    // direction is meant (0 lower left, 1 lower right, 2 top), and where the last step applied.
    int DragFace = 0, DragAxis = 0;
    int DragAnchorX = 0, DragAnchorY = 0;
};

extern InputState Input;

// Virtual-key numbers of the keys the window procedure knows.
constexpr int KeyEnter = 13;
constexpr int KeyDigit1 = 0x31, KeyDigit9 = 0x39;
constexpr int KeyPad1 = 0x61, KeyPad9 = 0x69;
constexpr int KeyDigit5 = 0x35, KeyPad5 = 0x65;

// The view-relative move code of a digit key in the current layout, or -1.
int KeyMapMove(int key, int layoutMode);

void OnTimerTick();
// alreadyDown: the key was down before (an auto-repeat).
void OnKeyDown(int key, bool alreadyDown);
void OnKeyUp();
void OnStylusDown(int x, int y);
void OnStylusMove(int x, int y);
void OnStylusUp(int x, int y);
void OnSize();
void OnPaint(Canvas& canvas);
void OnCommand(int command);

} // namespace tesseron
