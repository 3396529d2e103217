// Sections: slider thumbs and angles; slider drags and resets; free drags; arrow keys.

#include "render/view_input.h"

#include <cmath>

#include "app/window_proc.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"

namespace tesseron {

SliderState Sliders;

namespace {

struct SliderParts {
    double* Angle;
    int* Thumb;
    Rect* Box;
    bool Horizontal;

    // The slider's ends along its length; the thumb's centre travels between them less 5 pixels
    // at each end.
    int Low() const { return Horizontal ? Box->left : Box->top; }
    int High() const { return Horizontal ? Box->right : Box->bottom; }
    int Span() const { return (High() - Low()) - 10; }
    int Centre() const { return (Low() + High()) >> 1; }
};

SliderParts PartsOf(SliderId slider) {
    SliderState& s = Sliders;
    switch (slider) {
    case SliderId::Top: return {&s.TopSliderAngle, &s.TopSliderThumb, &s.TopSliderRect, true};
    case SliderId::Left: return {&s.LeftSliderAngle, &s.LeftSliderThumb, &s.LeftSliderRect, false};
    default: return {&s.RightSliderAngle, &s.RightSliderThumb, &s.RightSliderRect, false};
    }
}

// Tries the new thumb position first, then either keeps it and turns the view by the change in
// angle, or puts both values back. On a side slider from 20 to 280 one pixel is 1.44 degrees, so
// from angle 0 a move of 3 pixels (4.32) is undone and one of 4 pixels (5.76) turns the cube.
void DragSlider(SliderId slider, int coordinate, void (*rotate)(double)) {
    const SliderParts p = PartsOf(slider);
    const int oldThumb = *p.Thumb;
    const double oldAngle = *p.Angle;
    *p.Thumb = coordinate;
    // With no travel this leaves the angle alone, so the difference is 0 and the old thumb is
    // restored below.
    SliderAngleFromThumb(slider);
    const double d = *p.Angle - oldAngle;
    if (std::fabs(d) > 5.0) {
        RefreshView();
        rotate(d);
        // Invalidates the box of the old picture before recomputing and that of the new one after,
        // so no part of the earlier cube stays on screen.
        RefreshView();
        // The refresh covers the cube and the status strip only, so the slider needs its own
        // rectangle.
        ThePlatform().InvalidateRect(*p.Box);
        ThePlatform().UpdateWindow();
    } else {
        // The slider does not move until the stylus is more than 5 degrees' worth away.
        *p.Thumb = oldThumb;
        *p.Angle = oldAngle;
    }
}

} // namespace

void SliderThumbFromAngle(SliderId slider) {
    // The thumb centre travels the slider's length less 5 pixels at each end; -180..180 covers
    // that travel once.
    const SliderParts p = PartsOf(slider);
    *p.Thumb = static_cast<int>(p.Span() * *p.Angle / 360.0 + p.Centre());
}

void SliderAngleFromThumb(SliderId slider) {
    const SliderParts p = PartsOf(slider);
    // A slider too short for any travel has no angle to give.
    if (p.Span() <= 0) return;
    double angle = (*p.Thumb - p.Centre()) * 360.0 / p.Span();
    // Past the ends of the travel the angle stays at the limit, keeping the sign of the side left.
    if (std::fabs(angle) > 180.0) angle = angle < 0 ? -180.0 : 180.0;
    *p.Angle = angle;
}

void DragTopSlider(int x, int) { DragSlider(SliderId::Top, x, RotateViewY); }
void DragLeftSlider(int, int y) { DragSlider(SliderId::Left, y, RotateViewX); }
void DragRightSlider(int, int y) { DragSlider(SliderId::Right, y, RotateViewZ); }

// Rebuilds the view from its start with the left slider's rotation alone, so turns made by the
// other sliders or by free drags drop out. The matrix must be reset first, or the angle would be
// added to the present view.
void ResetViewToLeftSlider() {
    Sliders.TopSliderAngle = 0.0;
    Sliders.RightSliderAngle = 0.0;
    ResetViewMatrix();
    RotateViewX(Sliders.LeftSliderAngle);
    RefreshView();
    // The left slider keeps its angle, so only the other two are invalidated.
    ThePlatform().InvalidateRect(Sliders.RightSliderRect);
    ThePlatform().InvalidateRect(Sliders.TopSliderRect);
    ThePlatform().UpdateWindow();
}

void ResetViewToRightSlider() {
    Sliders.LeftSliderAngle = 0.0;
    Sliders.TopSliderAngle = 0.0;
    ResetViewMatrix();
    RotateViewZ(Sliders.RightSliderAngle);
    RefreshView();
    ThePlatform().InvalidateRect(Sliders.TopSliderRect);
    ThePlatform().InvalidateRect(Sliders.LeftSliderRect);
    ThePlatform().UpdateWindow();
}

void ResetView() {
    Sliders.TopSliderAngle = Sliders.LeftSliderAngle = Sliders.RightSliderAngle = 0.0;
    ResetViewMatrix();
    RefreshView();
    ThePlatform().InvalidateAll();
    ThePlatform().UpdateWindow();
}

// Picks the direction, face and axis that ContinueViewDrag uses until the next press. Mode 1
// follows x and mode 2 follows y; the top face with mode 1 is the default, kept in the upper and
// lower triangles and on the diagonals themselves.
void BeginViewDrag(int x, int y) {
    InputState& in = Input;
    in.DragAnchorX = x;
    in.DragAnchorY = y;
    in.DragMode = 1;
    in.DragFace = Painter.TopFace;
    in.DragAxis = 2;
    const int hw = Projection.HalfWidth, hh = Projection.HalfHeight;
    if (hw <= 0) return; // no fit yet: every drag is horizontal
    // The client area's diagonals split it into four triangles.
    const double k = static_cast<double>(hh) / hw;
    // Left triangle: with half sizes 200 and 150, k is 0.75, and a press at (50, 150) lies between
    // 37.5 and 262.5, so the drag is vertical on the left face.
    if (x < hw && y > x * k && y < 2 * hh - x * k) {
        in.DragMode = 2;
        in.DragFace = Painter.LeftFace;
        in.DragAxis = 0;
    }
    if (x > hw && y < x * k && y > 2 * hh - x * k) {
        in.DragMode = 2;
        in.DragFace = Painter.RightFace;
        in.DragAxis = 1;
    }
}

// The angle is measured from the anchor, not from the previous pointer position, so small moves
// add up until a step is taken.
void ContinueViewDrag(int x, int y) {
    InputState& in = Input;
    const bool horizontal = in.DragMode == 1;
    const double a = horizontal ? (x - in.DragAnchorX) * Projection.DragScaleX
                                : (y - in.DragAnchorY) * Projection.DragScaleY;
    if (std::fabs(a) > 5.0) RefreshView();
    const int n = RotateViewInSteps(a, in.DragFace, in.DragAxis);
    // The anchor moves only after a rotation; moving it on every call would lose the distance
    // gathered so far.
    if (n != 0) {
        (horizontal ? in.DragAnchorX : in.DragAnchorY) = horizontal ? x : y;
        RefreshView();
        ThePlatform().UpdateWindow();
    }
}

// Shares DragFace and DragAxis with the free drags. The face is chosen anew when the axis differs
// or repeat is 1; otherwise the stored face is kept, so a run of repeats goes on with the face it
// began with.
void ArrowKeyRotation(int key, int repeat) {
    InputState& in = Input;
    double angle = 0;
    if (key == KeyLeft || key == KeyRight) {
        angle = key == KeyLeft ? 5.0 : -5.0;
        if (in.DragAxis != 2 || repeat == 1) {
            in.DragFace = Painter.TopFace;
            in.DragAxis = 2;
        }
    } else if (key == KeyUp || key == KeyDown) {
        angle = key == KeyUp ? 5.0 : -5.0;
        // After a drag in the right triangle the axis is 1, so the left face is taken here
        // whatever the repeat count.
        if (in.DragAxis != 0 || repeat == 1) {
            in.DragFace = Painter.LeftFace;
            in.DragAxis = 0;
        }
    } else {
        // Other keys leave before any refresh, so they cause no repaint.
        return;
    }
    RefreshView();
    RotateViewInSteps(angle, in.DragFace, in.DragAxis);
    RefreshView();
    ThePlatform().UpdateWindow();
}

} // namespace tesseron
