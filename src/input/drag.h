#pragma once
// The state of one stylus gesture, from stylus-down to stylus-up: what the drag does, the
// facelets of a possible turn, and the face, screen direction and anchor of a view drag (those
// three also serve the arrow keys and keep their values between gestures). User-interface
// thread only.

#include "base/geometry.h"

namespace tesseron {

// What the current drag does.
enum DragModeValue : int {
    DragModeNone = 0,
    DragModeTopOrHorizontal = 1, // top slider when shown, else a horizontal view drag
    DragModeLeftOrVertical = 2,  // left slider when shown, else a vertical view drag
    DragModeFacelet = 3,         // a possible slice turn, decided at stylus-up
    DragModeRightSlider = 4,
};

struct DragState {
    ScreenPoint StylusDownPoint;
    int DragMode = DragModeNone;
    int DragStartFacelet = -1, DragEndFacelet = -1;
    // Free view drags and arrow keys: the face whose axis they turn about, which screen
    // direction is meant (0 lower left, 1 lower right, 2 top), and where the last step applied.
    int DragFace = 0, DragAxis = 0;
    int DragAnchorX = 0, DragAnchorY = 0;
    friend bool operator==(const DragState&, const DragState&) = default;
};

extern DragState Drag;

} // namespace tesseron
