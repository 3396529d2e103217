// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The canvas as the program had it before frames were clipped and drawn straight into the
// buffer: every paint draws the whole frame with QPainter (antialiased polygons with a 3-pixel
// stroke, every rectangle and line run a QPainter::fillRect, the text drawn afresh). Kept for
// the benchmarks, to measure the program's canvas against it in the same run.
//
// Pixel cells are half-open: a point (x, y) names the cell x..x+1, y..y+1; a rectangle covers
// left..right-1, top..bottom-1, without its right and bottom edges; a line leaves out its end
// point. Coordinates are logical pixels; with a device pixel ratio r the back buffer holds r
// device pixels per logical pixel, so a high-density frame is drawn at full resolution.
// The status text uses the application's font, so a QGuiApplication must exist.

#include <QImage>
#include <QPainter>
#include <memory>

#include "render/canvas.h"

namespace tesseron {

class QPainterCanvas final : public Canvas {
  public:
    explicit QPainterCanvas(double devicePixelRatio = 1.0);
    ~QPainterCanvas() override;

    using Canvas::BeginFrame;
    bool HasFrame() const override { return !image_.isNull(); }
    // Ignores the region: the whole frame, every time.
    const PaintRegion& BeginFrame(int width, int height, const PaintRegion& region) override;
    void EndFrame() override;
    void ShowLastFrame() override;

    void FillRect(const Rect& rect, const Brush& brush) override;
    void Rectangle(const Rect& rect, const Pen& pen, const Brush& brush) override;
    void Polygon(const ScreenPoint* points, int count, const Pen& pen, const Brush& brush) override;
    void Polyline(const ScreenPoint* points, int count, const Pen& pen) override;
    void Line(ScreenPoint a, ScreenPoint b, const Pen& pen) override;
    int BottomCentredText(const std::string& text, int width, int height) override;

    double DevicePixelRatio() const { return ratio_; }
    // The whole back buffer, at least as large as every frame so far (device pixels, with the
    // ratio set). Null before the first frame.
    const QImage& BackBuffer() const { return image_; }
    // Logical size the back buffer holds.
    Size BackBufferSize() const { return bufferSize_; }
    // Client size of the last BeginFrame.
    Size FrameSize() const { return frameSize_; }
    // A copy of the last frame's area of the back buffer: FrameSize() logical pixels.
    QImage Frame() const;

  private:
    // Fills logical cells left..right-1, top..bottom-1, aliased.
    void FillCells(int left, int top, int right, int bottom, const QColor& colour);
    // One line segment: every cell from a up to, but without, b.
    void Segment(ScreenPoint a, ScreenPoint b, int width, const QColor& colour);

    double ratio_;
    QImage image_;
    Size bufferSize_;
    Size frameSize_;
    PaintRegion whole_;
    // Open from BeginFrame to EndFrame; drawing outside a frame does nothing.
    std::unique_ptr<QPainter> painter_;
};

} // namespace tesseron
