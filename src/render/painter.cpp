// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: on-screen controls; the cube at rest and mid-turn; key layout indicator; the frame.

#include "render/painter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// The colour a colour index is painted in: its brush, or the table's entry when it has none.
ColourRef FaceColourOnScreen(int colourIndex) {
    const Brush brush = FaceBrush(colourIndex);
    if (!brush.Null) return brush.Colour;
    return colourIndex >= 0 && colourIndex < ColourCount ? ColourTable[colourIndex] : 0;
}

void DrawFaceletsAtRest(Canvas& canvas) {
    DrawPolygonList(canvas, Facelets.Records.data(), Facelets.Count);

    if (!owned::Painter.FaceMarkers || Scramble.ScrambleRemaining != 0 ||
        PlaybackQueue.PlaybackActive)
        return;
    FaceCentre centres[3];
    const int collected = VisibleFaceCentres(centres);
    const MarkerSize size = MarkerSizeFor(Projection.ViewScale);
    for (int k = 0; k < collected; ++k) {
        const FaceCentre& c = centres[k];
        MarkerShape shape{};
        if (c.Face == FacesInView.LeftFace)
            shape = PlusMarker({c.x, c.y}, size);
        else if (c.Face == FacesInView.RightFace)
            shape = CrossMarker({c.x, c.y}, size);
        else
            continue;
        const MarkerColours colours =
            MarkerColoursOn(FaceColourOnScreen(Facelets.Records[c.Face * 9 + 4].Colour));
        const Pen outline{colours.Outline, size.Outline, false};
        if (Redrawn(BoxOf(shape.data(), MarkerPoints, size.Outline + OutlineReach)))
            canvas.Polygon(shape.data(), MarkerPoints, outline, Brush{colours.Inside, false});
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
    // The turning layer at a tick's angle comes back at the same tick of every later turn of
    // that layer in this view (a held key, a repeated sequence); shown ahead between two ticks,
    // its angle comes from the clock and never recurs.
    const bool atTick = Projection.TurnAngleShown == a.TurnAngle;
    for (const PolygonList* list : order) {
        canvas.ShapesRecur(list != &a.TurningList || atTick);
        DrawPolygonList(canvas, list->Records.data(), list->Count);
    }
    canvas.ShapesRecur(true);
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

// The status line keeps clear of the key layout indicator in the bottom-right corner (12 pixels
// and a gap) and, centred, of as much on the left, which also clears the side sliders.
constexpr int StatusSideRoom = 16;

// The status line as lines that fit between those rooms: the whole text when it fits, else broken
// after a word that ends in ':' and wherever the next word would not fit. A part in parentheses
// is one word.
std::vector<std::string> StatusLines(Canvas& canvas, const std::string& text, int room) {
    if (room <= 0 || canvas.TextWidth(text) <= room) return {text};
    std::vector<std::string> words;
    int depth = 0;
    for (const char c : text) {
        if (c == ' ' && depth == 0) {
            words.emplace_back();
            continue;
        }
        if (words.empty()) words.emplace_back();
        depth += c == '(' ? 1 : c == ')' && depth > 0 ? -1 : 0;
        words.back() += c;
    }
    std::vector<std::string> lines;
    for (const std::string& word : words) {
        if (word.empty()) continue;
        if (lines.empty() || lines.back().back() == ':' ||
            canvas.TextWidth(lines.back() + ' ' + word) > room)
            lines.push_back(word);
        else
            lines.back() += ' ' + word;
    }
    return lines.empty() ? std::vector<std::string>{text} : lines;
}

// The lines from the bottom up; their height together.
int DrawStatusLine(Canvas& canvas, const std::string& text, int w, int h) {
    const std::vector<std::string> lines = StatusLines(canvas, text, w - 2 * StatusSideRoom);
    int height = 0;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        height += canvas.BottomCentredText(*line, w, h - height);
    return height;
}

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
    owned::Painter.StatusTextHeight = DrawStatusLine(canvas, text.StatusLine, w, h);
    if (clip.Touches({0, h - Painter.StatusTextHeight, w, h}))
        owned::Painter.StatusLine = text.StatusLine;
    DrawKeyLayoutIndicator(canvas, w, h, text.KeyLayoutMode);
    owned::Painter.PaintedWidth = w;
    owned::Painter.PaintedHeight = h;
    FrameClip = nullptr;
    canvas.EndFrame();
}

MarkerSize MarkerSizeFor(double viewScale) {
    // A facelet is two lattice units across: the arms reach half a unit out from its middle,
    // halfway to its sides, and the marker never shrinks below a few pixels.
    const auto atLeast = [](double value, int least) {
        return std::max(least, static_cast<int>(value));
    };
    return {atLeast(viewScale * 0.5, 5), atLeast(viewScale * 0.16, 3),
            atLeast(viewScale * 0.06, 2)};
}

MarkerShape PlusMarker(ScreenPoint centre, const MarkerSize& size) {
    const int l = size.HalfLength, t = size.HalfThickness;
    const int outline[MarkerPoints][2] = {{-t, -l}, {t, -l}, {t, -t}, {l, -t}, {l, t},   {t, t},
                                          {t, l},   {-t, l}, {-t, t}, {-l, t}, {-l, -t}, {-t, -t}};
    MarkerShape shape{};
    for (int i = 0; i < MarkerPoints; ++i)
        shape[i] = {centre.x + outline[i][0], centre.y + outline[i][1]};
    return shape;
}

MarkerShape CrossMarker(ScreenPoint centre, const MarkerSize& size) {
    // The plus turned by 45 degrees about its middle.
    const MarkerShape plus = PlusMarker({0, 0}, size);
    const double half = std::sqrt(0.5);
    MarkerShape shape{};
    for (int i = 0; i < MarkerPoints; ++i) {
        const double x = plus[i].x, y = plus[i].y;
        shape[i] = {centre.x + static_cast<int>(std::lround((x - y) * half)),
                    centre.y + static_cast<int>(std::lround((x + y) * half))};
    }
    return shape;
}

double RelativeLuminance(ColourRef colour) {
    // sRGB channels made linear, weighted as the eye sees them.
    const auto linear = [](unsigned channel) {
        const double s = channel / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour & 0xff) + 0.7152 * linear((colour >> 8) & 0xff) +
           0.0722 * linear((colour >> 16) & 0xff);
}

MarkerColours MarkerColoursOn(ColourRef face) {
    constexpr ColourRef Black = 0x000000, White = 0xffffff;
    // The contrast ratios (L1 + 0.05) / (L2 + 0.05) of white and of black against the face.
    const double l = RelativeLuminance(face);
    const bool whiteStandsOut = (1.0 + 0.05) / (l + 0.05) > (l + 0.05) / 0.05;
    return whiteStandsOut ? MarkerColours{White, Black} : MarkerColours{Black, White};
}

void ToggleFaceMarkers() { owned::Painter.FaceMarkers = !owned::Painter.FaceMarkers; }

void ResetPainter() { owned::Painter = PainterState{}; }

void SetFaceMarkers(bool shown) { owned::Painter.FaceMarkers = shown; }

} // namespace tesseron
