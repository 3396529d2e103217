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

void DragSlider(SliderId slider, int coordinate, void (*rotate)(double)) {
    double& angle = SliderAngle(slider);
    int& thumb = SliderThumb(slider);
    const int oldThumb = thumb;
    const double oldAngle = angle;
    thumb = coordinate;
    SliderAngleFromThumb(slider);
    const double d = angle - oldAngle;
    if (std::fabs(d) > 5.0) {
        // The thumb shows the angle, which stops at the slider's ends.
        SliderThumbFromAngle(slider);
        RefreshView();
        rotate(d);
        RefreshView();
        ThePlatform().InvalidateRect(SliderRect(slider));
        ThePlatform().UpdateWindow();
    } else {
        // The slider does not move until the stylus is more than 5 degrees' worth away.
        thumb = oldThumb;
        angle = oldAngle;
    }
}

} // namespace

void DragTopSlider(int x, int) { DragSlider(SliderId::Top, x, RotateViewY); }
void DragLeftSlider(int, int y) { DragSlider(SliderId::Left, y, RotateViewX); }
void DragRightSlider(int, int y) { DragSlider(SliderId::Right, y, RotateViewZ); }

void ResetViewToLeftSlider() {
    Sliders.TopSliderAngle = 0.0;
    Sliders.RightSliderAngle = 0.0;
    ResetViewMatrix();
    RotateViewX(Sliders.LeftSliderAngle);
    PlaceSliderThumbs();
    RefreshView();
    ThePlatform().InvalidateRect(Sliders.RightSliderRect);
    ThePlatform().InvalidateRect(Sliders.TopSliderRect);
    ThePlatform().UpdateWindow();
}

void ResetViewToRightSlider() {
    Sliders.LeftSliderAngle = 0.0;
    Sliders.TopSliderAngle = 0.0;
    ResetViewMatrix();
    RotateViewZ(Sliders.RightSliderAngle);
    PlaceSliderThumbs();
    RefreshView();
    ThePlatform().InvalidateRect(Sliders.TopSliderRect);
    ThePlatform().InvalidateRect(Sliders.LeftSliderRect);
    ThePlatform().UpdateWindow();
}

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
