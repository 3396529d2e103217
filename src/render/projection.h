// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The axonometric projection into client pixels, the fit of the cube to the window, and the
// regions to repaint after a change. User-interface thread only.
//
// Screen x = (z - x) cos 30 * scale + cx, screen y = ((z + x) sin 30 - y) * scale + cy, truncated:
// +Y up the screen, +X down to the left, +Z down to the right.

#include <array>

#include "base/geometry.h"
#include "model/facelet.h"
#include "render/lattice.h"

namespace tesseron {

// 30 degrees, with the program's pi.
constexpr double ProjectionAngle = 30 * RadiansPerDegree;

struct ProjectionState {
    double ViewScale = 0; // pixels per lattice unit
    int HalfWidth = 0;    // projection centre
    int HalfHeight = 0;
    double DragScaleX = 0; // degrees per pixel of a free view drag
    double DragScaleY = 0;
    // The angle of the turning layer in ScreenPointTable: the turn's angle, or more between two
    // ticks while a smooth turn is shown ahead of it (ShowTurnAt). 0 at rest.
    double TurnAngleShown = 0;
    friend bool operator==(const ProjectionState&, const ProjectionState&) = default;
};

// Read anywhere; changed only by the functions here.
extern const std::array<ScreenPoint, VertexRoom>& ScreenPointTable;
extern const ProjectionState& Projection;

// The start value: no picture, no fit.
void ResetProjection();
// A tick decides the turn's angle: what was shown ahead of it is forgotten, and the tick's refresh
// shows the turning layer at the turn's own angle.
void ForgetAngleShownAhead();

void ProjectVertices(double scale, int centreX, int centreY);

// The four corners of a record on screen; vertex indices outside the table give the origin.
struct FaceletCorners {
    ScreenPoint p[4];
};
FaceletCorners CornersOnScreen(const Facelet& record);

// The facing test on a record's first three screen corners, in integers: true when its winding
// faces the viewer. Four equal corners (a blank record) never face.
bool FacesViewer(ScreenPoint p0, ScreenPoint p1, ScreenPoint p2);

// Fits the current ViewVertexTable to the client area. A degenerate fit (no extent, or no room
// inside the margin) keeps the previous scale and centre.
void FitViewToWindow();

void InvalidateCubeExtent();
void InvalidateTurningExtent();

// Whether a box is invalidated with the status strip under the cube.
enum class WithStatus { No, Yes };
// Full refresh of the cube: old box, recompute, new box. Does not paint. With no turn
// animating, the faces in view are worked out again.
void RefreshView(WithStatus status = WithStatus::Yes);
// The same for one frame of an animated turn, over the turning layer only, without the status
// strip.
void RefreshTurningLayer();
// The status strip of the last paint, when one drew the status text.
void InvalidateStatusStrip();

// A picture between two ticks of a turn: the turning layer shown at `angle` (its box before and
// after invalidated), nothing else changed; ViewVertexTable and the animation keep the turn's
// own angle, and refreshes keep the layer at the angle shown until a tick takes the turn on.
// Does nothing at rest.
void ShowTurnAt(double angle);

} // namespace tesseron
