// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: on-screen controls; the cube at rest and mid-turn; key layout indicator; the frame.

#include "render/painter.h"

#include <algorithm>

#include "animation/turn.h"
#include "base/settings.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/colours.h"
#include "render/faces_in_view.h"
#include "render/projection.h"
#include "render/sliders.h"

namespace tesseron {

namespace owned {
PainterState Painter;
} // namespace owned
const PainterState& Painter = owned::Painter;

namespace {

bool Facing(const FaceletCorners& q) { return FacesViewer(q.p[0], q.p[1], q.p[2]); }

// How far a polygon's pixels may reach beyond its corners' cells: half the 3-pixel outline and
// its antialiased edge, at any pixel ratio.
constexpr int OutlineReach = 4;

// The part of the client the frame in hand redraws; what lies wholly outside is not drawn.
// Set by PaintMainWindow for the length of one frame.
const PaintRegion* FrameClip = nullptr;

bool Redrawn(const Rect& box) { return !FrameClip || FrameClip->Touches(box); }

// The cells of the points, widened by `reach` on every side.
Rect BoxOf(const ScreenPoint* points, int count, int reach) {
    Rect box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    return {box.left - reach, box.top - reach, box.right + 1 + reach, box.bottom + 1 + reach};
}

void DrawLine(Canvas& canvas, ScreenPoint a, ScreenPoint b, const Pen& pen) {
    const ScreenPoint ends[2] = {a, b};
    if (Redrawn(BoxOf(ends, 2, pen.Width))) canvas.Line(a, b, pen);
}

void DrawRectangle(Canvas& canvas, const Rect& r, const Pen& pen, const Brush& brush) {
    const int reach = pen.Width;
    if (Redrawn({std::min(r.left, r.right) - reach, std::min(r.top, r.bottom) - reach,
                 std::max(r.left, r.right) + reach, std::max(r.top, r.bottom) + reach}))
        canvas.Rectangle(r, pen, brush);
}

// A filled quadrilateral with the 3-pixel outline, then the 1-pixel line along its middle.
void DrawRecord(Canvas& canvas, const FaceletCorners& q, int colour) {
    if (!Redrawn(BoxOf(q.p, 4, OutlineReach))) return;
    canvas.Polygon(q.p, 4, LinesPen(), FaceBrush(colour));
    const ScreenPoint closed[5] = {q.p[0], q.p[1], q.p[2], q.p[3], q.p[0]};
    canvas.Polyline(closed, 5, InternalPen());
}

// The buttons and sliders where LayOutSliders put them.
void DrawControls(Canvas& canvas) {
    const Pen pen = BlackPen();
    const SliderState& s = Sliders;
    // A plus sign in each reset button.
    const Rect& lb = s.LeftResetButton;
    DrawRectangle(canvas, lb, pen, WhiteBrush());
    DrawLine(canvas, {lb.left + 5, lb.top + 2}, {lb.left + 5, lb.top + 9}, pen);
    DrawLine(canvas, {lb.left + 2, lb.top + 5}, {lb.left + 9, lb.top + 5}, pen);
    const Rect& rb = s.RightResetButton;
    DrawRectangle(canvas, rb, pen, WhiteBrush());
    DrawLine(canvas, {rb.left + 5, rb.top + 2}, {rb.left + 5, rb.top + 9}, pen);
    DrawLine(canvas, {rb.left + 8, rb.top + 5}, {rb.left + 1, rb.top + 5}, pen);

    DrawRectangle(canvas, s.LeftSliderRect, pen, WhiteBrush());
    DrawRectangle(canvas, s.TopSliderRect, pen, WhiteBrush());
    DrawRectangle(canvas, s.RightSliderRect, pen, WhiteBrush());

    for (SliderId slider : {SliderId::Top, SliderId::Left, SliderId::Right})
        DrawRectangle(canvas, ThumbRect(slider), pen, GreyBrush());
}

void DrawFaceletsAtRest(Canvas& canvas) {
    DrawPolygonList(canvas, Facelets.Records.data(), Facelets.Count);

    if (!owned::Painter.FaceMarkers || Scramble.ScrambleRemaining != 0 ||
        PlaybackQueue.PlaybackActive)
        return;
    FaceCentre centres[3];
    const int collected = VisibleFaceCentres(centres);
    const Pen pen = BlackPen();
    for (int k = 0; k < collected; ++k) {
        const int x = centres[k].x, y = centres[k].y;
        if (centres[k].Face == FacesInView.LeftFace) {
            DrawLine(canvas, {x + 1, y}, {x - 2, y}, pen);
            DrawLine(canvas, {x, y + 1}, {x, y - 2}, pen);
        } else if (centres[k].Face == FacesInView.RightFace) {
            DrawLine(canvas, {x + 1, y + 1}, {x - 2, y - 2}, pen);
            DrawLine(canvas, {x - 1, y + 1}, {x + 2, y - 2}, pen);
        }
    }
}

void DrawTurningPicture(Canvas& canvas) {
    const AnimationState& a = Animation;
    const PolygonList* order[3] = {&a.NearRestList, &a.TurningList, &a.FarRestList};
    // The last turning record is the panel facing the near block: if it faces the viewer, the
    // near block is nearest and goes last.
    if (a.TurningList.Count > 0 &&
        Facing(CornersOnScreen(a.TurningList.Records[a.TurningList.Count - 1]))) {
        order[0] = &a.FarRestList;
        order[2] = &a.NearRestList;
    }
    for (const PolygonList* list : order)
        DrawPolygonList(canvas, list->Records.data(), list->Count);
}

// One line each, first point to second; per key layout mode.
struct IndicatorLine {
    int x0, y0, x1, y1; // offsets from the bottom-right corner (W, H)
};
constexpr IndicatorLine Indicator[3][5] = {
    {{-12, -2, -2, -12},
     {-2, -12, -2, -9},
     {-2, -12, -5, -12},
     {-12, -2, -9, -2},
     {-12, -2, -12, -5}},
    {{-12, -12, -2, -2},
     {-12, -12, -9, -12},
     {-12, -12, -12, -9},
     {-2, -2, -2, -5},
     {-2, -2, -5, -2}},
    {{-2, -7, -12, -7}, {-2, -7, -5, -10}, {-2, -7, -5, -4}, {-12, -7, -9, -4}, {-12, -7, -9, -10}},
};

void DrawKeyLayoutIndicator(Canvas& canvas, int w, int h, int mode) {
    if (mode < 0 || mode > 2) return;
    for (const IndicatorLine& l : Indicator[mode])
        DrawLine(canvas, {w + l.x0, h + l.y0}, {w + l.x1, h + l.y1}, BlackPen());
}

} // namespace

void DrawPolygonList(Canvas& canvas, const Facelet* records, int count) {
    for (int i = 0; i < count; ++i) {
        const FaceletCorners q = CornersOnScreen(records[i]);
        if (Facing(q)) DrawRecord(canvas, q, records[i].Colour);
    }
}

void PaintMainWindow(Canvas& canvas, Size client, const FrameText& text) {
    PaintMainWindow(canvas, client, text, PaintRegion::Whole(client));
}

void PaintMainWindow(Canvas& canvas, Size client, const FrameText& text,
                     const PaintRegion& region) {
    const int w = client.width, h = client.height;
    // The solver is changing the colours: show the last frame as it was.
    if (text.SearchRunning && canvas.HasFrame()) {
        canvas.ShowLastFrame();
        return;
    }
    const PaintRegion& clip = canvas.BeginFrame(w, h, region);
    FrameClip = &clip;
    canvas.FillRect({0, 0, w, h}, FaceBrush(BackgroundColour));
    if (Settings.HideSliders == 0) DrawControls(canvas);
    if (Animation.TurnCode == NoMove)
        DrawFaceletsAtRest(canvas);
    else
        DrawTurningPicture(canvas);
    owned::Painter.StatusTextHeight = canvas.BottomCentredText(text.StatusLine, w, h);
    DrawKeyLayoutIndicator(canvas, w, h, text.KeyLayoutMode);
    owned::Painter.PaintedWidth = w;
    owned::Painter.PaintedHeight = h;
    FrameClip = nullptr;
    canvas.EndFrame();
}

void ToggleFaceMarkers() { owned::Painter.FaceMarkers = !owned::Painter.FaceMarkers; }

void ResetPainter() { owned::Painter = PainterState{}; }

void SetFaceMarkers(bool shown) { owned::Painter.FaceMarkers = shown; }

} // namespace tesseron
