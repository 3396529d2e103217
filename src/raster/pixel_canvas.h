// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The canvas of the real window and of tesseron-cli, without Qt: the painter draws into a back
// buffer of opaque 32-bit pixels (0xffRRGGBB), which the view widget (through qt/qimage_canvas.h)
// or the PNG writer takes afterwards.
//
// Pixel cells are half-open: a point (x, y) names the cell x..x+1, y..y+1; a rectangle covers
// left..right-1, top..bottom-1, without its right and bottom edges; a line leaves out its end
// point. Coordinates are logical pixels; with a device pixel ratio r the back buffer holds r
// device pixels per logical pixel, so a high-density frame is drawn at full resolution.
//
// How it draws, for speed with the same look: rectangles, lines and fills are written straight
// into the buffer; a polygon's fill is aliased (its outline covers the edge) and its outline
// antialiased by Cairo, once for each shape, kept for the frames after; the status text is drawn
// once by the text face and its pixels kept. A frame draws only inside its region, every pixel
// there exactly as a whole frame has it; the rest of the buffer keeps the last frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "raster/cairo_rasteriser.h"
#include "raster/outline_cache.h"
#include "raster/text_face.h"
#include "render/canvas.h"

namespace tesseron {

class PixelCanvas final : public Canvas {
  public:
    // The status text in `face` (none: no text is drawn and every one is refused); the face
    // must outlive the canvas.
    explicit PixelCanvas(double devicePixelRatio = 1.0, TextFace* face = nullptr);
    ~PixelCanvas() override;
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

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
    // Whether this frame drew a text that the face does not draw exactly (TextFace::Draws
    // false): only its white box is there. Cleared by BeginFrame.
    bool TextRefused() const { return textRefused_; }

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

    // Frames from the next BeginFrame on are drawn straight into `*target` (a window's backing
    // store, which keeps what it showed last): its Bits the client's first device pixel, its
    // Width and Height the device pixels from there on. The canvas gives its own buffer back. A
    // frame there draws its region and nothing else, also the first one. The canvas reads
    // `*target` again at each BeginFrame and HasFrame (memory elsewhere or another stride there
    // holds nothing of the last frame), so the caller keeps it up to date and valid until
    // DrawInto(nullptr), which sends frames into the canvas's own buffer again.
    void DrawInto(const PixelRows* target);
    // The target's pixels were copied as they were from `from` to `to` (a shared image written
    // to): a frame the canvas had drawn at `from` is there at `to` now.
    void TargetCopied(const std::uint8_t* from, const std::uint8_t* to);

    // The part of the client the back buffer holds from the next frame on, its top left corner
    // at the buffer's first pixel; frames draw only there. An empty rectangle (the start value)
    // is the whole client. A view too large for the limit is drawn one part at a time.
    void SetViewport(const Rect& part) { viewport_ = part; }
    // The part of the client the last frame's buffer holds.
    Rect Held() const { return held_; }

    // The back buffer: the last frame's viewport at its top left corner (device pixels, with
    // the ratio set). Bits null before the first frame and while frames go into a target. It
    // may be larger than the frame.
    PixelRows BackBuffer() const;
    // The memory of the back buffer. While another holder keeps it, the next frame draws into
    // a copy, so what was taken keeps its pixels (a frame handed on as an image, say).
    std::shared_ptr<const std::uint8_t> BufferMemory() const { return memory_; }
    // Logical size the back buffer holds.
    Size BackBufferSize() const { return bufferSize_; }
    // Client size of the last BeginFrame.
    Size FrameSize() const { return frameSize_; }
    // The last frame's device pixels: the FrameSize() area at the back buffer's first pixel, or
    // in a target the client's part of it. Bits null when there is none.
    PixelRows FrameRows() const;

  private:
    // A row of the buffer, valid from BeginFrame to EndFrame.
    std::uint32_t* Row(int y) const {
        return reinterpret_cast<std::uint32_t*>(bits_ + y * stride_);
    }
    struct DeviceRect {
        int left, top, right, bottom; // buffer pixels; right and bottom outside
    };
    // Logical cells left..right-1, top..bottom-1 as buffer pixels (as QPainter rounds an
    // aliased fill under the ratio's scale).
    DeviceRect CellsToDevice(int left, int top, int right, int bottom) const;
    // Fills buffer pixels, inside the frame's clip only.
    void FillDevice(DeviceRect r, std::uint32_t pixel);
    void FillCells(int left, int top, int right, int bottom, std::uint32_t pixel);
    // One line segment in whole logical cells: every cell from a up to, but without, b.
    void Segment(ScreenPoint a, ScreenPoint b, int width, std::uint32_t pixel);
    // The same at device resolution, about one logical pixel wide.
    void DeviceSegment(ScreenPoint a, ScreenPoint b, std::uint32_t pixel);
    // The buffer for this frame: made, grown or shrunk as needed. False when there is none
    // (out of memory, or the part asked for exceeds the limit).
    bool PrepareBuffer(const Rect& part, bool& fresh);
    // New memory for the buffer of this many device pixels, white; false without memory.
    bool AllocateBuffer(int deviceWidth, int deviceHeight);
    // The buffer's pixels moved to memory of the canvas's own, when another holds its memory.
    bool OwnBuffer();
    // Whether the face draws the cached text exactly (asked once per text and font).
    bool FaceDraws();
    void DrawTextDirectly(const std::string& text, int left, int top, int ascent);
    // The polygon in hand, in client device pixels: corners and bounds.
    struct Edges {
        std::vector<double> X, Y;
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    };
    void PrepareEdges(const ScreenPoint* points, int count);
    // The pixels whose centres lie inside the polygon, even-odd, inside the frame's clip only.
    void FillAliased(std::uint32_t pixel);

    // The outline of the polygon in hand, from the cache or rasterised into it; null when
    // there is no memory for the mask.
    const Outline* OutlineOf(double lineWidth, int left, int top, int width, int height);
    // The pixel blended into the buffer by the outline's coverage, its box's first pixel at
    // buffer pixel (left, top), inside the frame's clip only.
    void BlendOutline(const Outline& shape, int left, int top, std::uint32_t pixel);

    TextFace* face_;
    bool textRefused_ = false;

    // The target, if any: what a frame there drew on, and whether the frames there since it
    // was new have covered the whole client.
    const PixelRows* target_ = nullptr;
    const std::uint8_t* lastTargetBits_ = nullptr;
    std::ptrdiff_t lastTargetStride_ = 0;
    bool targetComplete_ = false;
    int surfaceWidth_ = 0, surfaceHeight_ = 0; // device pixels drawn into, from BeginFrame

    double ratio_;
    long long limit_ = 0;
    bool largePages_ = false;
    Rect viewport_{};
    // The own buffer: bufferWidth_ x bufferHeight_ device pixels in memory_.
    std::shared_ptr<std::uint8_t> memory_;
    int bufferWidth_ = 0, bufferHeight_ = 0;
    std::uint8_t* bits_ = nullptr; // this frame's first pixel, own buffer's or target's
    std::ptrdiff_t stride_ = 0;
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
        std::uint64_t Font = 0; // the face's identity
        PixelBox Ink;           // the text's ink at the origin of its base line
        int Drawable = -1;      // whether the face draws it; -1: not asked yet
        int Left = 0, Top = 0, Width = 0, Height = 0; // logical box
        DeviceRect Box{};                             // in client device pixels
        std::vector<std::uint32_t> Pixels;            // empty: the ink leaves the box
        bool Valid = false;
    } text_;
    // The width of the text measured last, in that font; -1: none.
    struct Measured {
        std::string Text;
        std::uint64_t Font = 0;
        int Width = -1;
    } measured_;
};

} // namespace tesseron
