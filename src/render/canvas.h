#pragma once
// The drawing interface the painter draws a frame through. Coordinates are logical client
// pixels. src/qt/ paints into a QImage back buffer; tests record the calls.

#include <string>

#include "base/geometry.h"

namespace tesseron {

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

    // True once a frame has been drawn: the back buffer exists.
    virtual bool HasFrame() const = 0;
    // Starts a frame of the given client size; the back buffer grows to hold it, never shrinks.
    virtual void BeginFrame(int width, int height) = 0;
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
};

} // namespace tesseron
