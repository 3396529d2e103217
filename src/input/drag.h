#pragma once
// The state of one stylus gesture, from stylus-down to stylus-up: what the drag does and the
// facelets of a possible turn (the face, direction and anchor of a view drag are the view input's,
// input/view_input.h). User-interface thread only.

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
    friend bool operator==(const DragState&, const DragState&) = default;
};

// Read anywhere; changed only by the functions here.
extern const DragState& Drag;

// The start value: no gesture.
void ResetDrag();

// The stylus gesture as the window procedure routes it: down on a slider, a reset button, a
// facelet or (sliders hidden) beside the cube; moves that drag a slider or the view; the release
// of a facelet drag, which decides and starts the turn and says whether one started.
void StylusDown(int x, int y);
void StylusMove(int x, int y);
bool FinishFaceletDrag(int x, int y);
// The gesture ends without a turn: a construct-mode tap, or a release while the cube is busy.
void CancelGesture();

// A drag off the face is read as running from the opposite neighbour onto its start facelet
// (input/stylus.h).
void MoveDragStart(int facelet);

} // namespace tesseron
