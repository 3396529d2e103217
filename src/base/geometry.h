// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain value types shared by every layer: client-area rectangles and sizes, projected points
// and colours. Coordinates are logical pixels of the cube view, x to the right, y downwards;
// they are signed, since a drag may leave the view to the left or above it.

#include <cstdint>

namespace tesseron {

// Client-area rectangle; right and bottom are outside it.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct ScreenPoint {
    int x = 0, y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// 0x00BBGGRR: red in the low byte.
using ColourRef = std::uint32_t;

} // namespace tesseron
