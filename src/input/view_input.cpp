// Sections: slider drags and resets; free drags; arrow keys.

#include "input/view_input.h"

#include <cmath>

#include "base/platform.h"
#include "input/drag.h"
#include "render/faces_in_view.h"
#include "render/lattice.h"
#include "render/projection.h"
#include "render/sliders.h"

namespace tesseron {

namespace {

// A slider and its thumb as they were and as they are now. At the ends the thumb stands a pixel
// beyond the slider.
void InvalidateSlider(SliderId slider, const Rect& oldThumb) {
    Platform& platform = ThePlatform();
    platform.InvalidateRect(SliderRect(slider));
    platform.InvalidateRect(oldThumb);
    platform.InvalidateRect(ThumbRect(slider));
}

void DragSlider(SliderId slider, int coordinate, void (*rotate)(double)) {
    double& angle = SliderAngle(slider);
    int& thumb = SliderThumb(slider);
    const int oldThumb = thumb;
    const double oldAngle = angle;
    const Rect oldThumbRect = ThumbRect(slider);
    thumb = coordinate;
    SliderAngleFromThumb(slider);
    const double d = angle - oldAngle;
    if (std::fabs(d) > 5.0) {
        // The thumb shows the angle, which stops at the slider's ends.
        SliderThumbFromAngle(slider);
        RefreshView();
        rotate(d);
        RefreshView();
        InvalidateSlider(slider, oldThumbRect);
        ThePlatform().UpdateWindow();
    } else {
        // The slider does not move until the stylus is more than 5 degrees' worth away.
        thumb = oldThumb;
        angle = oldAngle;
    }
}

// The view becomes exactly the kept slider's rotation; the other two sliders go back to 0.
void ResetViewToOneSlider(SliderId kept, void (*rotate)(double)) {
    Rect oldThumbs[3];
    for (SliderId s : {SliderId::Top, SliderId::Left, SliderId::Right}) {
        oldThumbs[static_cast<int>(s)] = ThumbRect(s);
        if (s != kept) SliderAngle(s) = 0.0;
    }
    ResetViewMatrix();
    rotate(SliderAngle(kept));
    PlaceSliderThumbs();
    RefreshView();
    for (SliderId s : {SliderId::Top, SliderId::Left, SliderId::Right})
        if (s != kept) InvalidateSlider(s, oldThumbs[static_cast<int>(s)]);
    ThePlatform().UpdateWindow();
}

} // namespace

void DragTopSlider(int x, int) { DragSlider(SliderId::Top, x, RotateViewY); }
void DragLeftSlider(int, int y) { DragSlider(SliderId::Left, y, RotateViewX); }
void DragRightSlider(int, int y) { DragSlider(SliderId::Right, y, RotateViewZ); }

void ResetViewToLeftSlider() { ResetViewToOneSlider(SliderId::Left, RotateViewX); }

void ResetViewToRightSlider() { ResetViewToOneSlider(SliderId::Right, RotateViewZ); }

void ResetView() {
    Sliders.TopSliderAngle = Sliders.LeftSliderAngle = Sliders.RightSliderAngle = 0.0;
    PlaceSliderThumbs();
    ResetViewMatrix();
    RefreshView();
    ThePlatform().InvalidateAll();
    ThePlatform().UpdateWindow();
}

void BeginViewDrag(int x, int y) {
    DragState& in = Drag;
    in.DragAnchorX = x;
    in.DragAnchorY = y;
    in.DragMode = DragModeTopOrHorizontal;
    in.DragFace = FacesInView.TopFace;
    in.DragAxis = 2;
    const int hw = Projection.HalfWidth, hh = Projection.HalfHeight;
    if (hw <= 0) return; // no fit yet: every drag is horizontal
    // The client area's diagonals split it into four triangles.
    const double k = static_cast<double>(hh) / hw;
    if (x < hw && y > x * k && y < 2 * hh - x * k) {
        in.DragMode = DragModeLeftOrVertical;
        in.DragFace = FacesInView.LeftFace;
        in.DragAxis = 0;
    }
    if (x > hw && y < x * k && y > 2 * hh - x * k) {
        in.DragMode = DragModeLeftOrVertical;
        in.DragFace = FacesInView.RightFace;
        in.DragAxis = 1;
    }
}

void ContinueViewDrag(int x, int y) {
    DragState& in = Drag;
    const bool horizontal = in.DragMode == DragModeTopOrHorizontal;
    const double a = horizontal ? (x - in.DragAnchorX) * Projection.DragScaleX
                                : (y - in.DragAnchorY) * Projection.DragScaleY;
    if (std::fabs(a) > 5.0) RefreshView();
    const int n = RotateViewInSteps(a, in.DragFace, in.DragAxis);
    if (n != 0) {
        (horizontal ? in.DragAnchorX : in.DragAnchorY) = horizontal ? x : y;
        RefreshView();
        ThePlatform().UpdateWindow();
    }
}

void ArrowKeyRotation(int key, int repeat) {
    DragState& in = Drag;
    double angle = 0;
    if (key == KeyLeft || key == KeyRight) {
        angle = key == KeyLeft ? 5.0 : -5.0;
        if (in.DragAxis != 2 || repeat == 1) {
            in.DragFace = FacesInView.TopFace;
            in.DragAxis = 2;
        }
    } else if (key == KeyUp || key == KeyDown) {
        angle = key == KeyUp ? 5.0 : -5.0;
        if (in.DragAxis != 0 || repeat == 1) {
            in.DragFace = FacesInView.LeftFace;
            in.DragAxis = 0;
        }
    } else {
        return;
    }
    RefreshView();
    RotateViewInSteps(angle, in.DragFace, in.DragAxis);
    RefreshView();
    ThePlatform().UpdateWindow();
}

} // namespace tesseron
