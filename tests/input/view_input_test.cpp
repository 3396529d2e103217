// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/view_input.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "input/drag.h"
#include "render/faces_in_view.h"
#include "render/lattice.h"
#include "render/sliders.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"

namespace tesseron {
namespace {

class ViewInput : public test::CoreTest {
  protected:
    // The 240 x 268 client: top slider 20..220 (190 pixels of travel), side sliders 20..248
    // (218 pixels); faces in view 2, 0, 1.
    void SetUp() override {
        test::CoreTest::SetUp();
        test::FitIdentityView();
    }
    // The matrix a sequence of primitive rotations would give from the identity.
    static Matrix3 After(void (*rotate)(double), double degrees) {
        const Matrix3 saved = ViewMatrix;
        ResetViewMatrix();
        rotate(degrees);
        const Matrix3 m = ViewMatrix;
        owned::ViewMatrix = saved;
        return m;
    }
    static void ExpectView(const Matrix3& expected) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(ViewMatrix[i][j], expected[i][j], 1e-12);
    }
    test::ScopedRecordingPlatform platform;
};

TEST_F(ViewInput, TopSliderAngleFromItsThumb) {
    const struct {
        int Thumb;
        double Angle;
    } cases[] = {{215, 180.0}, {218, 180.0}, {125, 9.4736842105},
                 {120, 0.0},   {25, -180.0}, {0, -180.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(AngleAtThumb(SliderId::Top, c.Thumb), c.Angle, 1e-9) << c.Thumb;
    }
}

TEST_F(ViewInput, SliderMovesOnlyPastFiveDegrees) {
    DragTopSlider(122, 10); // 3.79 degrees: nothing moves, the thumb stays
    EXPECT_EQ(Sliders.TopSliderThumb, 120);
    EXPECT_EQ(Sliders.TopSliderAngle, 0.0);
    ExpectView(After(RotateViewY, 0));
    EXPECT_TRUE(platform.Invalidated.empty());

    DragTopSlider(125, 10); // 9.47 degrees at once
    EXPECT_EQ(Sliders.TopSliderThumb, 125);
    ExpectView(After(RotateViewY, 360.0 * 5 / 190));
    // The slider and the thumb where it was and where it is.
    ASSERT_GE(platform.Invalidated.size(), 3u);
    const std::vector<Rect> last(platform.Invalidated.end() - 3, platform.Invalidated.end());
    EXPECT_EQ(last,
              (std::vector<Rect>{Sliders.TopSliderRect, {115, 6, 125, 14}, {120, 6, 130, 14}}));
    EXPECT_EQ(platform.Updates, 1);

    // Beyond the end the angle stays at 180 and the view stops turning.
    DragTopSlider(260, 10);
    const Matrix3 atEnd = ViewMatrix;
    DragTopSlider(300, 10);
    EXPECT_EQ(Sliders.TopSliderAngle, 180.0);
    ExpectView(atEnd);
}

// A press a few pixels from a slider's thumb leaves the view alone; one more pixel of more than
// 5 degrees' worth turns it at once.
TEST_F(ViewInput, SlidersHaveAFiveDegreeDeadZone) {
    const struct {
        SliderId Slider;
        void (*Press)(int, int);
        int Offset; // pixels from the thumb at 0 degrees, along the slider
        bool Turns;
    } cases[] = {
        {SliderId::Top, DragTopSlider, 2, false},    {SliderId::Top, DragTopSlider, -2, false},
        {SliderId::Top, DragTopSlider, 3, true},     {SliderId::Top, DragTopSlider, -3, true},
        {SliderId::Left, DragLeftSlider, 3, false},  {SliderId::Left, DragLeftSlider, -3, false},
        {SliderId::Left, DragLeftSlider, 4, true},   {SliderId::Right, DragRightSlider, -3, false},
        {SliderId::Right, DragRightSlider, 4, true}, {SliderId::Right, DragRightSlider, -4, true},
    };
    for (const auto& c : cases) {
        test::StartCore();
        test::FitIdentityView();
        const int thumb = SliderThumb(c.Slider);
        const bool horizontal = c.Slider == SliderId::Top;
        c.Press(horizontal ? thumb + c.Offset : 10, horizontal ? 10 : thumb + c.Offset);
        EXPECT_EQ(ViewMatrix != After(RotateViewX, 0), c.Turns) << c.Offset;
        EXPECT_EQ(SliderAngle(c.Slider) != 0.0, c.Turns) << c.Offset;
        EXPECT_EQ(SliderThumb(c.Slider) != thumb, c.Turns) << c.Offset;
    }
}

// Coordinates past the view's left or top edge are negative, not far beyond the other end.
TEST_F(ViewInput, DragsPastTheLeftOrTopEdgeStayOnThatSide) {
    DragTopSlider(-30, 10);
    EXPECT_EQ(Sliders.TopSliderAngle, -180.0);
    ExpectView(After(RotateViewY, -180));
    DragLeftSlider(10, -40);
    EXPECT_EQ(Sliders.LeftSliderAngle, -180.0);

    test::StartCore();
    test::FitIdentityView();
    BeginViewDrag(120, 10);    // horizontal, about the top face
    ContinueViewDrag(-40, 10); // 160 pixels to the left: -240 degrees
    ExpectView(After(RotateViewY, -240));
}

TEST_F(ViewInput, ResetsMakeTheSlidersAgree) {
    owned::Sliders.LeftSliderAngle = 30;
    owned::Sliders.TopSliderAngle = 50;
    owned::Sliders.RightSliderAngle = -20;
    RotateViewZ(70);
    ResetTopAndRightSliders();
    ExpectView(After(RotateViewX, 30));
    EXPECT_EQ(Sliders.TopSliderAngle, 0.0);
    EXPECT_EQ(Sliders.RightSliderAngle, 0.0);
    EXPECT_EQ(Sliders.LeftSliderAngle, 30.0);

    owned::Sliders.RightSliderAngle = -20;
    ResetLeftAndTopSliders();
    ExpectView(After(RotateViewZ, -20));
    EXPECT_EQ(Sliders.LeftSliderAngle, 0.0);

    ResetView();
    ExpectView(After(RotateViewX, 0));
    EXPECT_EQ(Sliders.RightSliderAngle, 0.0);
    EXPECT_EQ(platform.WholeInvalidations, 1);
}

TEST_F(ViewInput, FreeDragDirectionFromTheStartingTriangle) {
    const struct {
        int x, y;
        DragMode Mode;
        int Face, Axis;
    } cases[] = {{10, 134, DragMode::VerticalView, 2, 0},
                 {230, 134, DragMode::VerticalView, 0, 1},
                 {120, 10, DragMode::HorizontalView, 1, 2},
                 {120, 260, DragMode::HorizontalView, 1, 2},
                 {120, 134, DragMode::HorizontalView, 1, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(BeginViewDrag(c.x, c.y), c.Mode) << c.x << "," << c.y;
        EXPECT_EQ(ViewDrag.DragFace, c.Face) << c.x << "," << c.y;
        EXPECT_EQ(ViewDrag.DragAxis, c.Axis) << c.x << "," << c.y;
        EXPECT_EQ(ViewDrag.DragAnchorX, c.x);
    }
}

// The client's diagonals y = x * 134 / 120 and y = 268 - x * 134 / 120 part the four
// triangles; a point exactly on a diagonal or the middle line counts as top or bottom.
TEST_F(ViewInput, FreeDragTrianglesEndAtTheDiagonals) {
    enum Kind { Horizontal, LeftVertical, RightVertical };
    const struct {
        int x, y;
        Kind Expected;
    } cases[] = {
        {30, 34, LeftVertical},    {30, 33, Horizontal},   // left, upper diagonal at 33.5
        {30, 234, LeftVertical},   {30, 235, Horizontal},  // left, lower diagonal at 234.5
        {119, 134, LeftVertical},  {120, 134, Horizontal}, // the middle line
        {121, 134, RightVertical},                         //
        {210, 34, RightVertical},  {210, 33, Horizontal},  // right, upper diagonal at 33.5
        {210, 234, RightVertical}, {210, 235, Horizontal}, // right, lower diagonal at 234.5
    };
    for (const auto& c : cases) {
        const DragMode mode = BeginViewDrag(c.x, c.y);
        const Kind got = mode == DragMode::HorizontalView ? Horizontal
                         : ViewDrag.DragAxis == 0         ? LeftVertical
                                                          : RightVertical;
        EXPECT_EQ(got, c.Expected) << c.x << "," << c.y;
        // The face is the one in view at that place.
        const int face = c.Expected == Horizontal     ? FacesInView.TopFace
                         : c.Expected == LeftVertical ? FacesInView.LeftFace
                                                      : FacesInView.RightFace;
        EXPECT_EQ(ViewDrag.DragFace, face) << c.x << "," << c.y;
    }
}

TEST_F(ViewInput, FreeDragTurnsInWholeSteps) {
    BeginViewDrag(120, 10);    // horizontal, about the top face
    ContinueViewDrag(123, 10); // 4.5 degrees: nothing
    ExpectView(After(RotateViewY, 0));
    EXPECT_EQ(ViewDrag.DragAnchorX, 120);
    ContinueViewDrag(124, 10); // 6 degrees: one step of 5, the rest is lost
    ExpectView(After(RotateViewY, 5));
    EXPECT_EQ(ViewDrag.DragAnchorX, 124);
    ContinueViewDrag(127, 10); // 4.5 from the new anchor: nothing
    ExpectView(After(RotateViewY, 5));

    // Around the screen axes the face is not used.
    ResetViewMatrix();
    owned::Settings.RotationMode = 0;
    owned::FacesInView.TopFace = -1;
    BeginViewDrag(120, 10);
    ContinueViewDrag(120 + 7, 10); // 10.5 degrees: two steps
    ExpectView(After(RotateViewY, -10));
}

TEST_F(ViewInput, ArrowKeysKeepTheirFaceWhileHeld) {
    ArrowKeyRotation(Key::Left, 1);
    EXPECT_EQ(ViewDrag.DragFace, 1);
    EXPECT_EQ(ViewDrag.DragAxis, 2);
    ExpectView(After(RotateViewY, 5));
    owned::FacesInView.TopFace = 4; // the view changed, but the held key keeps its face
    ArrowKeyRotation(Key::Left, 5);
    EXPECT_EQ(ViewDrag.DragFace, 1);
    ExpectView(After(RotateViewY, 10));
    ArrowKeyRotation(Key::Down, 1);
    EXPECT_EQ(ViewDrag.DragFace, 2);
    EXPECT_EQ(ViewDrag.DragAxis, 0);

    // No face on top: left and right turn nothing but still refresh.
    ResetViewMatrix();
    owned::FacesInView.TopFace = -1;
    platform.Clear();
    ArrowKeyRotation(Key::Right, 1);
    ExpectView(After(RotateViewY, 0));
    EXPECT_EQ(platform.Invalidated.size(), 4u); // two refreshes, old and new box each
    EXPECT_EQ(platform.Updates, 1);
}

} // namespace
} // namespace tesseron
