#pragma once
// Painting of one whole frame: background, on-screen controls, the cube (at rest or mid-turn),
// face markers, the status line and the key layout indicator. While painting the cube at rest
// it also works out which faces are seen lower left, lower right and on top.

#include <array>

#include "render/canvas.h"

namespace tesseron {

struct PainterState {
    int SearchRunning = 0; // set while the solver works: paints only re-show the last frame
    int FaceMarkers = 0;
    // Faces seen lower left, lower right and on top; -1 when not determined.
    int LeftFace = 0, RightFace = 0, TopFace = 0;
    int StatusTextHeight = 0;
    int PaintedWidth = 0, PaintedHeight = 0; // client size at the last full paint
};

extern PainterState Painter;

struct FaceCentre {
    int Face, x, y;
};

// The facing test on a record's first three screen corners, in integers: true when its winding
// faces the viewer. Four equal corners (a blank record) never face.
bool FacesViewer(ScreenPoint p0, ScreenPoint p1, ScreenPoint p2);

void PaintMainWindow(Canvas& canvas, Size client);

// Draws the visible records of one polygon list.
void DrawPolygonList(Canvas& canvas, const struct Facelet* records, int count);

void ClassifyVisibleFaces(const FaceCentre* centres, int count);
void CompleteRightFace();

// The status line text: "Construct Mode" or "Turns=%ld/%ld".
std::string StatusLineText();

} // namespace tesseron
