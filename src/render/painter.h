// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Painting of one whole frame: background, on-screen controls, the cube (at rest or mid-turn),
// face markers, the status line and the key layout indicator. The painter only draws: the slider
// layout and the faces in view are worked out before it runs, and the window gives it the texts
// of the frame. User-interface thread only.

#include <string>

#include "base/geometry.h"
#include "model/facelet.h"
#include "render/canvas.h"

namespace tesseron {

struct PainterState {
    bool FaceMarkers = false;
    // The height of the status text and the client size at the last full paint: the status strip
    // that a change of the picture invalidates with it.
    int StatusTextHeight = 0;
    int PaintedWidth = 0, PaintedHeight = 0;
    friend bool operator==(const PainterState&, const PainterState&) = default;
};

// Read anywhere; changed only by the functions here and by painting.
extern const PainterState& Painter;

// The start value: no markers, nothing painted yet.
void ResetPainter();
// The face markers shown (tesseron-cli render) or not.
void SetFaceMarkers(bool shown);

// What the window shows besides the cube, and what it says of the frame.
struct FrameText {
    std::string StatusLine; // "Turns=..." or "Construct Mode"
    int KeyLayoutMode = 0;  // 0, 1 or 2: the indicator in the bottom right corner
    // The solution dialog runs: a paint only shows the last frame again, so that the cube is not
    // drawn while the search's result changes it.
    bool SearchRunning = false;
};

// A whole frame, or only what lies in `region` (the rest of the back buffer keeps the last
// frame): the canvas clips to the region, and every polygon, line and control whose box lies
// outside it is left out.
void PaintMainWindow(Canvas& canvas, Size client, const FrameText& text);
void PaintMainWindow(Canvas& canvas, Size client, const FrameText& text, const PaintRegion& region);

// Draws the visible records of one polygon list.
void DrawPolygonList(Canvas& canvas, const Facelet* records, int count);

// The face markers shown on the picture at rest.
void ToggleFaceMarkers();

} // namespace tesseron
