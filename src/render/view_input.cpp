#include "render/view_input.h"

namespace tesseron {

SliderState Sliders;

void SliderThumbFromAngle(SliderId slider) {
    // The thumb centre travels the slider's length less 5 pixels at each end; -180..180 covers
    // that travel once.
    const auto thumb = [](int low, int high, double angle) {
        const int span = (high - low) - 10, centre = (low + high) >> 1;
        return static_cast<int>(span * angle / 360.0 + centre);
    };
    SliderState& s = Sliders;
    switch (slider) {
    case SliderId::Top:
        s.TopSliderThumb = thumb(s.TopSliderRect.left, s.TopSliderRect.right, s.TopSliderAngle);
        break;
    case SliderId::Left:
        s.LeftSliderThumb = thumb(s.LeftSliderRect.top, s.LeftSliderRect.bottom, s.LeftSliderAngle);
        break;
    case SliderId::Right:
        s.RightSliderThumb =
            thumb(s.RightSliderRect.top, s.RightSliderRect.bottom, s.RightSliderAngle);
        break;
    }
}

} // namespace tesseron
