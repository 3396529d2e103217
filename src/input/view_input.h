// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view's own input: the on-screen sliders and reset buttons, free drags and arrow keys.
// Every change of the view is followed by a refresh of the picture. User-interface thread only.

#include "input/drag.h"
#include "input/keys.h"

namespace tesseron {

// Free view drags and arrow keys: the face whose axis they turn about, which screen direction is
// meant (0 lower left, 1 lower right, 2 top), whether the drag runs across the screen, and where
// the last step applied. Kept between gestures: the arrow keys go on about the last drag's face.
struct ViewDragState {
    int DragFace = 0, DragAxis = 0;
    int DragAnchorX = 0, DragAnchorY = 0;
    bool Horizontal = true;
    friend bool operator==(const ViewDragState&, const ViewDragState&) = default;
};

// Read anywhere; changed only by the functions here.
extern const ViewDragState& ViewDrag;

// The start value.
void ResetViewDrag();

// Pointer on a slider: the view turns by the change of its angle once that exceeds 5 degrees.
void DragTopSlider(int x, int y);
void DragLeftSlider(int x, int y);
void DragRightSlider(int x, int y);

// The reset buttons, each in the corner where the two sliders it clears meet (the right one
// ends the top and right sliders): those two go back to 0 and the view becomes exactly the
// third slider's rotation.
void ResetTopAndRightSliders();
void ResetLeftAndTopSliders();
// All sliders to 0 and the identity view.
void ResetView();

// A press off the cube with the sliders hidden: chooses the drag's direction and face, and
// gives the gesture's mode (input/drag.h).
DragMode BeginViewDrag(int x, int y);
// Turns the view in whole 5-degree steps measured from the last step's position.
void ContinueViewDrag(int x, int y);

// An arrow key's 5-degree turn of the view; other keys do nothing.
void ArrowKeyRotation(Key key, int repeat);

} // namespace tesseron
