// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/colour_images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "render/projection.h"

namespace tesseron {

namespace {

constexpr ColourRef Red = 0x0000ff;
constexpr ColourRef Black = 0x000000;
constexpr ColourRef White = 0xffffff;
// The lines between the facelets, lighter than the outline so that the cube's shape and its
// hidden edges stand out.
constexpr ColourRef Grid = 0xb0b0b0;

// Pixels per lattice unit, and where the cube's centre lies: the cube's 12-unit height fills
// 42 of the picture's 51 rows.
constexpr double Scale = 3.5;
constexpr double CentreX = 22;
constexpr double CentreY = 25;

enum Entry { Right, Top, Front, Back, Bottom, Left, Background, Lines, Internal };

struct Point3 {
    double x, y, z;
};

// The point of a plane axis = value (0 x, 1 y, 2 z) at (u, v) on the two other axes, in axis
// order.
Point3 OnPlane(int axis, double value, double u, double v) {
    switch (axis) {
    case 0: return {value, u, v};
    case 1: return {u, value, v};
    default: return {u, v, value};
    }
}

ScreenPoint Project(const Point3& p) { return ColourImagePoint(p.x, p.y, p.z); }

// The four corners of the square of the plane axis = value within the cube.
std::array<ScreenPoint, 4> Square(int axis, double value) {
    return {Project(OnPlane(axis, value, 3, 3)), Project(OnPlane(axis, value, -3, 3)),
            Project(OnPlane(axis, value, -3, -3)), Project(OnPlane(axis, value, 3, -3))};
}

void FillSquare(Canvas& canvas, int axis, double value, ColourRef colour) {
    const std::array<ScreenPoint, 4> q = Square(axis, value);
    canvas.Polygon(q.data(), 4, Pen{0, 1, true}, Brush{colour, false});
}

// Three pixels drawn, two left out, from a towards b.
void DashedLine(Canvas& canvas, ScreenPoint a, ScreenPoint b) {
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    const auto at = [&](int i) {
        return ScreenPoint{a.x + static_cast<int>(std::lround(double(b.x - a.x) * i / steps)),
                           a.y + static_cast<int>(std::lround(double(b.y - a.y) * i / steps))};
    };
    for (int i = 0; i < steps; i += 5) canvas.Line(at(i), at(std::min(i + 3, steps)), Pen{Black});
}

// The three edges that meet at the far corner, hidden behind the faces in view.
void DrawHiddenEdges(Canvas& canvas) {
    const ScreenPoint far = Project({-3, -3, -3});
    DashedLine(canvas, far, Project({3, -3, -3}));
    DashedLine(canvas, far, Project({-3, 3, -3}));
    DashedLine(canvas, far, Project({-3, -3, 3}));
}

// The faces in view are Front (x = 3), Top (y = 3) and Right (z = 3).
void DrawFacetLines(Canvas& canvas, const Pen& pen) {
    for (int axis = 0; axis < 3; ++axis) {
        for (double t : {-1.0, 1.0}) {
            canvas.Line(Project(OnPlane(axis, 3, t, -3)), Project(OnPlane(axis, 3, t, 3)), pen);
            canvas.Line(Project(OnPlane(axis, 3, -3, t)), Project(OnPlane(axis, 3, 3, t)), pen);
        }
    }
}

void DrawOutline(Canvas& canvas, const Pen& pen) {
    for (int axis = 0; axis < 3; ++axis) {
        const std::array<ScreenPoint, 4> q = Square(axis, 3);
        for (int i = 0; i < 4; ++i) canvas.Line(q[i], q[(i + 1) % 4], pen);
    }
}

// The panel under the top layer, as a turn of that layer shows it.
constexpr double PanelHeight = 1;

void DrawPanelEdges(Canvas& canvas) {
    const std::array<ScreenPoint, 4> q = Square(1, PanelHeight);
    for (int i = 0; i < 4; ++i) DashedLine(canvas, q[i], q[(i + 1) % 4]);
}

} // namespace

ScreenPoint ColourImagePoint(double x, double y, double z) {
    const double sx = CentreX + (z - x) * std::cos(ProjectionAngle) * Scale;
    const double sy = CentreY + ((z + x) * std::sin(ProjectionAngle) - y) * Scale;
    return {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};
}

void DrawColourImage(Canvas& canvas, int entry) {
    canvas.BeginFrame(ColourImageWidth, ColourImageHeight);
    canvas.FillRect({0, 0, ColourImageWidth, ColourImageHeight}, Brush{White});
    switch (entry) {
    case Right: FillSquare(canvas, 2, 3, Red); break;
    case Top: FillSquare(canvas, 1, 3, Red); break;
    case Front: FillSquare(canvas, 0, 3, Red); break;
    case Back: FillSquare(canvas, 0, -3, Red); break;
    case Bottom: FillSquare(canvas, 1, -3, Red); break;
    case Left: FillSquare(canvas, 2, -3, Red); break;
    case Background: {
        // A red square around the white cube.
        canvas.FillRect({1, 1, ColourImageWidth - 1, ColourImageHeight - 1}, Brush{Red});
        const std::array<ScreenPoint, 6> outline = {Project({3, 3, -3}), Project({-3, 3, -3}),
                                                    Project({-3, 3, 3}), Project({-3, -3, 3}),
                                                    Project({3, -3, 3}), Project({3, -3, -3})};
        canvas.Polygon(outline.data(), 6, Pen{0, 1, true}, Brush{White});
        break;
    }
    case Internal: FillSquare(canvas, 1, PanelHeight, Red); break;
    default: break;
    }
    const bool lines = entry == Lines;
    DrawFacetLines(canvas, lines ? Pen{Red, 1} : Pen{Grid, 1});
    // Over the facelet lines, under the outline.
    if (entry == Back || entry == Bottom || entry == Left || entry == Internal)
        DrawHiddenEdges(canvas);
    if (entry == Internal) DrawPanelEdges(canvas);
    DrawOutline(canvas, lines ? Pen{Red, 1} : Pen{Black, 1});
    canvas.EndFrame();
}

} // namespace tesseron
