#pragma once
// The axonometric projection into client pixels, the fit of the cube to the window, and the
// regions to repaint after a change.
//
// Screen x = (z - x) cos 30 * scale + cx, screen y = ((z + x) sin 30 - y) * scale + cy, truncated:
// +Y up the screen, +X down to the left, +Z down to the right.

#include <array>

#include "app/platform.h"
#include "render/canvas.h"
#include "render/lattice.h"

namespace tesseron {

// 30 degrees, with the program's pi.
constexpr double ProjectionAngle = 30 * RadiansPerDegree;

struct ProjectionState {
    double ViewScale = 0;    // pixels per lattice unit
    int HalfWidth = 0;       // projection centre
    int HalfHeight = 0;
    double DragScaleX = 0;   // degrees per pixel of a free view drag
    double DragScaleY = 0;
};

extern std::array<ScreenPoint, VertexRoom> ScreenPointTable;
extern ProjectionState Projection;

void ProjectVertices(double scale, int centreX, int centreY);

// Fits the current ViewVertexTable to the client area. A degenerate fit (no extent, or no room
// inside the margin) keeps the previous scale and centre.
void FitViewToWindow();

void InvalidateCubeExtent();
void InvalidateTurningExtent();

// Full refresh of the cube: old box, recompute, new box. Does not paint.
void RefreshView();
// The same for one frame of an animated turn, over the turning layer only.
void RefreshTurningLayer();

} // namespace tesseron
