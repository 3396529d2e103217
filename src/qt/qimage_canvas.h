// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The canvas of the real window and of tesseron-cli as Qt sees it: the pixel canvas
// (raster/pixel_canvas.h) with the status text in the application's font (qt/qt_text_face.h),
// its back buffer a QImage, which the view widget (or the PNG writer) takes afterwards, or a
// window's backing store drawn into. A QGuiApplication must exist.
//
// Pixel cells are half-open: a point (x, y) names the cell x..x+1, y..y+1; a rectangle covers
// left..right-1, top..bottom-1, without its right and bottom edges; a line leaves out its end
// point. Coordinates are logical pixels; with a device pixel ratio r the back buffer holds r
// device pixels per logical pixel, so a high-density frame is drawn at full resolution. A frame
// draws only inside its region, every pixel there exactly as a whole frame has it; the rest of
// the buffer keeps the last frame.

#include <QImage>
#include <QPoint>
#include <string>

#include "qt/qt_text_face.h"
#include "raster/pixel_canvas.h"
#include "render/canvas.h"

namespace tesseron {

class QImageCanvas final : public Canvas {
  public:
    explicit QImageCanvas(double devicePixelRatio = 1.0);
    ~QImageCanvas() override;
    QImageCanvas(const QImageCanvas&) = delete;
    QImageCanvas& operator=(const QImageCanvas&) = delete;

    using Canvas::BeginFrame;
    bool HasFrame() const override;
    const PaintRegion& BeginFrame(int width, int height, const PaintRegion& region) override;
    void EndFrame() override { pixels_.EndFrame(); }
    void ShowLastFrame() override { pixels_.ShowLastFrame(); }

    void FillRect(const Rect& rect, const Brush& brush) override { pixels_.FillRect(rect, brush); }
    void Rectangle(const Rect& rect, const Pen& pen, const Brush& brush) override {
        pixels_.Rectangle(rect, pen, brush);
    }
    void Polygon(const ScreenPoint* points, int count, const Pen& pen,
                 const Brush& brush) override {
        pixels_.Polygon(points, count, pen, brush);
    }
    // At a ratio above 1 a polyline (the line along the middle of a facelet's outline) is drawn
    // at device resolution, one logical pixel wide and unbroken; Line keeps to whole logical
    // cells, so the controls' pixel shapes stay crisp.
    void Polyline(const ScreenPoint* points, int count, const Pen& pen) override {
        pixels_.Polyline(points, count, pen);
    }
    void Line(ScreenPoint a, ScreenPoint b, const Pen& pen) override { pixels_.Line(a, b, pen); }
    int BottomCentredText(const std::string& text, int width, int height) override {
        return pixels_.BottomCentredText(text, width, height);
    }
    int TextWidth(const std::string& text) override { return pixels_.TextWidth(text); }
    // Outlines of shapes that do not recur are drawn from scratch space that holds one frame's.
    void ShapesRecur(bool recur) override { pixels_.ShapesRecur(recur); }

    double DevicePixelRatio() const { return pixels_.DevicePixelRatio(); }

    // The most device pixels the back buffer may hold; 0 (the start value) for no limit.
    void SetBufferLimit(long long devicePixels) { pixels_.SetBufferLimit(devicePixels); }
    // A back buffer of megabytes from then on lies in whole 2 MiB pages where the system gives
    // them (PixelCanvas::UseLargePages). Off to start with.
    void UseLargePages(bool use) { pixels_.UseLargePages(use); }
    // The most bytes that the outlines kept for later frames may take; 0 keeps none.
    void SetOutlineRoom(size_t bytes) { pixels_.SetOutlineRoom(bytes); }
    // Forgets the outlines kept, the room unchanged (a benchmark's shapes all new).
    void ForgetOutlines() { pixels_.ForgetOutlines(); }
    // The bytes that the outlines kept for later frames take now.
    size_t KeptOutlineBytes() const { return pixels_.KeptOutlineBytes(); }

    // Frames from the next BeginFrame on are drawn straight into `target` (a window's backing
    // store, which keeps what it showed last), the client's first device pixel at `origin` in
    // it; the canvas gives its own buffer back. A frame there draws its region and nothing else,
    // also the first one. nullptr: frames go into the canvas's own buffer again. The target must
    // stay valid until then; the canvas never reads it after.
    void DrawInto(QImage* target, QPoint origin = {});

    // The part of the client the back buffer holds from the next frame on, its top left corner
    // at the buffer's first pixel; frames draw only there. An empty rectangle (the start value)
    // is the whole client. A view too large for the limit is drawn one part at a time.
    void SetViewport(const Rect& part) { pixels_.SetViewport(part); }
    // The part of the client the last frame's buffer holds.
    Rect Held() const { return pixels_.Held(); }

    // The back buffer: the last frame's viewport at its top left corner (device pixels, with
    // the ratio set). Null before the first frame. It may be larger than the frame.
    const QImage& BackBuffer() const { return image_; }
    // Logical size the back buffer holds.
    Size BackBufferSize() const { return pixels_.BackBufferSize(); }
    // Client size of the last BeginFrame.
    Size FrameSize() const { return pixels_.FrameSize(); }
    // The last frame's area of the back buffer: FrameSize() logical pixels. Shares the buffer
    // when it is just that size, so taking it copies nothing; the next frame draws elsewhere
    // while it is held.
    QImage Frame() const;

    // The canvas that draws the pixels.
    const PixelCanvas& Pixels() const { return pixels_; }

  private:
    // The target's memory where the client begins, or null.
    const uchar* TargetBits() const;
    // The back buffer as image_, holding its memory while image_ or a copy of it lives.
    void ShowBuffer();

    QtTextFace face_;
    PixelCanvas pixels_;
    QImage* target_ = nullptr;
    QPoint targetOrigin_;
    // The target as the pixel canvas sees it, from the last BeginFrame.
    PixelRows targetRows_;
    QImage image_;
};

// 0x00BBGGRR to an opaque QColor.
QColor ToQColor(ColourRef colour);

} // namespace tesseron
