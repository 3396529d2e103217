// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of one pointer gesture, from press to release: what the drag does and the
// facelets of a possible turn (the face, direction and anchor of a view drag are the view input's,
// input/view_input.h). User-interface thread only.

#include "base/geometry.h"

namespace tesseron {

// What the current gesture does.
enum class DragMode {
    None,
    TopSlider,
    LeftSlider,
    RightSlider,
    Facelet,        // a possible slice turn, decided at the release
    HorizontalView, // a free drag across the screen: the view turns about the top face
    VerticalView,   // a free drag up or down: about the face seen lower left or lower right
};

struct DragState {
    ScreenPoint PointerDownPoint;
    DragMode Mode = DragMode::None;
    int DragStartFacelet = -1, DragEndFacelet = -1;
    friend bool operator==(const DragState&, const DragState&) = default;
};

// Read anywhere; changed only by the functions here.
extern const DragState& Drag;

// The start value: no gesture.
void ResetDrag();

// The pointer gesture as the input router routes it: down on a slider, a reset button, a
// facelet or (sliders hidden) beside the cube; moves that drag a slider or the view; the release
// of a facelet drag, which decides and starts the turn and says whether one started.
void PointerDown(int x, int y);
void PointerMove(int x, int y);
bool FinishFaceletDrag(int x, int y);
// The gesture ends without a turn: a construct-mode tap, or a release while the cube is busy.
void CancelGesture();

// A drag off the face is read as running from the opposite neighbour onto its start facelet
// (input/pointer.h).
void MoveDragStart(int facelet);

} // namespace tesseron
