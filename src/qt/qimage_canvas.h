// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The canvas of the real window and of tesseron-cli: the painter draws into a QImage back
// buffer, which the view widget (or the PNG writer) takes afterwards.
//
// Pixel cells are half-open: a point (x, y) names the cell x..x+1, y..y+1; a rectangle covers
// left..right-1, top..bottom-1, without its right and bottom edges; a line leaves out its end
// point. Coordinates are logical pixels; with a device pixel ratio r the back buffer holds r
// device pixels per logical pixel, so a high-density frame is drawn at full resolution.
//
// How it draws, for speed with the same look: rectangles, lines and fills are written straight
// into the buffer; a polygon's fill is aliased (its outline covers the edge) and its outline
// antialiased by Cairo, once for each shape, kept for the frames after; the status text is drawn
// once with Qt's font and its pixels kept. A frame draws only inside its region, every pixel
// there exactly as a whole frame has it; the rest of the buffer keeps the last frame. The status
// text uses the application's font, so a QGuiApplication must exist.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

#include "qt/cairo_rasteriser.h"
#include "qt/outline_cache.h"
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
    void EndFrame() override;
    void ShowLastFrame() override;

    void FillRect(const Rect& rect, const Brush& brush) override;
    void Rectangle(const Rect& rect, const Pen& pen, const Brush& brush) override;
    void Polygon(const ScreenPoint* points, int count, const Pen& pen, const Brush& brush) override;
    // At a ratio above 1 a polyline (the line along the middle of a facelet's outline) is drawn
    // at device resolution, one logical pixel wide and unbroken; Line keeps to whole logical
    // cells, so the controls' pixel shapes stay crisp.
    void Polyline(const ScreenPoint* points, int count, const Pen& pen) override;
    void Line(ScreenPoint a, ScreenPoint b, const Pen& pen) override;
    int BottomCentredText(const std::string& text, int width, int height) override;
    int TextWidth(const std::string& text) override;
    // Outlines of shapes that do not recur are drawn from scratch space that holds one frame's.
    void ShapesRecur(bool recur) override { shapesRecur_ = recur; }

    double DevicePixelRatio() const { return ratio_; }

    // The most device pixels the back buffer may hold; 0 (the start value) for no limit.
    void SetBufferLimit(long long devicePixels) { limit_ = devicePixels; }
    // A back buffer of megabytes from then on lies in whole 2 MiB pages where the system gives
    // them: a one-frame program (tesseron-cli render) pays a few page faults for it instead of
    // one per 4 KiB. Off to start with: the last page may hold up to 2 MiB more than the frame.
    void UseLargePages(bool use) { largePages_ = use; }
    // The most bytes that the outlines kept for later frames may take; 0 keeps none.
    void SetOutlineRoom(size_t bytes);
    // Forgets the outlines kept, the room unchanged (a benchmark's shapes all new).
    void ForgetOutlines() { outlines_.SetRoom(outlines_.Room()); }
    // The bytes that the outlines kept for later frames take now.
    size_t KeptOutlineBytes() const { return outlines_.Bytes(); }

    // Frames from the next BeginFrame on are drawn straight into `target` (a window's backing
    // store, which keeps what it showed last), the client's first device pixel at `origin` in
    // it; the canvas gives its own buffer back. A frame there draws its region and nothing else,
    // also the first one. nullptr: frames go into the canvas's own buffer again. The target must
    // stay valid until then; the canvas never reads it after.
    void DrawInto(QImage* target, QPoint origin = {});

    // The part of the client the back buffer holds from the next frame on, its top left corner
    // at the buffer's first pixel; frames draw only there. An empty rectangle (the start value)
    // is the whole client. A view too large for the limit is drawn one part at a time.
    void SetViewport(const Rect& part) { viewport_ = part; }
    // The part of the client the last frame's buffer holds.
    Rect Held() const { return held_; }

    // The back buffer: the last frame's viewport at its top left corner (device pixels, with
    // the ratio set). Null before the first frame. It may be larger than the frame.
    const QImage& BackBuffer() const { return image_; }
    // Logical size the back buffer holds.
    Size BackBufferSize() const { return bufferSize_; }
    // Client size of the last BeginFrame.
    Size FrameSize() const { return frameSize_; }
    // The last frame's area of the back buffer: FrameSize() logical pixels. Shares the buffer
    // when it is just that size, so taking it copies nothing.
    QImage Frame() const;

  private:
    // A row of the buffer, valid from BeginFrame to EndFrame.
    quint32* Row(int y) const { return reinterpret_cast<quint32*>(bits_ + y * stride_); }
    struct DeviceRect {
        int left, top, right, bottom; // buffer pixels; right and bottom outside
    };
    // Logical cells left..right-1, top..bottom-1 as buffer pixels (as QPainter rounds an
    // aliased fill under the ratio's scale).
    DeviceRect CellsToDevice(int left, int top, int right, int bottom) const;
    // Fills buffer pixels, inside the frame's clip only.
    void FillDevice(DeviceRect r, quint32 pixel);
    void FillCells(int left, int top, int right, int bottom, quint32 pixel);
    // One line segment in whole logical cells: every cell from a up to, but without, b.
    void Segment(ScreenPoint a, ScreenPoint b, int width, quint32 pixel);
    // The same at device resolution, about one logical pixel wide.
    void DeviceSegment(ScreenPoint a, ScreenPoint b, quint32 pixel);
    // The buffer for this frame: made, grown or shrunk as needed. False when there is none
    // (out of memory, or the part asked for exceeds the limit).
    bool PrepareBuffer(const Rect& part, bool& fresh);
    void DrawTextDirectly(const QString& s, int left, int top, int ascent);
    // The polygon in hand, in client device pixels: corners and bounds.
    struct Edges {
        std::vector<double> X, Y;
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    };
    void PrepareEdges(const ScreenPoint* points, int count);
    // The pixels whose centres lie inside the polygon, even-odd, inside the frame's clip only.
    void FillAliased(quint32 pixel);

    // The outline of the polygon in hand, from the cache or rasterised into it; null when
    // there is no memory for the mask.
    const Outline* OutlineOf(double lineWidth, int left, int top, int width, int height);
    // The pixel blended into the buffer by the outline's coverage, its box's first pixel at
    // buffer pixel (left, top), inside the frame's clip only.
    void BlendOutline(const Outline& shape, int left, int top, quint32 pixel);

    // The target's memory where the client begins, or null: what a frame there drew on, and
    // whether the frames there since it was new have covered the whole client.
    const uchar* TargetBits() const;
    // The memory this frame draws into, the own buffer's or the target's, seen at ratio 1;
    // valid from BeginFrame to EndFrame.
    QImage Surface() const;
    QImage* target_ = nullptr;
    QPoint targetOrigin_;
    const uchar* lastTargetBits_ = nullptr;
    qsizetype lastTargetStride_ = 0;
    bool targetComplete_ = false;
    int surfaceWidth_ = 0, surfaceHeight_ = 0; // device pixels drawn into, from BeginFrame

    double ratio_;
    long long limit_ = 0;
    bool largePages_ = false;
    Rect viewport_{};
    QImage image_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    Size bufferSize_;
    Size frameSize_;
    Rect held_{};     // the client part in the buffer (logical)
    int originX_ = 0; // device pixel of the client at the buffer's first pixel
    int originY_ = 0;
    bool complete_ = false; // the buffer holds a whole frame of frameSize_
    bool drawing_ = false;  // between BeginFrame and EndFrame
    PaintRegion clip_;
    std::vector<DeviceRect> deviceClip_;

    Edges edges_;
    std::vector<double> crossings_;
    std::vector<double> key_;
    CairoRasteriser rasteriser_;
    OutlineCache outlines_;
    // This frame's outlines of shapes that do not recur, the first frameShapeCount_ of them;
    // shared by equal shapes within the frame, their memory reused by the next frame's.
    bool shapesRecur_ = true;
    std::vector<Outline> frameShapes_;
    size_t frameShapeCount_ = 0;

    // The status text's pixels, white box and all, where they were last drawn.
    struct TextCache {
        std::string Text;
        QFont Font;
        QRect Ink; // the text's ink at the origin of its base line
        int Left = 0, Top = 0, Width = 0, Height = 0; // logical box
        DeviceRect Box{};                             // in client device pixels
        QImage Pixels;                                // null: the ink leaves the box
        bool Valid = false;
    } text_;
    // The width of the text measured last, in that font; -1: none.
    struct Measured {
        std::string Text;
        QFont Font;
        int Width = -1;
    } measured_;
};

// 0x00BBGGRR to an opaque QColor.
QColor ToQColor(ColourRef colour);

} // namespace tesseron
