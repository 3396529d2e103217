// SPDX-License-Identifier: GPL-3.0-or-later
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

namespace owned {
ViewDragState ViewDrag;
} // namespace owned
const ViewDragState& ViewDrag = owned::ViewDrag;

void ResetViewDrag() { owned::ViewDrag = ViewDragState{}; }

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
    const double oldAngle = SliderAngle(slider);
    const Rect oldThumbRect = ThumbRect(slider);
    const double angle = AngleAtThumb(slider, coordinate);
    const double d = angle - oldAngle;
    // The slider does not move until the pointer is more than 5 degrees' worth away.
    if (!(std::fabs(d) > 5.0)) return;
    // The thumb shows the angle, which stops at the slider's ends.
    SetSliderAngle(slider, angle);
    RefreshView();
    rotate(d);
    RefreshView();
    InvalidateSlider(slider, oldThumbRect);
    ThePlatform().UpdateWindow();
}

// The view becomes exactly the kept slider's rotation; the other two sliders go back to 0.
void ResetViewToOneSlider(SliderId kept, void (*rotate)(double)) {
    Rect oldThumbs[3];
    for (SliderId s : {SliderId::Top, SliderId::Left, SliderId::Right}) {
        oldThumbs[static_cast<int>(s)] = ThumbRect(s);
        if (s != kept) SetSliderAngle(s, 0.0);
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

void ResetTopAndRightSliders() { ResetViewToOneSlider(SliderId::Left, RotateViewX); }

void ResetLeftAndTopSliders() { ResetViewToOneSlider(SliderId::Right, RotateViewZ); }

void ResetView() {
    for (SliderId s : {SliderId::Top, SliderId::Left, SliderId::Right}) SetSliderAngle(s, 0.0);
    ResetViewMatrix();
    RefreshView();
    ThePlatform().InvalidateAll();
    ThePlatform().UpdateWindow();
}

DragMode BeginViewDrag(int x, int y) {
    ViewDragState& in = owned::ViewDrag;
    in.DragAnchorX = x;
    in.DragAnchorY = y;
    in.Horizontal = true;
    in.DragFace = FacesInView.TopFace;
    in.DragAxis = 2;
    const int hw = Projection.HalfWidth, hh = Projection.HalfHeight;
    if (hw > 0) { // before the first fit every drag is horizontal
        // The client area's diagonals split it into four triangles.
        const double k = static_cast<double>(hh) / hw;
        if (x < hw && y > x * k && y < 2 * hh - x * k) {
            in.Horizontal = false;
            in.DragFace = FacesInView.LeftFace;
            in.DragAxis = 0;
        }
        if (x > hw && y < x * k && y > 2 * hh - x * k) {
            in.Horizontal = false;
            in.DragFace = FacesInView.RightFace;
            in.DragAxis = 1;
        }
    }
    return in.Horizontal ? DragMode::HorizontalView : DragMode::VerticalView;
}

void ContinueViewDrag(int x, int y) {
    ViewDragState& in = owned::ViewDrag;
    const bool horizontal = in.Horizontal;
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

void ArrowKeyRotation(Key key, int repeat) {
    ViewDragState& in = owned::ViewDrag;
    double angle = 0;
    if (key == Key::Left || key == Key::Right) {
        angle = key == Key::Left ? 5.0 : -5.0;
        if (in.DragAxis != 2 || repeat == 1) {
            in.DragFace = FacesInView.TopFace;
            in.DragAxis = 2;
        }
    } else if (key == Key::Up || key == Key::Down) {
        angle = key == Key::Up ? 5.0 : -5.0;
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
