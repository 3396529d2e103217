// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: colours and sizes; frames; rectangles; polygons; lines; text.

#include "qpainter_canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPoint>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tesseron {

namespace {

QColor ToQColor(ColourRef colour) {
    return QColor(static_cast<int>(colour & 0xff), static_cast<int>((colour >> 8) & 0xff),
                  static_cast<int>((colour >> 16) & 0xff));
}

// Device pixels for a logical length; rounded up so the buffer always holds the whole frame.
int DeviceLength(int logical, double ratio) {
    return static_cast<int>(std::ceil(logical * ratio - 1e-9));
}

} // namespace

QPainterCanvas::QPainterCanvas(double devicePixelRatio)
    : ratio_(devicePixelRatio > 0 ? devicePixelRatio : 1.0) {}

QPainterCanvas::~QPainterCanvas() = default;

// --- Frames ---

const PaintRegion& QPainterCanvas::BeginFrame(int width, int height, const PaintRegion&) {
    painter_.reset();
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (image_.isNull() || width > bufferSize_.width || height > bufferSize_.height) {
        // Grow in whichever direction the client outgrew, keep the larger size in the other.
        bufferSize_ = {std::max({bufferSize_.width, width, 1}),
                       std::max({bufferSize_.height, height, 1})};
        image_ = QImage(DeviceLength(bufferSize_.width, ratio_),
                        DeviceLength(bufferSize_.height, ratio_), QImage::Format_RGB32);
        if (image_.isNull()) {
            // Out of memory: stay without a frame rather than paint into nothing.
            bufferSize_ = {};
            frameSize_ = {};
            whole_ = {};
            return whole_;
        }
        image_.setDevicePixelRatio(ratio_);
        // The painter covers the client area; the rest of a new buffer is never shown, but it
        // must not hold stale memory.
        image_.fill(Qt::white);
    }
    frameSize_ = {width, height};
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setFont(QGuiApplication::font());
    whole_ = PaintRegion::Whole(frameSize_);
    return whole_;
}

void QPainterCanvas::EndFrame() { painter_.reset(); }

// The widget copies the back buffer to the screen when it paints; it already holds the last
// complete frame.
void QPainterCanvas::ShowLastFrame() {}

QImage QPainterCanvas::Frame() const {
    if (image_.isNull()) return {};
    return image_.copy(0, 0, DeviceLength(frameSize_.width, ratio_),
                       DeviceLength(frameSize_.height, ratio_));
}

// --- Rectangles ---

void QPainterCanvas::FillCells(int left, int top, int right, int bottom, const QColor& colour) {
    if (!painter_ || right <= left || bottom <= top) return;
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->fillRect(QRect(left, top, right - left, bottom - top), colour);
}

void QPainterCanvas::FillRect(const Rect& r, const Brush& brush) {
    if (brush.Null) return;
    FillCells(r.left, r.top, r.right, r.bottom, ToQColor(brush.Colour));
}

void QPainterCanvas::Rectangle(const Rect& rect, const Pen& pen, const Brush& brush) {
    // Corners given the wrong way round make the same rectangle as the ordered ones.
    const int left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    const int top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
    if (!brush.Null) FillCells(left, top, right, bottom, ToQColor(brush.Colour));
    if (pen.Null || right <= left || bottom <= top) return;
    // The outline's cells lie on left, right - 1, top and bottom - 1; a wider pen is centred on
    // them.
    const int w = std::max(pen.Width, 1), lo = (w - 1) / 2, hi = w - lo;
    const QColor c = ToQColor(pen.Colour);
    FillCells(left - lo, top - lo, right - 1 + hi, top + hi, c);
    FillCells(left - lo, bottom - 1 - lo, right - 1 + hi, bottom - 1 + hi, c);
    FillCells(left - lo, top - lo, left + hi, bottom - 1 + hi, c);
    FillCells(right - 1 - lo, top - lo, right - 1 + hi, bottom - 1 + hi, c);
}

// --- Polygons ---

void QPainterCanvas::Polygon(const ScreenPoint* points, int count, const Pen& pen,
                             const Brush& brush) {
    if (!painter_ || count < 2 || (pen.Null && brush.Null)) return;
    std::vector<QPoint> q;
    q.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) q.emplace_back(points[i].x, points[i].y);

    if (pen.Null) {
        painter_->setPen(Qt::NoPen);
    } else {
        // The pen is centred on the edge, its joins round.
        painter_->setPen(QPen(ToQColor(pen.Colour), std::max(pen.Width, 1), Qt::SolidLine,
                              Qt::RoundCap, Qt::RoundJoin));
    }
    painter_->setBrush(brush.Null ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.Colour)));
    painter_->setRenderHint(QPainter::Antialiasing, true);
    // A point names a pixel cell; the path runs through the cells' centres, so a 3-pixel pen
    // on a straight edge covers exactly three cells.
    painter_->translate(0.5, 0.5);
    painter_->drawPolygon(q.data(), count, Qt::OddEvenFill);
    painter_->translate(-0.5, -0.5);
}

// --- Lines ---

void QPainterCanvas::Segment(ScreenPoint a, ScreenPoint b, int width, const QColor& colour) {
    const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    const int steps = std::max(dx, dy);
    if (steps == 0) return; // a line to its own start draws nothing
    const int w = std::max(width, 1), lo = (w - 1) / 2, hi = w - lo;
    const bool xMajor = dx >= dy;
    // Bresenham over the major axis, cells 0..steps-1; runs along the major axis are filled
    // as one rectangle each.
    int error = 2 * (xMajor ? dy : dx) - steps;
    int x = a.x, y = a.y;
    int runStart = xMajor ? x : y;
    for (int i = 0; i < steps; ++i) {
        const bool last = i + 1 == steps;
        const bool minorStep = error > 0;
        if (last || minorStep) {
            const int runEnd = xMajor ? x : y;
            const int from = std::min(runStart, runEnd), to = std::max(runStart, runEnd);
            if (xMajor)
                FillCells(from - lo, y - lo, to + hi, y + hi, colour);
            else
                FillCells(x - lo, from - lo, x + hi, to + hi, colour);
        }
        if (minorStep) {
            if (xMajor)
                y += sy;
            else
                x += sx;
            error -= 2 * steps;
        }
        error += 2 * (xMajor ? dy : dx);
        if (xMajor)
            x += sx;
        else
            y += sy;
        if (minorStep) runStart = xMajor ? x : y;
    }
}

void QPainterCanvas::Line(ScreenPoint a, ScreenPoint b, const Pen& pen) {
    if (pen.Null) return;
    Segment(a, b, pen.Width, ToQColor(pen.Colour));
}

void QPainterCanvas::Polyline(const ScreenPoint* points, int count, const Pen& pen) {
    if (pen.Null) return;
    const QColor c = ToQColor(pen.Colour);
    // Each segment draws its start, the next one its end; the last point stays out, as a
    // line's end point does.
    for (int i = 1; i < count; ++i) Segment(points[i - 1], points[i], pen.Width, c);
}

// --- Text ---

int QPainterCanvas::BottomCentredText(const std::string& text, int width, int height) {
    const QFontMetrics metrics =
        painter_ ? painter_->fontMetrics() : QFontMetrics(QGuiApplication::font());
    const int lineHeight = metrics.height();
    if (!painter_) return lineHeight;
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const int textWidth = metrics.horizontalAdvance(s);
    const int left = (width - textWidth) / 2, top = height - lineHeight;
    // Opaque background mode: the text's own box is white, whatever lies below.
    FillCells(left, top, left + textWidth, height, Qt::white);
    painter_->setPen(Qt::black);
    painter_->drawText(left, top + metrics.ascent(), s);
    return lineHeight;
}

} // namespace tesseron
