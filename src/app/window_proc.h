#pragma once
// The main window's input state: key layout, key repeat, drag state and instant turns.

namespace tesseron {

struct InputState {
    int InstantTurns = 0;  // set: every turn completes on its first animation tick
    int KeyLayoutMode = 0; // 0, 1 or 2: which slices the digit keys turn
    int KeyRepeatCount = 0;
};

extern InputState Input;

} // namespace tesseron
