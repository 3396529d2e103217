// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the cube drawing; the program icon; the toolbar images.
//
// Every picture is drawn in a 16 x 16 design grid scaled to the pixmap's size, so the 32-pixel
// image is the same drawing at twice the detail rather than a blown-up copy.

#include "qt/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace tesseron {

namespace {

// The default colour table's face colours as seen in the start-up view.
const QColor TopGreen(0x00, 0xff, 0x00);
const QColor FrontWhite(0xff, 0xff, 0xff);
const QColor RightBlue(0x00, 0x00, 0xff);
const QColor OutlineGrey(0x80, 0x80, 0x80);
const QColor Ink(0x20, 0x20, 0x20);

using Drawing = std::function<void(QPainter&, double unit)>;

QPixmap Render(int size, const Drawing& draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw(p, size / 16.0);
    return pixmap;
}

// --- The cube drawing ---

// An upright hexagon around (cx, cy): the three faces seen in the start-up view, with the
// sticker grid once there is room for it.
void DrawCube(QPainter& p, double cx, double cy, double radius, double lineWidth, bool grid) {
    const double dx = radius * std::cos(std::numbers::pi / 6), dy = radius / 2;
    const QPointF top(cx, cy - radius), upperRight(cx + dx, cy - dy), lowerRight(cx + dx, cy + dy),
        bottom(cx, cy + radius), lowerLeft(cx - dx, cy + dy), upperLeft(cx - dx, cy - dy),
        centre(cx, cy);
    struct Face {
        QPointF a, b, c, d; // a is the corner at the centre of the hexagon's grid origin
        QColor colour;
    };
    const Face faces[3] = {
        {upperLeft, top, upperRight, centre, TopGreen},
        {upperLeft, centre, bottom, lowerLeft, FrontWhite},
        {centre, upperRight, lowerRight, bottom, RightBlue},
    };
    QPen pen(OutlineGrey, lineWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    for (const Face& f : faces) {
        p.setBrush(f.colour);
        p.drawPolygon(QPolygonF({f.a, f.b, f.c, f.d}));
        if (!grid) continue;
        // Lines at a third and two thirds along both edge directions.
        for (double t : {1.0 / 3, 2.0 / 3}) {
            p.drawLine(f.a + (f.b - f.a) * t, f.d + (f.c - f.d) * t);
            p.drawLine(f.a + (f.d - f.a) * t, f.b + (f.c - f.b) * t);
        }
    }
}

// --- The toolbar images ---

// A curved arrow over the top of the image, its head at the lower left (undo) or, mirrored,
// at the lower right (redo).
void DrawTurnArrow(QPainter& p, double u, bool mirrored) {
    p.save();
    if (mirrored) {
        p.translate(16 * u, 0);
        p.scale(-1, 1);
    }
    QPen pen(Ink, 1.6 * u, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(13.5 * u, 12 * u);
    arc.cubicTo(13.5 * u, 6 * u, 10 * u, 4 * u, 7.5 * u, 4 * u);
    arc.cubicTo(6 * u, 4 * u, 4.8 * u, 4.6 * u, 4 * u, 5.4 * u);
    p.drawPath(arc);
    // The head: a filled triangle whose tip points down and to the left.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawPolygon(
        QPolygonF({QPointF(1.5 * u, 9.5 * u), QPointF(1.8 * u, 3.2 * u), QPointF(7 * u, 6.4 * u)}));
    p.restore();
}

void DrawFaceMarkers(QPainter& p, double u) {
    DrawCube(p, 8 * u, 8 * u, 7.5 * u, std::max(1.0, 0.75 * u), false);
    // The painter's markers: a plus on the face lower left, a cross on the face lower right.
    QPen pen(Qt::black, std::max(1.0, 0.9 * u), Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    const double r = 1.8 * u;
    const QPointF left(4.75 * u, 10 * u), right(11.25 * u, 10 * u);
    p.drawLine(left - QPointF(r, 0), left + QPointF(r, 0));
    p.drawLine(left - QPointF(0, r), left + QPointF(0, r));
    const double d = r * 0.8;
    p.drawLine(right - QPointF(d, d), right + QPointF(d, d));
    p.drawLine(right + QPointF(-d, d), right + QPointF(d, -d));
}

void DrawCross(QPainter& p, double u) {
    QPen pen(Ink, 2 * u, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(3.5 * u, 3.5 * u), QPointF(12.5 * u, 12.5 * u));
    p.drawLine(QPointF(12.5 * u, 3.5 * u), QPointF(3.5 * u, 12.5 * u));
}

void DrawQuestionMark(QPainter& p, double u) {
    QPen pen(Ink, 2 * u, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(4.5 * u, 5.5 * u);
    hook.cubicTo(4.5 * u, 2 * u, 11.5 * u, 1.5 * u, 11.5 * u, 5 * u);
    hook.cubicTo(11.5 * u, 7.5 * u, 8 * u, 7.5 * u, 8 * u, 10 * u);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(8 * u, 13.25 * u), 1.3 * u, 1.3 * u);
}

Drawing ToolbarDrawing(ToolbarImage image) {
    switch (image) {
    case ToolbarImage::Undo: return [](QPainter& p, double u) { DrawTurnArrow(p, u, false); };
    case ToolbarImage::Redo: return [](QPainter& p, double u) { DrawTurnArrow(p, u, true); };
    case ToolbarImage::FaceMarkers: return DrawFaceMarkers;
    case ToolbarImage::ResetView: return DrawCross;
    case ToolbarImage::Help: return DrawQuestionMark;
    }
    return {};
}

} // namespace

// --- The program icon ---

void DrawProgramIcon(QPainter& painter, int size) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double u = size / 16.0;
    // No sticker grid at 16 pixels, where it would only blur the faces.
    DrawCube(painter, 8 * u, 8 * u, 7.6 * u, std::max(1.0, size / 36.0), size >= 32);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(Render(size, [size](QPainter& p, double) { DrawProgramIcon(p, size); }));
    return icon;
}

QIcon ToolbarIcon(ToolbarImage image) {
    const Drawing draw = ToolbarDrawing(image);
    QIcon icon;
    icon.addPixmap(Render(16, draw));
    icon.addPixmap(Render(32, draw));
    return icon;
}

} // namespace tesseron
