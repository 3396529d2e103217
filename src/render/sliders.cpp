// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/sliders.h"

#include <cmath>

namespace tesseron {

namespace owned {
SliderState Sliders;
} // namespace owned
const SliderState& Sliders = owned::Sliders;

namespace {

// Holds pointers into the shared state, not copies, so one set of formulas reads and writes
// whichever slider PartsOf picked. Horizontal decides which two edges count as the ends.
struct SliderParts {
    double* Angle;
    int* Thumb;
    const Rect* Box;
    bool Horizontal;

    // The slider's ends along its length; the thumb's centre travels between them less 5 pixels
    // at each end.
    int Low() const { return Horizontal ? Box->left : Box->top; }
    int High() const { return Horizontal ? Box->right : Box->bottom; }
    int Span() const { return (High() - Low()) - 10; }
    int Centre() const { return (Low() + High()) >> 1; }
};

SliderParts PartsOf(SliderId slider) {
    SliderState& s = owned::Sliders;
    switch (slider) {
    case SliderId::Top: return {&s.TopSliderAngle, &s.TopSliderThumb, &s.TopSliderRect, true};
    case SliderId::Left: return {&s.LeftSliderAngle, &s.LeftSliderThumb, &s.LeftSliderRect, false};
    default: return {&s.RightSliderAngle, &s.RightSliderThumb, &s.RightSliderRect, false};
    }
}

} // namespace

void ResetSliders() { owned::Sliders = SliderState{}; }

double SliderAngle(SliderId slider) { return *PartsOf(slider).Angle; }
int SliderThumb(SliderId slider) { return *PartsOf(slider).Thumb; }
// The reference leads into the shared state, not into the temporary parts, so it outlives this
// call and follows later layouts.
const Rect& SliderRect(SliderId slider) { return *PartsOf(slider).Box; }

Rect ThumbRect(SliderId slider) {
    const SliderParts p = PartsOf(slider);
    const Rect& b = *p.Box;
    const int t = *p.Thumb;
    return p.Horizontal ? Rect{t - 5, b.top + 1, t + 5, b.bottom - 1}
                        : Rect{b.left + 1, t - 5, b.right - 1, t + 5};
}

// The angles are kept. In a client 400 wide the top slider runs from 20 to 380, clear of the left
// reset button, which ends at 16.
void LayOutSliders(Size client) {
    const int w = client.width, h = client.height;
    SliderState& s = owned::Sliders;
    s.LeftResetButton = {5, 5, 16, 16};
    s.RightResetButton = {w - 16, 5, w - 5, 16};
    s.LeftSliderRect = {5, 20, 15, h - 20};
    s.TopSliderRect = {20, 5, w - 20, 15};
    s.RightSliderRect = {w - 15, 20, w - 5, h - 20};
    // Must come last, because the thumbs are computed from the rectangles set above.
    PlaceSliderThumbs();
}

void PlaceSliderThumbs() {
    SliderThumbFromAngle(SliderId::Left);
    SliderThumbFromAngle(SliderId::Top);
    SliderThumbFromAngle(SliderId::Right);
}

void SliderThumbFromAngle(SliderId slider) {
    // The thumb centre travels the slider's length less 5 pixels at each end; -180..180 covers
    // that travel once.
    const SliderParts p = PartsOf(slider);
    *p.Thumb = static_cast<int>(p.Span() * *p.Angle / 360.0 + p.Centre());
}

// Inverse of SliderThumbFromAngle that changes nothing. On a slider from 20 to 380 the span is 350
// and the centre 200: 90 degrees puts the thumb at 287, yet 287 gives back about 89.5, because the
// thumb is truncated.
double AngleAtThumb(SliderId slider, int coordinate) {
    const SliderParts p = PartsOf(slider);
    // A slider too short for any travel has no angle to give.
    if (p.Span() <= 0) return *p.Angle;
    const double angle = (coordinate - p.Centre()) * 360.0 / p.Span();
    // On that same slider, 390 would give about 195 degrees and is held at 180.
    return std::fabs(angle) > 180.0 ? (angle < 0 ? -180.0 : 180.0) : angle;
}

// Stores the angle unclamped: outside -180..180 the thumb would leave its travel.
void SetSliderAngle(SliderId slider, double angle) {
    *PartsOf(slider).Angle = angle;
    SliderThumbFromAngle(slider);
}

} // namespace tesseron
