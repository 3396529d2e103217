// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line's font as the window has it: the application's font (QGuiApplication::font()),
// measured by QFontMetrics and drawn by QPainter. A QGuiApplication must exist.

#include <QFont>
#include <cstdint>
#include <string>

#include "raster/text_face.h"

namespace tesseron {

class QtTextFace final : public TextFace {
  public:
    // A new number whenever the application's font differs from the one seen last.
    std::uint64_t Identity() const override;
    int Ascent() const override;
    int LineHeight() const override;
    int Advance(const std::string& text) override;
    PixelBox Ink(const std::string& text) override;
    // Qt draws every text as Qt does.
    bool Draws(const std::string&) override { return true; }
    void Draw(const std::string& text, int x, int baseline, double ratio, double dx, double dy,
              PixelRows rows, const PixelBox* clip, int clipCount) override;

  private:
    mutable QFont font_;
    mutable std::uint64_t identity_ = 0;
};

} // namespace tesseron
