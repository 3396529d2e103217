// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "animation/turn.h"
#include "base/settings.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/colours.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_canvas.h"
#include "support/recording_platform.h"

namespace tesseron {
namespace {

using Kind = test::DrawCall::Kind;

class Paint : public test::CoreTest {
  protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        test::FitIdentityView();
    }
    void PaintFrame() { PaintMainWindow(canvas, platform.Client, text); }

    FrameText text{"Turns=0/0", 0};
    test::ScopedRecordingPlatform platform;
    test::RecordingCanvas canvas;
};

TEST_F(Paint, IdentityViewDrawsThreeFaces) {
    PaintFrame();
    const auto polygons = canvas.Of(Kind::Polygon);
    const auto outlines = canvas.Of(Kind::Polyline);
    ASSERT_EQ(polygons.size(), 27u);
    ASSERT_EQ(outlines.size(), 27u);
    int perColour[9] = {};
    for (size_t i = 0; i < polygons.size(); ++i) {
        EXPECT_EQ(polygons[i].PenUsed, LinesPen());
        EXPECT_EQ(polygons[i].PenUsed.Width, 3);
        EXPECT_EQ(outlines[i].PenUsed, InternalPen());
        ASSERT_EQ(outlines[i].Points.size(), 5u);
        EXPECT_EQ(outlines[i].Points.front(), outlines[i].Points.back()); // closed
        for (int c = 0; c < 9; ++c) perColour[c] += polygons[i].BrushUsed == FaceBrush(c);
    }
    // Blue right, green top, white front: nine each.
    EXPECT_EQ(perColour[0], 9);
    EXPECT_EQ(perColour[1], 9);
    EXPECT_EQ(perColour[2], 9);
    // Background first, in colour 6.
    ASSERT_FALSE(canvas.Calls.empty());
    EXPECT_EQ(canvas.Calls[0].kind, Kind::FillRect);
    EXPECT_EQ(canvas.Calls[0].Box, (Rect{0, 0, 240, 268}));
    EXPECT_EQ(canvas.Calls[0].BrushUsed, (Brush{0xffffff, false}));
    EXPECT_EQ(Painter.PaintedWidth, 240);
    EXPECT_EQ(Painter.PaintedHeight, 268);
    EXPECT_EQ(Painter.StatusTextHeight, canvas.TextHeight);
}

// The mean of a facelet's four projected corners, as the markers are placed.
ScreenPoint CentreOf(int facelet) {
    int x = 0, y = 0;
    for (std::int8_t v : Facelets.Records[facelet].Corner) {
        x += ScreenPointTable[v].x;
        y += ScreenPointTable[v].y;
    }
    return ScreenPoint{x >> 2, y >> 2};
}

// True when p lies inside the convex quadrilateral of a facelet's projected corners.
bool InsideFacelet(ScreenPoint p, int facelet) {
    const Facelet& f = Facelets.Records[facelet];
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
        const ScreenPoint a = ScreenPointTable[f.Corner[k]],
                          b = ScreenPointTable[f.Corner[(k + 1) % 4]];
        const long cross = long(b.x - a.x) * (p.y - a.y) - long(b.y - a.y) * (p.x - a.x);
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

TEST_F(Paint, FaceMarkersAPlusOnTheLeftFaceAndACrossOnTheRightInContrastingColours) {
    owned::Painter.FaceMarkers = true;
    PaintFrame();
    const auto polygons = canvas.Of(Kind::Polygon);
    // The 27 facelets, then face 0's cross (its centre is collected first), then face 2's plus.
    ASSERT_EQ(polygons.size(), 29u);
    EXPECT_TRUE(canvas.Of(Kind::Line).size() == 5u); // only the key layout indicator
    const MarkerSize size = MarkerSizeFor(Projection.ViewScale);
    const test::DrawCall &cross = polygons[27], &plus = polygons[28];
    const MarkerShape crossShape = CrossMarker(CentreOf(4), size);
    const MarkerShape plusShape = PlusMarker(CentreOf(22), size);
    EXPECT_EQ(cross.Points, std::vector<ScreenPoint>(crossShape.begin(), crossShape.end()));
    EXPECT_EQ(plus.Points, std::vector<ScreenPoint>(plusShape.begin(), plusShape.end()));
    // Blue Right face: white around black. White Front face: black around white.
    EXPECT_EQ(cross.PenUsed, (Pen{0xffffff, size.Outline, false}));
    EXPECT_EQ(cross.BrushUsed, (Brush{0x000000, false}));
    EXPECT_EQ(plus.PenUsed, (Pen{0x000000, size.Outline, false}));
    EXPECT_EQ(plus.BrushUsed, (Brush{0xffffff, false}));

    // The colours follow the table: a dark Front face gets the white outline.
    ColourTableType table = ColourTable;
    table[2] = 0x400000; // dark blue
    SetColourTable(table);
    PaintFrame();
    EXPECT_EQ(canvas.Of(Kind::Polygon)[28].PenUsed.Colour, 0xffffffu);

    // No markers while a scramble or a playback is pending.
    for (int which = 0; which < 2; ++which) {
        owned::Scramble.ScrambleRemaining = which == 0 ? 5 : 0;
        owned::PlaybackQueue.PlaybackActive = which == 1;
        PaintFrame();
        EXPECT_EQ(canvas.Of(Kind::Polygon).size(), 27u);
    }
}

TEST_F(Paint, FaceMarkersGrowWithTheCubeAndStayOnTheirCentreFacelet) {
    owned::Painter.FaceMarkers = true;
    int lastReach = 0;
    for (Size client : {Size{240, 268}, Size{480, 536}, Size{1920, 1080}}) {
        SCOPED_TRACE(::testing::Message() << client.width << "x" << client.height);
        platform.Client = client;
        test::FitIdentityView();
        PaintFrame();
        const auto polygons = canvas.Of(Kind::Polygon);
        ASSERT_EQ(polygons.size(), 29u);
        // Facelet 4 is the Right face's centre, facelet 22 the Front face's.
        const ScreenPoint corner0 = ScreenPointTable[Facelets.Records[22].Corner[0]];
        const ScreenPoint corner2 = ScreenPointTable[Facelets.Records[22].Corner[2]];
        const int faceletWidth = std::abs(corner2.x - corner0.x);
        for (const auto& [marker, facelet] :
             {std::pair{polygons[27], 4}, std::pair{polygons[28], 22}}) {
            int left = marker.Points[0].x, right = left;
            for (ScreenPoint p : marker.Points) {
                EXPECT_TRUE(InsideFacelet(p, facelet)) << p.x << "," << p.y;
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
            // Across a third of the centre facelet at least.
            EXPECT_GE(3 * (right - left), faceletWidth);
            if (facelet == 22) {
                EXPECT_GT(right - left, lastReach);
                lastReach = right - left;
            }
        }
        EXPECT_GE(polygons[28].PenUsed.Width, 2);
    }
    EXPECT_GE(lastReach, 50); // at 1920x1080
}

TEST(FaceMarkerColours, TheOutlineStandsOutOnAnyFaceColour) {
    const auto contrast = [](ColourRef a, ColourRef b) {
        const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // The default six, the other shipped entries, and colours near the middle of the range.
    for (ColourRef face :
         {0xff0000u, 0x00ff00u, 0xffffffu, 0x0000ffu, 0xff00ffu, 0x00ffffu, 0x808080u, 0x000000u,
          0x767676u, 0x777777u, 0x800000u, 0x008000u, 0x000080u, 0x00a5ffu, 0x404040u, 0xc0c0c0u}) {
        SCOPED_TRACE(::testing::Message() << std::hex << face);
        const MarkerColours c = MarkerColoursOn(face);
        EXPECT_TRUE((c.Outline == 0x000000 && c.Inside == 0xffffff) ||
                    (c.Outline == 0xffffff && c.Inside == 0x000000));
        // Black or white always reaches 4.5:1 against some one of the two.
        EXPECT_GE(contrast(c.Outline, face), 4.5);
    }
    EXPECT_EQ(MarkerColoursOn(0xff0000).Outline, 0xffffffu); // blue
    EXPECT_EQ(MarkerColoursOn(0xffffff).Outline, 0x000000u); // white
}

TEST_F(Paint, SlidersOnlyWhenShown) {
    PaintFrame();
    EXPECT_TRUE(canvas.Of(Kind::Rectangle).empty());

    owned::Settings.HideSliders = 0;
    owned::Sliders.TopSliderAngle = 180;
    owned::Sliders.LeftSliderAngle = -90;
    LayOutSliders(platform.Client);
    PaintFrame();
    const auto rects = canvas.Of(Kind::Rectangle);
    ASSERT_EQ(rects.size(), 8u); // two buttons, three sliders, three thumbs
    EXPECT_EQ(Sliders.LeftResetButton, (Rect{5, 5, 16, 16}));
    EXPECT_EQ(Sliders.RightResetButton, (Rect{224, 5, 235, 16}));
    EXPECT_EQ(Sliders.LeftSliderRect, (Rect{5, 20, 15, 248}));
    EXPECT_EQ(Sliders.TopSliderRect, (Rect{20, 5, 220, 15}));
    EXPECT_EQ(Sliders.RightSliderRect, (Rect{225, 20, 235, 248}));
    // Thumb = (length - 10) * angle / 360 + middle.
    EXPECT_EQ(Sliders.TopSliderThumb, 190 * 180 / 360 + 120);
    EXPECT_EQ(Sliders.LeftSliderThumb, static_cast<int>(218 * -90 / 360.0 + 134));
    EXPECT_EQ(Sliders.RightSliderThumb, 134);
    EXPECT_EQ(rects[5].Box, (Rect{210, 6, 220, 14})); // the top thumb at its right end
    EXPECT_EQ(rects[5].BrushUsed, GreyBrush());
    // The plus signs of the buttons.
    const auto lines = canvas.Of(Kind::Line);
    EXPECT_EQ(lines[0].Points, (std::vector<ScreenPoint>{{10, 7}, {10, 14}}));
    EXPECT_EQ(lines[3].Points, (std::vector<ScreenPoint>{{232, 10}, {225, 10}}));
}

TEST_F(Paint, KeyLayoutIndicatorPerMode) {
    const struct {
        int Mode;
        ScreenPoint FirstFrom, FirstTo;
        size_t Lines;
    } cases[] = {{0, {228, 266}, {238, 256}, 5},
                 {1, {228, 256}, {238, 266}, 5},
                 {2, {238, 261}, {228, 261}, 5},
                 {3, {}, {}, 0}};
    for (const auto& c : cases) {
        text.KeyLayoutMode = c.Mode;
        PaintFrame();
        const auto lines = canvas.Of(Kind::Line);
        ASSERT_EQ(lines.size(), c.Lines) << c.Mode;
        if (c.Lines) {
            EXPECT_EQ(lines[0].Points[0], c.FirstFrom);
            EXPECT_EQ(lines[0].Points[1], c.FirstTo);
            for (const auto& l : lines) {
                EXPECT_GE(l.Points[0].x, 228);
                EXPECT_LE(l.Points[1].y, 266);
            }
        }
    }
}

TEST_F(Paint, StatusLineAsGiven) {
    text.StatusLine = "Construct Mode";
    PaintFrame();
    const auto texts = canvas.Of(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "Construct Mode");
}

// During a turn the three lists are drawn whole; the near block goes last when the last
// turning panel faces the viewer.
TEST_F(Paint, TurnDrawsTheListsInVisibilityOrder) {
    const struct {
        int Code;
        bool NearLast;
    } cases[] = {{0, false},  {4, true},  {2, false}, {8, false},
                 {12, false}, {16, true}, {10, false}};
    for (const auto& c : cases) {
        test::StartCore();
        test::FitIdentityView();
        StartTurn(c.Code);
        owned::Animation.TurnAngle = 30;
        RefreshTurningLayer();
        PaintFrame();

        // Replay the lists through the same drawing to get each list's polygons.
        const auto drawn = [&](const PolygonList& list) {
            test::RecordingCanvas one;
            DrawPolygonList(one, list.Records.data(), list.Count);
            return one.Of(Kind::Polygon);
        };
        const auto far = drawn(Animation.FarRestList), near = drawn(Animation.NearRestList),
                   turning = drawn(Animation.TurningList);
        std::vector<test::DrawCall> expected;
        for (const auto* part :
             c.NearLast ? std::vector{&far, &turning, &near} : std::vector{&near, &turning, &far})
            expected.insert(expected.end(), part->begin(), part->end());
        const auto polygons = canvas.Of(Kind::Polygon);
        ASSERT_EQ(polygons.size(), expected.size()) << "code " << c.Code;
        for (size_t i = 0; i < polygons.size(); ++i)
            EXPECT_EQ(polygons[i].Points, expected[i].Points) << "code " << c.Code << " #" << i;
        EXPECT_FALSE(turning.empty());
    }
}

// A canvas keeps the outlines of shapes said to recur for later frames. The turning layer at a
// tick's angle recurs (the next turn of the layer passes the same angles); shown ahead of its
// tick, at an angle from the clock, it does not, and the rest of the cube always does.
TEST_F(Paint, TheTurningLayerRecursAtTheTicksAnglesOnly) {
    const auto notRecurring = [&] {
        size_t count = 0;
        for (const auto& call : canvas.Of(Kind::Polygon)) count += !call.ShapesRecur;
        return count;
    };
    StartTurn(4);
    owned::Animation.TurnAngle = 30;
    RefreshTurningLayer();
    PaintFrame();
    EXPECT_EQ(notRecurring(), 0u) << "at the tick's angle";

    ShowTurnAt(37.5);
    PaintFrame();
    test::RecordingCanvas turning;
    DrawPolygonList(turning, Animation.TurningList.Records.data(), Animation.TurningList.Count);
    ASSERT_FALSE(turning.Calls.empty());
    EXPECT_EQ(notRecurring(), turning.Of(Kind::Polygon).size()) << "shown ahead of the tick";

    // The next tick takes the angle back into its own.
    ForgetAngleShownAhead();
    owned::Animation.TurnAngle = 45;
    RefreshTurningLayer();
    PaintFrame();
    EXPECT_EQ(notRecurring(), 0u) << "at the next tick's angle";
}

TEST_F(Paint, SearchRunningReshowsTheLastFrame) {
    text.SearchRunning = true;
    PaintFrame(); // no frame yet: a real one is drawn
    EXPECT_EQ(canvas.Frames, 1);
    EXPECT_EQ(canvas.LastFramesShown, 0);
    ApplyMove(3);
    platform.Client = {300, 300};
    PaintFrame();
    EXPECT_EQ(canvas.Frames, 1);
    EXPECT_EQ(canvas.LastFramesShown, 1);
    EXPECT_EQ(Painter.PaintedWidth, 240);
}

TEST_F(Paint, BlankAndBackFacingRecordsAreNeverDrawn) {
    Facelet records[3] = {Facelet{}, Facelets.Records[45],
                          Facelets.Records[0]}; // blank, Left, Right
    DrawPolygonList(canvas, records, 3);
    ASSERT_EQ(canvas.Of(Kind::Polygon).size(), 1u);
    EXPECT_EQ(canvas.Of(Kind::Polygon)[0].BrushUsed, FaceBrush(0));
}

} // namespace
} // namespace tesseron
