#pragma once
// The view's own input: the on-screen sliders and reset buttons, free drags and arrow keys.
// The painter lays out the slider rectangles and thumbs at every full paint while they are shown.

#include "app/platform.h"

namespace tesseron {

struct SliderState {
    // Degrees, -180..180.
    double TopSliderAngle = 0, LeftSliderAngle = 0, RightSliderAngle = 0;
    // Thumb centres: an x for the top slider, y values for the side sliders.
    int TopSliderThumb = 0, LeftSliderThumb = 0, RightSliderThumb = 0;
    // Hit rectangles; all four edges count as inside.
    Rect LeftResetButton, RightResetButton, LeftSliderRect, TopSliderRect, RightSliderRect;
};

extern SliderState Sliders;

enum class SliderId { Top, Left, Right };

// Sets one slider's thumb from its angle and rectangle.
void SliderThumbFromAngle(SliderId slider);

} // namespace tesseron
