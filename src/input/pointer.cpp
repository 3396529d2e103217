// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/pointer.h"

#include <cmath>

#include "animation/playback.h"
#include "animation/turn.h"
#include "input/drag.h"
#include "model/cube.h"
#include "render/faces_in_view.h"
#include "render/projection.h"

namespace tesseron {

namespace {

// Turns pointer positions into move codes. HitTestFacelet tests each projected facelet as two
// triangles, ExtrapolateDragEnd supplies an end facelet from the drag's direction, and DragToTurn
// looks the pair up in DragTable and starts the turn. The last two share Drag, so the end must be
// stored, and the start possibly moved, before DragToTurn reads them. MapViewMove stands apart and
// translates view-relative codes.
bool Between(double v, double a, double b) { return (v >= a && v <= b) || (v >= b && v <= a); }

// Corner V against side S T: does the line from the point through V meet S T between its ends?
bool SideTest(int x, int y, ScreenPoint v, ScreenPoint s, ScreenPoint t) {
    const double n =
        static_cast<double>(x - v.x) * (t.y - s.y) - static_cast<double>(y - v.y) * (t.x - s.x);
    // n is 0 when the point lies on V itself or the line runs parallel to S T.
    if (n == 0) return false;
    const double d =
        static_cast<double>(v.x - s.x) * (t.y - s.y) - static_cast<double>(v.y - s.y) * (t.x - s.x);
    // k scales the step from the point to V so that it lands on the line S T. For point (2, 2), V
    // (0, 0), S (10, 0), T (0, 10): n = 40, d = -100, k = -2.5, meeting at (5, 5).
    const double k = d / n;
    const double cx = v.x + (v.x - x) * k, cy = v.y + (v.y - y) * k;
    return Between(cx, s.x, t.x) && Between(cy, s.y, t.y);
}

struct CentreD {
    double x, y;
};

CentreD ScreenCentre(int facelet) {
    const FaceletCorners q = CornersOnScreen(Facelets.Records[facelet]);
    CentreD c{0, 0};
    for (const ScreenPoint& p : q.p) {
        c.x += p.x;
        c.y += p.y;
    }
    return {c.x / 4, c.y / 4};
}

// Per face: rows 0..2, then columns 0..2; the code when b > a, then when b < a.
constexpr int DragTable[6][6][2] = {
    {{1, 0}, {3, 2}, {5, 4}, {7, 6}, {9, 8}, {11, 10}},
    {{13, 12}, {15, 14}, {17, 16}, {6, 7}, {8, 9}, {10, 11}},
    {{13, 12}, {15, 14}, {17, 16}, {1, 0}, {3, 2}, {5, 4}},
    {{12, 13}, {14, 15}, {16, 17}, {0, 1}, {2, 3}, {4, 5}},
    {{12, 13}, {14, 15}, {16, 17}, {7, 6}, {9, 8}, {11, 10}},
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}},
};

// Absolute codes of the six view codes of each position, by the face in that position.
constexpr int TopMap[6][6] = {{13, 12, 15, 14, 17, 16}, {0, 1, 2, 3, 4, 5},
                              {10, 11, 8, 9, 6, 7},     {7, 6, 9, 8, 11, 10},
                              {5, 4, 3, 2, 1, 0},       {16, 17, 14, 15, 12, 13}};
constexpr int LeftMap[6][6] = {{17, 16, 15, 14, 13, 12}, {4, 5, 2, 3, 0, 1},
                               {6, 7, 8, 9, 10, 11},     {11, 10, 9, 8, 7, 6},
                               {1, 0, 3, 2, 5, 4},       {12, 13, 14, 15, 16, 17}};
// Row f equals LeftMap's row 5 - f, that of the opposite face, so the two tables must change
// together.
constexpr int RightMap[6][6] = {{12, 13, 14, 15, 16, 17}, {1, 0, 3, 2, 5, 4},
                                {11, 10, 9, 8, 7, 6},     {6, 7, 8, 9, 10, 11},
                                {4, 5, 2, 3, 0, 1},       {17, 16, 15, 14, 13, 12}};

} // namespace

int PointInRect(const Rect& r, int x, int y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

int PointInTriangle(int x, int y, ScreenPoint p, ScreenPoint q, ScreenPoint r) {
    // One test is not enough: a point beyond the far side, or behind the corner, can still pass
    // that corner's test.
    return SideTest(x, y, p, q, r) && SideTest(x, y, q, p, r) && SideTest(x, y, r, q, p);
}

int HitTestFacelet(int x, int y) {
    for (int i = 0; i < Facelets.Count; ++i) {
        const FaceletCorners q = CornersOnScreen(Facelets.Records[i]);
        const ScreenPoint p0 = q.p[0], p1 = q.p[1], p2 = q.p[2], p3 = q.p[3];
        if (!FacesViewer(p0, p1, p2)) continue;
        if (PointInTriangle(x, y, p0, p1, p2) || PointInTriangle(x, y, p0, p2, p3)) return i;
    }
    return -1;
}

int ExtrapolateDragEnd(ScreenPoint down, ScreenPoint up) {
    const int a = Drag.DragStartFacelet;
    if (a < 0 || a >= FaceletCount) return -1;
    const int f = a / 9;
    const double dx = up.x - down.x, dy = up.y - down.y;
    const CentreD c = ScreenCentre(9 * f + 4);
    static constexpr int Steps[4] = {-3, -1, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const CentreD m = ScreenCentre(9 * f + 2 * i + 1);
        const double vx = m.x - c.x, vy = m.y - c.y;
        // A zero drag (or a degenerate face) gives 0/0, which passes no comparison.
        const double cosine =
            (dx * vx + dy * vy) / std::sqrt((dx * dx + dy * dy) * (vx * vx + vy * vy));
        // Above 0.8 the drag is within about 37 degrees of the step's direction on screen; the
        // negated form also skips NaN.
        if (!(cosine > 0.8)) continue;
        const int s = Steps[i];
        const int b = a + s;
        const bool onFace = b >= 9 * f && b <= 9 * f + 8;
        // Needed for steps of 1: from 5, 5 + 1 = 6 is on the face but in the next row, so the
        // start moves to 4 and 5 becomes the end.
        const bool sameRow = s == -3 || s == 3 || b / 3 == a / 3;
        if (onFace && sameRow) return b;
        // The step would leave the face: read the drag as running from the opposite neighbour
        // onto the start facelet.
        MoveDragStart(a - s);
        return a;
    }
    return -1;
}

void DragToTurn() {
    const int start = Drag.DragStartFacelet, end = Drag.DragEndFacelet;
    if (start >= 0 && end >= 0 && start < FaceletCount && end < FaceletCount &&
        start / 9 == end / 9) {
        const int a = start % 9, b = end % 9, face = start / 9;
        int line = -1;
        if (a / 3 == b / 3)
            line = a / 3; // same row
        else if (a % 3 == b % 3)
            line = 3 + a % 3; // same column
        if (line >= 0 && a != b) StartTurn(DragTable[face][line][b > a ? 0 : 1]);
    }
    RecordMove();
}

int MapViewMove(int viewCode) {
    if (viewCode < 0 || viewCode > 17) return NoMove;
    // View code 8 is group 1, index 2; with face 3 at the lower left it becomes LeftMap[3][2],
    // code 9.
    const int group = viewCode / 6, index = viewCode % 6;
    const int face = group == 0   ? FacesInView.TopFace
                     : group == 1 ? FacesInView.LeftFace
                                  : FacesInView.RightFace;
    if (face < 0 || face > 5) return NoMove;
    const auto& map = group == 0 ? TopMap : group == 1 ? LeftMap : RightMap;
    return map[face][index];
}

} // namespace tesseron
