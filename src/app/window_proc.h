#pragma once
// The main window's input state: key layout, key repeat, drag state and instant turns.

namespace tesseron {

struct InputState {
    int InstantTurns = 0; // set: every turn completes on its first animation tick
};

extern InputState Input;

} // namespace tesseron
