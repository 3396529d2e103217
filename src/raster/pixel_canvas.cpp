// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: colours and sizes; the buffer and frames; rectangles; polygons; lines; text.

#include "raster/pixel_canvas.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace tesseron {

namespace {

// --- Colours and sizes ---

// An opaque pixel of the buffer (0xffRRGGBB).
std::uint32_t PixelOf(ColourRef c) {
    return 0xff000000u | ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu);
}

constexpr std::uint32_t WhitePixel = 0xffffffffu;

// Device pixels for a logical length; rounded up so the buffer always holds the whole frame.
int DeviceLength(int logical, double ratio) {
    return static_cast<int>(std::ceil(logical * ratio - 1e-9));
}

// To the nearest whole number, halves away from zero, as QPainter rounds a fill's edges.
int RoundToInt(double d) { return static_cast<int>(d + std::copysign(0.5, d)); }

// A buffer this many times larger than the frame is given back.
constexpr long long ShrinkFactor = 4;

// Outlines kept at most to start with, in bytes, both generations together: at 1080p a
// frame's take under 200 KiB.
constexpr size_t DefaultOutlineRoom = size_t{8} << 20;

constexpr size_t LargePage = size_t{2} << 20;

// Memory of its own that starts on a 2 MiB boundary and asks for large pages; null when it
// would take less than one such page or the memory is not there.
std::shared_ptr<std::uint8_t> LargePageMemory(size_t bytes) {
    if (bytes < LargePage) return {};
    const size_t length = (bytes + LargePage - 1) / LargePage * LargePage;
    // Mapped with a page to spare, the unaligned ends given back.
    void* mapped = ::mmap(nullptr, length + LargePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return {};
    auto* const start = static_cast<std::uint8_t*>(mapped);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const size_t head = (LargePage - address % LargePage) % LargePage;
    if (head > 0) ::munmap(start, head);
    ::munmap(start + head + length, LargePage - head);
    std::uint8_t* const data = start + head;
    ::madvise(data, length, MADV_HUGEPAGE);
    try {
        return {data, [length](std::uint8_t* p) { ::munmap(p, length); }};
    } catch (const std::bad_alloc&) {
        // The deleter ran on the memory already.
        return {};
    }
}

std::shared_ptr<std::uint8_t> PlainMemory(size_t bytes) {
    auto* const data = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (!data) return {};
    try {
        return {data, [](std::uint8_t* p) { std::free(p); }};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace

PixelCanvas::PixelCanvas(double devicePixelRatio, TextFace* face)
    : face_(face), ratio_(devicePixelRatio > 0 ? devicePixelRatio : 1.0),
      outlines_(DefaultOutlineRoom) {}

PixelCanvas::~PixelCanvas() = default;

// --- The buffer and frames ---

bool PixelCanvas::HasFrame() const {
    if (target_)
        return targetComplete_ && target_->Bits == lastTargetBits_ &&
               target_->Stride == lastTargetStride_;
    return memory_ && complete_;
}

void PixelCanvas::DrawInto(const PixelRows* target) {
    target_ = target;
    if (target_) {
        memory_.reset();
        bufferWidth_ = bufferHeight_ = 0;
    }
}

void PixelCanvas::TargetCopied(const std::uint8_t* from, const std::uint8_t* to) {
    if (target_ && lastTargetBits_ && lastTargetBits_ == from) lastTargetBits_ = to;
}

PixelRows PixelCanvas::BackBuffer() const {
    if (!memory_) return {};
    return {memory_.get(), std::ptrdiff_t{bufferWidth_} * 4, bufferWidth_, bufferHeight_};
}

bool PixelCanvas::AllocateBuffer(int deviceWidth, int deviceHeight) {
    memory_.reset();
    bufferWidth_ = bufferHeight_ = 0;
    if (deviceWidth <= 0 || deviceHeight <= 0) return false;
    const size_t bytes =
        size_t{4} * static_cast<size_t>(deviceWidth) * static_cast<size_t>(deviceHeight);
    if (largePages_) memory_ = LargePageMemory(bytes);
    if (!memory_) memory_ = PlainMemory(bytes);
    if (!memory_) return false;
    bufferWidth_ = deviceWidth;
    bufferHeight_ = deviceHeight;
    return true;
}

bool PixelCanvas::OwnBuffer() {
    if (!memory_ || memory_.use_count() == 1) return true;
    const std::shared_ptr<std::uint8_t> taken = memory_;
    const int w = bufferWidth_, h = bufferHeight_;
    if (!AllocateBuffer(w, h)) return false;
    std::memcpy(memory_.get(), taken.get(),
                size_t{4} * static_cast<size_t>(w) * static_cast<size_t>(h));
    return true;
}

bool PixelCanvas::PrepareBuffer(const Rect& part, bool& fresh) {
    const int w = part.right - part.left, h = part.bottom - part.top;
    const int deviceW = DeviceLength(w, ratio_), deviceH = DeviceLength(h, ratio_);
    const long long needed = static_cast<long long>(std::max(deviceW, 1)) * std::max(deviceH, 1);
    if (limit_ > 0 && needed > limit_) return false;
    const long long held = static_cast<long long>(bufferWidth_) * bufferHeight_;
    const bool fits = memory_ && deviceW <= bufferWidth_ && deviceH <= bufferHeight_;
    if (fits && held <= ShrinkFactor * needed) {
        if (OwnBuffer()) return true;
        bufferSize_ = {};
        return false;
    }

    // Grow in whichever direction the client outgrew, keep the larger size in the other, unless
    // that is far more than the frame or more than allowed.
    Size size{std::max(w, 1), std::max(h, 1)};
    if (!fits && memory_) {
        const Size grown{std::max(bufferSize_.width, size.width),
                         std::max(bufferSize_.height, size.height)};
        const long long grownPixels = static_cast<long long>(DeviceLength(grown.width, ratio_)) *
                                      DeviceLength(grown.height, ratio_);
        if (grownPixels <= ShrinkFactor * needed && (limit_ == 0 || grownPixels <= limit_))
            size = grown;
    }
    fresh = true;
    if (!AllocateBuffer(DeviceLength(size.width, ratio_), DeviceLength(size.height, ratio_))) {
        bufferSize_ = {};
        return false;
    }
    bufferSize_ = size;
    // The frame covers its part; the rest of a new buffer is never shown, but it must not hold
    // stale memory.
    std::memset(memory_.get(), 0xff,
                size_t{4} * static_cast<size_t>(bufferWidth_) * static_cast<size_t>(bufferHeight_));
    return true;
}

const PaintRegion& PixelCanvas::BeginFrame(int width, int height, const PaintRegion& region) {
    drawing_ = false;
    textRefused_ = false;
    shapesRecur_ = true;
    frameShapeCount_ = 0;
    deviceClip_.clear();
    clip_ = {};
    width = std::max(width, 0);
    height = std::max(height, 0);
    const Rect client{0, 0, width, height};
    if (target_) {
        // The target keeps what the window showed; the region asked is what it lacks.
        const bool same = target_->Bits == lastTargetBits_ &&
                          target_->Stride == lastTargetStride_ && frameSize_ == Size{width, height};
        bits_ = target_->Bits;
        if (!bits_ || IsEmpty(client)) {
            targetComplete_ = false;
            lastTargetBits_ = nullptr;
            frameSize_ = {};
            return clip_;
        }
        stride_ = target_->Stride;
        surfaceWidth_ = std::min(DeviceLength(width, ratio_), target_->Width);
        surfaceHeight_ = std::min(DeviceLength(height, ratio_), target_->Height);
        originX_ = originY_ = 0;
        clip_ = region.Within(client);
        const auto& rects = clip_.Rects();
        targetComplete_ = (same && targetComplete_) ||
                          std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
                              return Intersection(r, client) == client;
                          });
        lastTargetBits_ = bits_;
        lastTargetStride_ = stride_;
        frameSize_ = {width, height};
        held_ = client;
        complete_ = false; // the canvas's own buffer holds nothing now
    } else {
        const Rect part = IsEmpty(viewport_) ? client : Intersection(viewport_, client);
        bool fresh = false;
        if (IsEmpty(part) || !PrepareBuffer(part, fresh)) {
            complete_ = false;
            frameSize_ = {};
            held_ = {};
            return clip_;
        }
        // A new buffer, another size or another part holds nothing of this frame yet: all of it
        // is drawn.
        const bool whole =
            fresh || frameSize_ != Size{width, height} || held_ != part || !complete_;
        frameSize_ = {width, height};
        held_ = part;
        originX_ = static_cast<int>(std::lround(part.left * ratio_));
        originY_ = static_cast<int>(std::lround(part.top * ratio_));
        clip_ = whole ? PaintRegion::Whole(frameSize_).Within(part) : region.Within(part);
        // Only a buffer that covers the whole client can hold the whole last frame.
        complete_ = part == client;
        // A buffer held elsewhere (a frame taken earlier) was copied by PrepareBuffer: the
        // frame draws into memory of its own.
        bits_ = memory_.get();
        stride_ = std::ptrdiff_t{bufferWidth_} * 4;
        surfaceWidth_ = bufferWidth_;
        surfaceHeight_ = bufferHeight_;
    }

    for (const Rect& r : clip_.Rects()) {
        // Every device pixel the rectangle touches.
        DeviceRect d{static_cast<int>(std::floor(r.left * ratio_ + 1e-9)) - originX_,
                     static_cast<int>(std::floor(r.top * ratio_ + 1e-9)) - originY_,
                     DeviceLength(r.right, ratio_) - originX_,
                     DeviceLength(r.bottom, ratio_) - originY_};
        d.left = std::max(d.left, 0);
        d.top = std::max(d.top, 0);
        d.right = std::min(d.right, surfaceWidth_);
        d.bottom = std::min(d.bottom, surfaceHeight_);
        if (d.right > d.left && d.bottom > d.top) deviceClip_.push_back(d);
    }
    drawing_ = true;
    return clip_;
}

void PixelCanvas::EndFrame() { drawing_ = false; }

// The widget copies the back buffer to the screen when it paints, or the backing store drawn
// into keeps the last frame; either holds the last complete frame.
void PixelCanvas::ShowLastFrame() {}

PixelRows PixelCanvas::FrameRows() const {
    if (target_) {
        if (!target_->Bits || frameSize_.width == 0) return {};
        return {target_->Bits, target_->Stride, surfaceWidth_, surfaceHeight_};
    }
    if (!memory_) return {};
    return {memory_.get(), std::ptrdiff_t{bufferWidth_} * 4, DeviceLength(frameSize_.width, ratio_),
            DeviceLength(frameSize_.height, ratio_)};
}

// --- Rectangles ---

PixelCanvas::DeviceRect PixelCanvas::CellsToDevice(int left, int top, int right, int bottom) const {
    if (ratio_ == 1.0)
        return {left - originX_, top - originY_, right - originX_, bottom - originY_};
    // QPainter maps an aliased fill's edges through the scale and rounds each to the nearest
    // pixel.
    return {RoundToInt(left * ratio_) - originX_, RoundToInt(top * ratio_) - originY_,
            RoundToInt(right * ratio_) - originX_, RoundToInt(bottom * ratio_) - originY_};
}

void PixelCanvas::FillDevice(DeviceRect r, std::uint32_t pixel) {
    for (const DeviceRect& c : deviceClip_) {
        const int left = std::max(r.left, c.left), right = std::min(r.right, c.right);
        const int top = std::max(r.top, c.top), bottom = std::min(r.bottom, c.bottom);
        if (right <= left || bottom <= top) continue;
        // The first row pixel by pixel, the others copied from it (the library's copy is the
        // fastest store there is).
        std::uint32_t* first = Row(top) + left;
        std::fill(first, first + (right - left), pixel);
        for (int y = top + 1; y < bottom; ++y)
            std::memcpy(Row(y) + left, first, sizeof(std::uint32_t) * (right - left));
    }
}

void PixelCanvas::FillCells(int left, int top, int right, int bottom, std::uint32_t pixel) {
    if (!drawing_ || right <= left || bottom <= top) return;
    FillDevice(CellsToDevice(left, top, right, bottom), pixel);
}

void PixelCanvas::FillRect(const Rect& r, const Brush& brush) {
    if (brush.Null) return;
    FillCells(r.left, r.top, r.right, r.bottom, PixelOf(brush.Colour));
}

void PixelCanvas::Rectangle(const Rect& rect, const Pen& pen, const Brush& brush) {
    // Corners given the wrong way round make the same rectangle as the ordered ones.
    const int left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    const int top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
    if (!brush.Null) FillCells(left, top, right, bottom, PixelOf(brush.Colour));
    if (pen.Null || right <= left || bottom <= top) return;
    // The outline's cells lie on left, right - 1, top and bottom - 1; a wider pen is centred on
    // them.
    const int w = std::max(pen.Width, 1), lo = (w - 1) / 2, hi = w - lo;
    const std::uint32_t c = PixelOf(pen.Colour);
    FillCells(left - lo, top - lo, right - 1 + hi, top + hi, c);
    FillCells(left - lo, bottom - 1 - lo, right - 1 + hi, bottom - 1 + hi, c);
    FillCells(left - lo, top - lo, left + hi, bottom - 1 + hi, c);
    FillCells(right - 1 - lo, top - lo, right - 1 + hi, bottom - 1 + hi, c);
}

// --- Polygons ---

// The fill under a pen is aliased, by pixel centres: the outline's opaque middle covers its
// edge. The outline (or a fill alone) is rasterised by Cairo, antialiased and unclipped, into a
// coverage mask of its own (raster/cairo_rasteriser.h), kept by its shape (raster/outline_cache.h)
// and blended from there: most frames repeat the last one's shapes, and the facelets of a face
// often share theirs.

void PixelCanvas::SetOutlineRoom(size_t bytes) { outlines_.SetRoom(bytes); }

void PixelCanvas::PrepareEdges(const ScreenPoint* points, int count) {
    Edges& e = edges_;
    crossings_.resize(static_cast<size_t>(count) + 1);
    e.X.resize(count);
    e.Y.resize(count);
    for (int i = 0; i < count; ++i) {
        // A point names a pixel cell; the path runs through the cells' centres.
        e.X[i] = (points[i].x + 0.5) * ratio_;
        e.Y[i] = (points[i].y + 0.5) * ratio_;
    }
    e.MinX = *std::min_element(e.X.begin(), e.X.end());
    e.MaxX = *std::max_element(e.X.begin(), e.X.end());
    e.MinY = *std::min_element(e.Y.begin(), e.Y.end());
    e.MaxY = *std::max_element(e.Y.begin(), e.Y.end());
}

void PixelCanvas::FillAliased(std::uint32_t pixel) {
    const Edges& e = edges_;
    const int n = static_cast<int>(e.X.size());
    // The pixels whose centres lie inside, by the even-odd rule; a row's crossings come from
    // the edges that span its centre, the lower end included and the upper left out. Each row
    // is crossed once for all rectangles of the clip it meets; each edge's run is taken once.
    crossings_.resize(3 * static_cast<size_t>(n) + 1);
    double* crossings = crossings_.data();
    double* runX = crossings + n + 1;
    double* runY = runX + n;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        runX[i] = e.X[j] - e.X[i];
        runY[i] = e.Y[j] - e.Y[i];
    }
    int y0 = static_cast<int>(std::ceil(e.MinY - 0.5));
    int y1 = static_cast<int>(std::ceil(e.MaxY - 0.5));
    int clipTop = y1, clipBottom = y0;
    for (const DeviceRect& c : deviceClip_) {
        clipTop = std::min(clipTop, c.top + originY_);
        clipBottom = std::max(clipBottom, c.bottom + originY_);
    }
    y0 = std::max(y0, clipTop);
    y1 = std::min(y1, clipBottom);
    for (int y = y0; y < y1; ++y) {
        const int deviceY = y - originY_;
        bool inClip = false;
        for (const DeviceRect& c : deviceClip_) inClip |= c.top <= deviceY && deviceY < c.bottom;
        if (!inClip) continue;
        const double centre = y + 0.5;
        size_t found = 0;
        for (int i = 0, j = n - 1; i < n; j = i++) {
            if (!((e.Y[i] <= centre && centre < e.Y[j]) || (e.Y[j] <= centre && centre < e.Y[i])))
                continue;
            const double x = e.X[i] + (centre - e.Y[i]) * runX[i] / runY[i];
            // In order as they come: a polygon's few crossings.
            size_t k = found++;
            for (; k > 0 && crossings[k - 1] > x; --k) crossings[k] = crossings[k - 1];
            crossings[k] = x;
        }
        std::uint32_t* row = Row(deviceY);
        for (const DeviceRect& c : deviceClip_) {
            if (deviceY < c.top || deviceY >= c.bottom) continue;
            for (size_t k = 0; k + 1 < found; k += 2) {
                const int from =
                    std::max(c.left, static_cast<int>(std::ceil(crossings[k] - 0.5)) - originX_);
                const int to = std::min(
                    c.right, static_cast<int>(std::ceil(crossings[k + 1] - 0.5)) - originX_);
                if (to > from) std::fill(row + from, row + to, pixel);
            }
        }
    }
}

const Outline* PixelCanvas::OutlineOf(double lineWidth, int left, int top, int width, int height) {
    const Edges& e = edges_;
    key_.clear();
    key_.push_back(lineWidth);
    key_.push_back(width);
    key_.push_back(height);
    for (size_t i = 0; i < e.X.size(); ++i) {
        key_.push_back(e.X[i] - left);
        key_.push_back(e.Y[i] - top);
    }
    if (!shapesRecur_) {
        for (size_t i = 0; i < frameShapeCount_; ++i)
            if (frameShapes_[i].Key == key_) return &frameShapes_[i];
        if (frameShapeCount_ == frameShapes_.size()) frameShapes_.emplace_back();
        Outline& scratch = frameShapes_[frameShapeCount_];
        scratch.Key = key_;
        scratch.Width = width;
        scratch.Height = height;
        if (!rasteriser_.Rasterise(scratch)) return nullptr;
        ++frameShapeCount_;
        return &scratch;
    }
    if (const Outline* kept = outlines_.Find(key_)) return kept;
    Outline shape;
    shape.Key = key_;
    shape.Width = width;
    shape.Height = height;
    if (!rasteriser_.Rasterise(shape)) return nullptr;
    return outlines_.Keep(std::move(shape));
}

void PixelCanvas::BlendOutline(const Outline& shape, int left, int top, std::uint32_t pixel) {
    for (const DeviceRect& c : deviceClip_) {
        const int y0 = std::max(top, c.top), y1 = std::min(top + shape.Height, c.bottom);
        for (int y = y0; y < y1; ++y) {
            std::uint32_t* row = Row(y);
            const int first = shape.RowRuns[y - top], last = shape.RowRuns[y - top + 1];
            for (int k = first; k < last; ++k) {
                const CoverageRun& run = shape.Runs[k];
                const int runLeft = left + run.X;
                const int x0 = std::max(runLeft, c.left);
                const int x1 = std::min(runLeft + run.Length, c.right);
                if (x1 <= x0) continue;
                const std::uint8_t* cover = shape.Coverage.data() + run.Offset - runLeft;
                BlendCoverage(row + x0, cover + x0, x1 - x0, pixel);
            }
        }
    }
}

void PixelCanvas::Polygon(const ScreenPoint* points, int count, const Pen& pen,
                          const Brush& brush) {
    if (!drawing_ || count < 2 || (pen.Null && brush.Null)) return;
    PrepareEdges(points, count);
    const Edges& e = edges_;
    if (!brush.Null && !pen.Null) FillAliased(PixelOf(brush.Colour));

    // The smoothed part, the outline or a fill without one, through the mask.
    const double halfPen = pen.Null ? 0.0 : std::max(pen.Width, 1) * ratio_ / 2;
    const double reach = halfPen + 2;
    const int left = static_cast<int>(std::floor(e.MinX - reach));
    const int top = static_cast<int>(std::floor(e.MinY - reach));
    const int width = static_cast<int>(std::ceil(e.MaxX + reach)) - left;
    const int height = static_cast<int>(std::ceil(e.MaxY + reach)) - top;
    const int inLeft = left - originX_, inTop = top - originY_;
    bool seen = false;
    for (const DeviceRect& c : deviceClip_)
        seen |= inLeft < c.right && c.left < inLeft + width && inTop < c.bottom &&
                c.top < inTop + height;
    if (!seen) return;
    const Outline* shape = OutlineOf(2 * halfPen, left, top, width, height);
    if (shape) BlendOutline(*shape, inLeft, inTop, PixelOf(pen.Null ? brush.Colour : pen.Colour));
}

// --- Lines ---

void PixelCanvas::Segment(ScreenPoint a, ScreenPoint b, int width, std::uint32_t pixel) {
    const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    const int steps = std::max(dx, dy);
    if (steps == 0) return; // a line to its own start draws nothing
    const int w = std::max(width, 1), lo = (w - 1) / 2, hi = w - lo;
    const bool xMajor = dx >= dy;
    // At ratio 1 a line wholly inside one rectangle of the clip (most are) is written without
    // asking the clip again for each run.
    bool direct = false;
    if (ratio_ == 1.0) {
        const int left = std::min(a.x, b.x) - lo - originX_,
                  right = std::max(a.x, b.x) + hi - originX_;
        const int top = std::min(a.y, b.y) - lo - originY_,
                  bottom = std::max(a.y, b.y) + hi - originY_;
        for (const DeviceRect& c : deviceClip_)
            direct |= c.left <= left && right <= c.right && c.top <= top && bottom <= c.bottom;
    }
    const auto fill = [&](int left, int top, int right, int bottom) {
        if (!direct) {
            FillCells(left, top, right, bottom, pixel);
            return;
        }
        for (int row = top; row < bottom; ++row) {
            std::uint32_t* cells = Row(row - originY_) - originX_;
            std::fill(cells + left, cells + right, pixel);
        }
    };
    // Bresenham over the major axis, cells 0..steps-1; runs along the major axis are filled
    // as one rectangle each.
    int error = 2 * (xMajor ? dy : dx) - steps;
    int x = a.x, y = a.y;
    // To the next cell along the major axis, and along the minor one where the error says so.
    const auto advance = [&](bool minorStep) {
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
    };
    if (direct && w == 1) {
        // A thin line's runs are its cells one by one: each written as it is reached.
        for (int i = 0; i < steps; ++i) {
            Row(y - originY_)[x - originX_] = pixel;
            advance(error > 0);
        }
        return;
    }
    int runStart = xMajor ? x : y;
    for (int i = 0; i < steps; ++i) {
        const bool last = i + 1 == steps;
        const bool minorStep = error > 0;
        if (last || minorStep) {
            const int runEnd = xMajor ? x : y;
            const int from = std::min(runStart, runEnd), to = std::max(runStart, runEnd);
            if (xMajor)
                fill(from - lo, y - lo, to + hi, y + hi);
            else
                fill(x - lo, from - lo, x + hi, to + hi);
        }
        advance(minorStep);
        if (minorStep) runStart = xMajor ? x : y;
    }
}

void PixelCanvas::DeviceSegment(ScreenPoint a, ScreenPoint b, std::uint32_t pixel) {
    if (a == b) return;
    const double r = ratio_;
    // The path through the cells' centres, in client device pixels.
    const double ax = (a.x + 0.5) * r, ay = (a.y + 0.5) * r;
    const double bx = (b.x + 0.5) * r, by = (b.y + 0.5) * r;
    const int width = std::max(1, static_cast<int>(std::lround(r)));
    const bool xMajor = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    // The device columns (rows) of the cells a up to, without, b along the major axis.
    const int from = xMajor ? a.x : a.y, to = xMajor ? b.x : b.y;
    const int first = to > from ? RoundToInt(from * r) : RoundToInt((to + 1) * r);
    const int last = to > from ? RoundToInt(to * r) : RoundToInt((from + 1) * r); // outside
    const double along0 = xMajor ? ax : ay, along1 = xMajor ? bx : by;
    const double across0 = xMajor ? ay : ax, across1 = xMajor ? by : bx;
    const double slope = (across1 - across0) / (along1 - along0);
    for (int u = first; u < last; ++u) {
        const double across = across0 + (u + 0.5 - along0) * slope;
        const int start = static_cast<int>(std::floor(across + 0.5 - width / 2.0));
        if (xMajor)
            FillDevice({u - originX_, start - originY_, u + 1 - originX_, start + width - originY_},
                       pixel);
        else
            FillDevice({start - originX_, u - originY_, start + width - originX_, u + 1 - originY_},
                       pixel);
    }
}

void PixelCanvas::Line(ScreenPoint a, ScreenPoint b, const Pen& pen) {
    if (pen.Null || !drawing_) return;
    Segment(a, b, pen.Width, PixelOf(pen.Colour));
}

void PixelCanvas::Polyline(const ScreenPoint* points, int count, const Pen& pen) {
    if (pen.Null || !drawing_) return;
    const std::uint32_t c = PixelOf(pen.Colour);
    const bool device = ratio_ != 1.0 && pen.Width <= 1;
    // Each segment draws its start, the next one its end; the last point stays out, as a
    // line's end point does.
    for (int i = 1; i < count; ++i) {
        if (device)
            DeviceSegment(points[i - 1], points[i], c);
        else
            Segment(points[i - 1], points[i], pen.Width, c);
    }
}

// --- Text ---

bool PixelCanvas::FaceDraws() {
    if (text_.Drawable < 0) text_.Drawable = face_->Draws(text_.Text) ? 1 : 0;
    return text_.Drawable == 1;
}

void PixelCanvas::DrawTextDirectly(const std::string& text, int left, int top, int ascent) {
    // Nothing of the frame's memory lies inside an empty clip.
    if (deviceClip_.empty()) return;
    std::vector<PixelBox> clip;
    clip.reserve(deviceClip_.size());
    for (const DeviceRect& d : deviceClip_) clip.push_back({d.left, d.top, d.right, d.bottom});
    const PixelRows surface{bits_, stride_, surfaceWidth_, surfaceHeight_};
    face_->Draw(text, left, top + ascent, ratio_, -originX_, -originY_, surface, clip.data(),
                static_cast<int>(clip.size()));
}

int PixelCanvas::TextWidth(const std::string& text) {
    if (!face_) return 0;
    // The painter measures the status line on every paint; its text seldom changes.
    const std::uint64_t font = face_->Identity();
    if (measured_.Text != text || measured_.Font != font || measured_.Width < 0) {
        measured_.Text = text;
        measured_.Font = font;
        measured_.Width = face_->Advance(text);
    }
    return measured_.Width;
}

int PixelCanvas::BottomCentredText(const std::string& text, int width, int height) {
    if (!face_) {
        // No font to draw it in.
        textRefused_ |= drawing_;
        return 0;
    }
    const std::uint64_t font = face_->Identity();
    const int lineHeight = face_->LineHeight();
    if (!drawing_) return lineHeight;
    TextCache& cache = text_;
    if (!cache.Valid || cache.Text != text || cache.Height != lineHeight || cache.Font != font) {
        cache = {};
        cache.Text = text;
        cache.Font = font;
        cache.Width = face_->Advance(text);
        cache.Height = lineHeight;
        cache.Ink = face_->Ink(text);
    }
    const int ascent = face_->Ascent();
    const int textWidth = cache.Width;
    const int left = (width - textWidth) / 2, top = height - lineHeight;
    const Rect box{left, top, left + textWidth, height};
    // The ink of some glyphs may reach out of the box: a pixel beyond it, as the ink's
    // rectangle is rounded.
    const PixelBox ink{cache.Ink.Left + left, cache.Ink.Top + top + ascent, cache.Ink.Right + left,
                       cache.Ink.Bottom + top + ascent};
    const Rect reach{std::min(box.left, ink.Left - 1), std::min(box.top, ink.Top - 1),
                     std::max(box.right, ink.Right + 1), std::max(box.bottom, ink.Bottom + 1)};
    if (!clip_.Touches(reach)) return lineHeight;

    // Opaque background mode: the text's own box is white, whatever lies below.
    const DeviceRect device = CellsToDevice(left, top, left + textWidth, height);
    const DeviceRect inClient{device.left + originX_, device.top + originY_,
                              device.right + originX_, device.bottom + originY_};
    if (!cache.Valid || cache.Left != left || cache.Top != top ||
        std::memcmp(&cache.Box, &inClient, sizeof inClient) != 0) {
        cache.Left = left;
        cache.Top = top;
        cache.Box = inClient;
        cache.Valid = true;
        cache.Pixels.clear();
        const bool inkInside = reach.left == box.left && reach.top == box.top &&
                               reach.right == box.right && reach.bottom == box.bottom;
        const int w = inClient.right - inClient.left, h = inClient.bottom - inClient.top;
        if (inkInside && w > 0 && h > 0) {
            // Drawn once as it would be drawn in place: same scale, same fraction of a pixel.
            cache.Pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), WhitePixel);
            if (FaceDraws()) {
                const PixelRows pixels{reinterpret_cast<std::uint8_t*>(cache.Pixels.data()),
                                       std::ptrdiff_t{w} * 4, w, h};
                face_->Draw(text, left, top + ascent, ratio_, -inClient.left, -inClient.top, pixels,
                            nullptr, 0);
            }
        }
    }
    // A text the face cannot draw exactly is its white box alone.
    textRefused_ |= !FaceDraws();
    if (cache.Pixels.empty()) {
        FillCells(left, top, left + textWidth, height, WhitePixel);
        if (FaceDraws()) DrawTextDirectly(text, left, top, ascent);
        return lineHeight;
    }
    const int cacheWidth = inClient.right - inClient.left;
    for (const DeviceRect& c : deviceClip_) {
        const int x0 = std::max(device.left, c.left), x1 = std::min(device.right, c.right);
        const int y0 = std::max(device.top, c.top), y1 = std::min(device.bottom, c.bottom);
        if (x1 <= x0 || y1 <= y0) continue;
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* from =
                cache.Pixels.data() + static_cast<size_t>(y - device.top) * cacheWidth;
            std::uint32_t* into = Row(y);
            std::memcpy(into + x0, from + (x0 - device.left), sizeof(std::uint32_t) * (x1 - x0));
        }
    }
    return lineHeight;
}

} // namespace tesseron
