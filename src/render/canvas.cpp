// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/canvas.h"

namespace tesseron {

// Rectangle arithmetic for the region one paint redraws. For inputs that do not meet, Intersection
// gives an inverted rectangle, which Within hands to Add and Touches checks itself, both through
// IsEmpty.
Rect Intersection(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

namespace {
Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
} // namespace

void PaintRegion::Add(const Rect& rect) {
    if (IsEmpty(rect)) return;
    // Once 16 rectangles are held, the last grows to cover each newcomer, so the region may cover
    // more than was added, never less.
    if (count_ < Room)
        rects_[count_++] = rect;
    else
        rects_[Room - 1] = Union(rects_[Room - 1], rect);
}

PaintRegion PaintRegion::Within(const Rect& bounds) const {
    PaintRegion out;
    for (const Rect& r : Rects()) out.Add(Intersection(r, bounds));
    return out;
}

bool PaintRegion::Touches(const Rect& box) const {
    for (const Rect& r : Rects())
        if (!IsEmpty(Intersection(r, box))) return true;
    return false;
}

Rect PaintRegion::Bounds() const {
    if (count_ == 0) return {};
    Rect bounds = rects_[0];
    for (const Rect& r : Rects()) bounds = Union(bounds, r);
    return bounds;
}

} // namespace tesseron
