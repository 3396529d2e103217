// Sections: the frame; on-screen controls; the cube at rest and mid-turn; face classification;
// status line and key layout indicator.

#include "render/painter.h"

#include "animation/turn.h"
#include "app/settings.h"
#include "app/window_proc.h"
#include "model/facelet.h"
#include "model/history.h"
#include "render/colours.h"
#include "render/projection.h"
#include "render/view_input.h"
#include "ui/construct.h"

namespace tesseron {

PainterState Painter;

namespace {

// The corners of a record on screen; indices outside the table give the origin.
struct Quad {
    ScreenPoint p[4];
};

Quad QuadOf(const Facelet& f) {
    Quad q;
    for (int k = 0; k < 4; ++k) {
        const int v = f.Corner[k];
        q.p[k] = v >= 0 && v < VertexRoom ? ScreenPointTable[v] : ScreenPoint{};
    }
    return q;
}

bool Facing(const Quad& q) { return FacesViewer(q.p[0], q.p[1], q.p[2]); }

// A filled quadrilateral with the 3-pixel outline, then the 1-pixel line along its middle.
void DrawRecord(Canvas& canvas, const Quad& q, int colour) {
    canvas.Polygon(q.p, 4, LinesPen(), FaceBrush(colour));
    const ScreenPoint closed[5] = {q.p[0], q.p[1], q.p[2], q.p[3], q.p[0]};
    canvas.Polyline(closed, 5, InternalPen());
}

void DrawControls(Canvas& canvas, int w, int h) {
    const Pen pen = BlackPen();
    canvas.Rectangle({5, 5, 16, 16}, pen, WhiteBrush());
    canvas.Line({10, 7}, {10, 14}, pen);
    canvas.Line({7, 10}, {14, 10}, pen);
    canvas.Rectangle({w - 16, 5, w - 5, 16}, pen, WhiteBrush());
    canvas.Line({w - 11, 7}, {w - 11, 14}, pen);
    canvas.Line({w - 8, 10}, {w - 15, 10}, pen);

    SliderState& s = Sliders;
    s.LeftResetButton = {5, 5, 16, 16};
    s.RightResetButton = {w - 16, 5, w - 5, 16};
    s.LeftSliderRect = {5, 20, 15, h - 20};
    s.TopSliderRect = {20, 5, w - 20, 15};
    s.RightSliderRect = {w - 15, 20, w - 5, h - 20};
    canvas.Rectangle(s.LeftSliderRect, pen, WhiteBrush());
    canvas.Rectangle(s.TopSliderRect, pen, WhiteBrush());
    canvas.Rectangle(s.RightSliderRect, pen, WhiteBrush());

    SliderThumbFromAngle(SliderId::Left);
    SliderThumbFromAngle(SliderId::Top);
    SliderThumbFromAngle(SliderId::Right);
    const Brush grey = GreyBrush();
    const Rect& t = s.TopSliderRect;
    canvas.Rectangle({s.TopSliderThumb - 5, t.top + 1, s.TopSliderThumb + 5, t.bottom - 1}, pen,
                     grey);
    const Rect& l = s.LeftSliderRect;
    canvas.Rectangle({l.left + 1, s.LeftSliderThumb - 5, l.right - 1, s.LeftSliderThumb + 5}, pen,
                     grey);
    const Rect& r = s.RightSliderRect;
    canvas.Rectangle({r.left + 1, s.RightSliderThumb - 5, r.right - 1, s.RightSliderThumb + 5},
                     pen, grey);
}

void DrawFaceletsAtRest(Canvas& canvas) {
    FaceCentre centres[3];
    int collected = 0;
    for (int i = 0; i < Facelets.Count; ++i) {
        const Facelet& f = Facelets.Records[i];
        const Quad q = QuadOf(f);
        if (!Facing(q)) continue;
        DrawRecord(canvas, q, f.Colour);
        if (PositionOf(i) == 4 && collected < 3) {
            centres[collected++] = {FaceOf(i), (q.p[0].x + q.p[1].x + q.p[2].x + q.p[3].x) >> 2,
                                    (q.p[0].y + q.p[1].y + q.p[2].y + q.p[3].y) >> 2};
        }
    }
    ClassifyVisibleFaces(centres, collected);

    if (!Painter.FaceMarkers || Scramble.ScrambleRemaining != 0 || PlaybackQueue.PlaybackActive)
        return;
    const Pen pen = BlackPen();
    for (int k = 0; k < collected; ++k) {
        const int x = centres[k].x, y = centres[k].y;
        if (centres[k].Face == Painter.LeftFace) {
            canvas.Line({x + 1, y}, {x - 2, y}, pen);
            canvas.Line({x, y + 1}, {x, y - 2}, pen);
        } else if (centres[k].Face == Painter.RightFace) {
            canvas.Line({x + 1, y + 1}, {x - 2, y - 2}, pen);
            canvas.Line({x - 1, y + 1}, {x + 2, y - 2}, pen);
        }
    }
}

void DrawTurningPicture(Canvas& canvas) {
    const AnimationState& a = Animation;
    const PolygonList* order[3] = {&a.NearRestList, &a.TurningList, &a.FarRestList};
    // The last turning record is the panel facing the near block: if it faces the viewer, the
    // near block is nearest and goes last.
    if (a.TurningList.Count > 0 &&
        Facing(QuadOf(a.TurningList.Records[a.TurningList.Count - 1]))) {
        order[0] = &a.FarRestList;
        order[2] = &a.NearRestList;
    }
    for (const PolygonList* list : order) DrawPolygonList(canvas, list->Records.data(), list->Count);
}

// One line each, first point to second; per key layout mode.
struct IndicatorLine {
    int x0, y0, x1, y1; // offsets from the bottom-right corner (W, H)
};
constexpr IndicatorLine Indicator[3][5] = {
    {{-12, -2, -2, -12}, {-2, -12, -2, -9}, {-2, -12, -5, -12}, {-12, -2, -9, -2}, {-12, -2, -12, -5}},
    {{-12, -12, -2, -2}, {-12, -12, -9, -12}, {-12, -12, -12, -9}, {-2, -2, -2, -5}, {-2, -2, -5, -2}},
    {{-2, -7, -12, -7}, {-2, -7, -5, -10}, {-2, -7, -5, -4}, {-12, -7, -9, -4}, {-12, -7, -9, -10}},
};

void DrawKeyLayoutIndicator(Canvas& canvas, int w, int h) {
    const int mode = Input.KeyLayoutMode;
    if (mode < 0 || mode > 2) return;
    for (const IndicatorLine& l : Indicator[mode])
        canvas.Line({w + l.x0, h + l.y0}, {w + l.x1, h + l.y1}, BlackPen());
}

} // namespace

bool FacesViewer(ScreenPoint p0, ScreenPoint p1, ScreenPoint p2) {
    // 64-bit, so that no coordinate can overflow the products.
    return static_cast<long long>(p2.y - p1.y) * (p0.x - p1.x) -
               static_cast<long long>(p2.x - p1.x) * (p0.y - p1.y) >
           0;
}

std::string StatusLineText() {
    return Construct.ConstructMode ? "Construct Mode" : TurnCounterText();
}

void DrawPolygonList(Canvas& canvas, const Facelet* records, int count) {
    for (int i = 0; i < count; ++i) {
        const Quad q = QuadOf(records[i]);
        if (Facing(q)) DrawRecord(canvas, q, records[i].Colour);
    }
}

void PaintMainWindow(Canvas& canvas, Size client) {
    const int w = client.width, h = client.height;
    // The solver is changing the colours: show the last frame as it was.
    if (Painter.SearchRunning && canvas.HasFrame()) {
        canvas.ShowLastFrame();
        return;
    }
    canvas.BeginFrame(w, h);
    canvas.FillRect({0, 0, w, h}, FaceBrush(BackgroundColour));
    if (Settings.HideBars == 0) DrawControls(canvas, w, h);
    if (Animation.TurnCode == -1)
        DrawFaceletsAtRest(canvas);
    else
        DrawTurningPicture(canvas);
    Painter.StatusTextHeight = canvas.BottomCentredText(StatusLineText(), w, h);
    DrawKeyLayoutIndicator(canvas, w, h);
    Painter.PaintedWidth = w;
    Painter.PaintedHeight = h;
    canvas.EndFrame();
}

void ClassifyVisibleFaces(const FaceCentre* e, int n) {
    PainterState& p = Painter;
    if (n == 1) {
        p.LeftFace = e[0].Face;
    } else if (n == 2) {
        int dx = e[0].x - e[1].x, dy = e[0].y - e[1].y;
        if (dx > -10 && dx < 10) dx = 0;
        if (dy > -10 && dy < 10) dy = 0;
        if (dx == 0) {
            // One above the other; e0 is the upper one only when it is strictly higher.
            const bool e0Upper = dy < 0;
            p.LeftFace = e0Upper ? e[1].Face : e[0].Face;
            p.TopFace = e0Upper ? e[0].Face : e[1].Face;
            p.RightFace = -1;
        } else if (dy == 0) {
            const bool e0Left = dx < 0;
            p.LeftFace = e0Left ? e[0].Face : e[1].Face;
            p.RightFace = e0Left ? e[1].Face : e[0].Face;
            p.TopFace = -1;
        }
        CompleteRightFace();
    } else if (n == 3) {
        int highest = 2;
        if (e[1].y < e[0].y && e[1].y < e[2].y)
            highest = 1;
        else if (e[0].y < e[1].y && e[0].y < e[2].y)
            highest = 0;
        const int first = (highest + 1) % 3 < (highest + 2) % 3 ? (highest + 1) % 3 : (highest + 2) % 3;
        const int second = 3 - highest - first;
        const int left = e[second].x < e[first].x ? second : first;
        p.LeftFace = e[left].Face;
        const int a = (left + 1) % 3, b = (left + 2) % 3;
        if (e[b].y < e[a].y || e[b].x < e[a].x) {
            p.TopFace = e[b].Face;
            p.RightFace = e[a].Face;
        } else {
            p.TopFace = e[a].Face;
            p.RightFace = e[b].Face;
        }
    }
}

void CompleteRightFace() {
    PainterState& p = Painter;
    if (p.RightFace != -1) return;
    // Per LeftFace: the faces seen on top, in order, and the RightFace each implies.
    static constexpr int Table[6][4][2] = {
        {{1, 2}, {2, 4}, {4, 3}, {3, 1}}, {{5, 2}, {2, 0}, {0, 3}, {3, 5}},
        {{0, 1}, {1, 5}, {5, 4}, {4, 0}}, {{1, 0}, {0, 4}, {4, 5}, {5, 1}},
        {{0, 2}, {2, 5}, {5, 3}, {3, 0}}, {{1, 3}, {3, 4}, {4, 2}, {2, 1}},
    };
    if (p.LeftFace < 0 || p.LeftFace > 5) return;
    for (const auto& entry : Table[p.LeftFace])
        if (entry[0] == p.TopFace) p.RightFace = entry[1];
}

} // namespace tesseron
