// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing interface the painter draws a frame through. Coordinates are logical client
// pixels. src/qt/ paints into a QImage back buffer; tests record the calls.
//
// A frame redraws only a region of the client, the part that changed; the rest of the back
// buffer keeps the last frame. Inside the region the picture is exactly what a whole frame
// would show there.

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "base/geometry.h"

namespace tesseron {

// Client rectangles that one paint redraws. Holds a few rectangles; past that, a new one is
// merged into the last, which only redraws more.
class PaintRegion {
  public:
    static constexpr int Room = 16;

    PaintRegion() = default;
    static PaintRegion Whole(Size client) {
        PaintRegion region;
        region.Add({0, 0, client.width, client.height});
        return region;
    }

    // Empty rectangles are left out.
    void Add(const Rect& rect);
    // Only the parts inside `bounds`.
    PaintRegion Within(const Rect& bounds) const;

    bool Empty() const { return count_ == 0; }
    std::span<const Rect> Rects() const { return {rects_.data(), static_cast<size_t>(count_)}; }
    // True when a box overlaps the region; the painter leaves out what does not.
    bool Touches(const Rect& box) const;
    // The smallest rectangle holding the region ({} when empty).
    Rect Bounds() const;

    friend bool operator==(const PaintRegion& a, const PaintRegion& b) {
        return std::equal(a.Rects().begin(), a.Rects().end(), b.Rects().begin(), b.Rects().end());
    }

  private:
    std::array<Rect, Room> rects_{};
    int count_ = 0;
};

// The overlap of two rectangles; empty (right <= left or bottom <= top) when they do not meet.
Rect Intersection(const Rect& a, const Rect& b);
inline bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

struct Pen {
    ColourRef Colour = 0;
    int Width = 1;
    bool Null = false; // draws nothing
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    ColourRef Colour = 0;
    bool Null = false; // fills nothing
    friend bool operator==(const Brush&, const Brush&) = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // True once a frame has been drawn and the back buffer still holds all of it.
    virtual bool HasFrame() const = 0;
    // Starts a frame of the given client size that redraws `region`. Returns the region it
    // really redraws: more than asked (the whole client) when the back buffer holds no earlier
    // frame of this size. Drawing calls may leave out what lies outside it.
    virtual const PaintRegion& BeginFrame(int width, int height, const PaintRegion& region) = 0;
    // A whole frame.
    const PaintRegion& BeginFrame(int width, int height) {
        return BeginFrame(width, height, PaintRegion::Whole({width, height}));
    }
    // The frame is complete: show it.
    virtual void EndFrame() = 0;
    // Shows the last complete frame again, unchanged.
    virtual void ShowLastFrame() = 0;

    // Fills left..right-1, top..bottom-1.
    virtual void FillRect(const Rect& rect, const Brush& brush) = 0;
    // Outline with the pen, inside with the brush; right and bottom edges lie outside, as for
    // FillRect.
    virtual void Rectangle(const Rect& rect, const Pen& pen, const Brush& brush) = 0;
    // Filled and outlined closed polygon (antialiased).
    virtual void Polygon(const ScreenPoint* points, int count, const Pen& pen,
                         const Brush& brush) = 0;
    // Open polyline through the points.
    virtual void Polyline(const ScreenPoint* points, int count, const Pen& pen) = 0;
    // A line from a to b; b itself is not drawn.
    virtual void Line(ScreenPoint a, ScreenPoint b, const Pen& pen) = 0;
    // Single-line text centred at the bottom of the client area, black on an opaque white box,
    // in the default font. Returns the text's height.
    virtual int BottomCentredText(const std::string& text, int width, int height) = 0;
    // Whether the polygons from here on take shapes that later frames draw again. The painter
    // says false for the turning layer shown between two ticks, at an angle no later frame
    // shows: a canvas that keeps shapes for later frames keeps none of those. Every frame starts
    // with true.
    virtual void ShapesRecur(bool /*recur*/) {}
    // The width of that text on one line as BottomCentredText draws it; 0 when the canvas cannot
    // tell, and the status line is then never broken into lines.
    virtual int TextWidth(const std::string& /*text*/) { return 0; }
};

} // namespace tesseron
