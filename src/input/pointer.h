// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turning a slice with the pointer: hit testing on the projected cube, the end of a drag, the
// decision from a pair of facelets to a move code, and the view-relative move mapping.
//
// Hit testing uses the resting screen points (entries 0..63), so it always sees the cube at rest.
// User-interface thread only.

#include "base/geometry.h"

namespace tesseron {

// Facelet index under a client point, or -1. On a shared edge the lower index wins.
int HitTestFacelet(int x, int y);

// Closed triangle test, except that a point exactly on a corner counts as outside.
int PointInTriangle(int x, int y, ScreenPoint p, ScreenPoint q, ScreenPoint r);

// Inclusive on all four edges.
int PointInRect(const Rect& rect, int x, int y);

// The end facelet chosen from the drag's direction when the release is not on another facelet
// of the start face. May move DragStartFacelet one step back (a drag off the face).
int ExtrapolateDragEnd(ScreenPoint down, ScreenPoint up);

// Starts the turn for DragStartFacelet and DragEndFacelet (input/drag.h) if they share a row
// or column, and records it (or only cuts the redo part).
void DragToTurn();

// The move code for a view-relative code (keys and macros) with the faces now in view; NoMove when
// out of range or the position has no face.
int MapViewMove(int viewCode);

} // namespace tesseron
