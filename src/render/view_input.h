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

namespace tesseron {

// Sets a slider's angle from its thumb, clamped to -180..180.
void SliderAngleFromThumb(SliderId slider);

// Stylus on a slider: the view turns by the change of its angle once that exceeds 5 degrees.
void DragTopSlider(int x, int y);
void DragLeftSlider(int x, int y);
void DragRightSlider(int x, int y);

// The reset buttons: the view becomes exactly one slider's rotation.
void ResetViewToLeftSlider();
void ResetViewToRightSlider();
// All sliders to 0 and the identity view.
void ResetView();

// A stylus-down off the cube with the sliders hidden: chooses the drag's direction and face.
void BeginViewDrag(int x, int y);
// Turns the view in whole 5-degree steps measured from the last step's position.
void ContinueViewDrag(int x, int y);

// Virtual-key numbers of the arrow keys.
constexpr int KeyLeft = 0x25, KeyUp = 0x26, KeyRight = 0x27, KeyDown = 0x28;
void ArrowKeyRotation(int key, int repeat);

} // namespace tesseron
