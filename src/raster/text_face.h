// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line's font, as the pixel canvas sees it: its metrics, and black text drawn onto
// opaque 32-bit pixels. The window draws it with Qt; tesseron-cli render draws the same pixels
// without loading Qt, through FreeType, HarfBuzz and fontconfig, and hands the frame to Qt only
// when that face cannot draw a text exactly as Qt would.

#include <cstdint>
#include <string>

namespace tesseron {

// Opaque pixels 0xffRRGGBB, `stride` bytes from one row to the next.
struct PixelRows {
    std::uint8_t* Bits = nullptr;
    std::ptrdiff_t Stride = 0;
    int Width = 0, Height = 0;
};

// Pixels left..right-1, top..bottom-1.
struct PixelBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TextFace {
  public:
    virtual ~TextFace() = default;

    // Changes whenever the font changes (the application's font set anew, say): what was
    // measured or drawn in the font before is stale then.
    virtual std::uint64_t Identity() const = 0;
    // In logical pixels, rounded as the line is laid out: the base line's distance from the
    // line's top, and the line's height.
    virtual int Ascent() const = 0;
    virtual int LineHeight() const = 0;
    // The width of the UTF-8 text on one line, in logical pixels, rounded.
    virtual int Advance(const std::string& text) = 0;
    // The text's ink relative to the start of its base line, logical pixels, half-open (as
    // QFontMetrics::boundingRect gives it, its right and bottom one past the last pixel).
    virtual PixelBox Ink(const std::string& text) = 0;
    // Whether Draw draws this text exactly as the window does. When false, Draw draws nothing.
    virtual bool Draws(const std::string& text) = 0;
    // The text in black, its base line starting at logical point (x, baseline), device pixel =
    // ratio * logical + (dx, dy), onto `rows`, only inside `clip` (device pixels of `rows`).
    virtual void Draw(const std::string& text, int x, int baseline, double ratio, double dx,
                      double dy, PixelRows rows, const PixelBox* clip, int clipCount) = 0;
};

} // namespace tesseron
