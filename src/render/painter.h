// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Painting of one whole frame: background, on-screen controls, the cube (at rest or mid-turn),
// face markers, the status line and the key layout indicator. The painter only draws: the slider
// layout and the faces in view are worked out before it runs, and the window gives it the texts
// of the frame. User-interface thread only.

#include <array>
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
    // The status text of the last paint that drew in its strip: what the strip shows.
    std::string StatusLine;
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

// A face marker: a plus on the face seen lower left, a cross (the plus turned by 45 degrees) on
// the face seen lower right, one 12-point polygon each, filled and outlined.
constexpr int MarkerPoints = 12;
using MarkerShape = std::array<ScreenPoint, MarkerPoints>;
struct MarkerSize {
    int HalfLength;    // from the middle to an arm's end
    int HalfThickness; // from an arm's middle line to its side
    int Outline;       // the outline's pen width
    friend bool operator==(const MarkerSize&, const MarkerSize&) = default;
};
// The size for the projection's pixels per lattice unit: the markers grow with the cube.
MarkerSize MarkerSizeFor(double viewScale);
MarkerShape PlusMarker(ScreenPoint centre, const MarkerSize& size);
MarkerShape CrossMarker(ScreenPoint centre, const MarkerSize& size);

// Black or white, whichever stands out more on the face, outlines the marker; the other fills
// it, so that the marker shows on every colour of the table.
struct MarkerColours {
    ColourRef Outline, Inside;
    friend bool operator==(const MarkerColours&, const MarkerColours&) = default;
};
MarkerColours MarkerColoursOn(ColourRef face);
// The relative luminance 0..1 of a 0x00BBGGRR colour (sRGB).
double RelativeLuminance(ColourRef colour);

} // namespace tesseron
