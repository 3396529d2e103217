// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen sliders and reset buttons: their angles, thumbs and hit rectangles. The layout
// follows the client size and the thumbs follow the angles; both are worked out before painting
// (LayOutSliders on every fit, PlaceSliderThumbs after every change of an angle), so the
// painter only draws them and the pointer can hit them before any paint. Read anywhere through
// Sliders; changed only by the functions here. User-interface thread only.

#include "base/geometry.h"

namespace tesseron {

struct SliderState {
    // Degrees, -180..180.
    double TopSliderAngle = 0, LeftSliderAngle = 0, RightSliderAngle = 0;
    // Thumb centres: an x for the top slider, y values for the side sliders.
    int TopSliderThumb = 0, LeftSliderThumb = 0, RightSliderThumb = 0;
    // Hit rectangles; all four edges count as inside.
    Rect LeftResetButton, RightResetButton, LeftSliderRect, TopSliderRect, RightSliderRect;
    friend bool operator==(const SliderState&, const SliderState&) = default;
};

extern const SliderState& Sliders;

enum class SliderId { Top, Left, Right };

// The start value: no layout, every angle 0.
void ResetSliders();

// The buttons and sliders for a client area, and the thumbs for the angles.
void LayOutSliders(Size client);
// All three thumbs from their angles.
void PlaceSliderThumbs();

// One slider's parts by its id.
double SliderAngle(SliderId slider);
int SliderThumb(SliderId slider);
const Rect& SliderRect(SliderId slider);

// The thumb as drawn: 10 pixels long, 2 narrower than its slider. At a slider's end it may
// stand a pixel beyond the slider (the thumb's centre is truncated).
Rect ThumbRect(SliderId slider);

// Sets one slider's thumb from its angle and rectangle.
void SliderThumbFromAngle(SliderId slider);
// The angle of a thumb at this coordinate, clamped to -180..180 (the present angle when the
// slider is too short for any travel).
double AngleAtThumb(SliderId slider, int coordinate);
// A slider set to an angle, its thumb following.
void SetSliderAngle(SliderId slider, double angle);

} // namespace tesseron
