// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/qt_text_face.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <QTransform>

namespace tesseron {

namespace {

// Measures and draws the status text with the application's current font. The font is fetched
// afresh in each call, so a font change takes effect at once; Identity's number reveals such a
// change to callers that keep measured or drawn results.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::uint64_t QtTextFace::Identity() const {
    const QFont font = QGuiApplication::font();
    // Zero means no font has been seen yet, so the first call returns 1 even if the font equals a
    // default QFont.
    if (identity_ == 0 || font != font_) {
        font_ = font;
        ++identity_;
    }
    return identity_;
}

int QtTextFace::Ascent() const { return QFontMetrics(QGuiApplication::font()).ascent(); }

int QtTextFace::LineHeight() const { return QFontMetrics(QGuiApplication::font()).height(); }

int QtTextFace::Advance(const std::string& text) {
    return QFontMetrics(QGuiApplication::font()).horizontalAdvance(FromUtf8(text));
}

PixelBox QtTextFace::Ink(const std::string& text) {
    const QRect r = QFontMetrics(QGuiApplication::font()).boundingRect(FromUtf8(text));
    // Right and bottom are exclusive: left 1 and width 5 give 6, where QRect::right() would say 5.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void QtTextFace::Draw(const std::string& text, int x, int baseline, double ratio, double dx,
                      double dy, PixelRows rows, const PixelBox* clip, int clipCount) {
    // Wraps the caller's pixels without copying, so they must outlive the painter.
    QImage device(rows.Bits, rows.Width, rows.Height, rows.Stride, QImage::Format_RGB32);
    QPainter painter(&device);
    if (clip) {
        // Given in device pixels, before the scale.
        QRegion region;
        for (int i = 0; i < clipCount; ++i)
            region += QRect(clip[i].Left, clip[i].Top, clip[i].Right - clip[i].Left,
                            clip[i].Bottom - clip[i].Top);
        painter.setClipRegion(region);
    }
    // With ratio 2 and dx 3, x 10 lands on device column 23.
    painter.setTransform(QTransform(ratio, 0, 0, ratio, dx, dy));
    painter.setFont(QGuiApplication::font());
    painter.setPen(Qt::black);
    painter.drawText(x, baseline, FromUtf8(text));
}

} // namespace tesseron
