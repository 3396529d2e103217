// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/painter.h"

#include <gtest/gtest.h>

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

TEST_F(Paint, FaceMarkersOnTheLeftAndRightCentres) {
    owned::Painter.FaceMarkers = true;
    PaintFrame();
    // Centres of faces 2 (plus) and 0 (cross), from the projected centre facelets.
    const auto centreOf = [](int facelet) {
        int x = 0, y = 0;
        for (std::int8_t v : Facelets.Records[facelet].Corner) {
            x += ScreenPointTable[v].x;
            y += ScreenPointTable[v].y;
        }
        return ScreenPoint{x >> 2, y >> 2};
    };
    const ScreenPoint plus = centreOf(22), cross = centreOf(4);
    const auto lines = canvas.Of(Kind::Line);
    // Four marker lines, then the five of the key layout indicator.
    ASSERT_EQ(lines.size(), 9u);
    const std::vector<std::pair<ScreenPoint, ScreenPoint>> expected = {
        {{plus.x + 1, plus.y}, {plus.x - 2, plus.y}},
        {{plus.x, plus.y + 1}, {plus.x, plus.y - 2}},
        {{cross.x + 1, cross.y + 1}, {cross.x - 2, cross.y - 2}},
        {{cross.x - 1, cross.y + 1}, {cross.x + 2, cross.y - 2}},
    };
    // Face 0's centre is collected first, so its cross comes first.
    EXPECT_EQ(lines[0].Points[0], expected[2].first);
    EXPECT_EQ(lines[1].Points[0], expected[3].first);
    EXPECT_EQ(lines[2].Points[0], expected[0].first);
    EXPECT_EQ(lines[2].Points[1], expected[0].second);
    EXPECT_EQ(lines[3].Points[1], expected[1].second);

    // No markers while a scramble or a playback is pending.
    for (int which = 0; which < 2; ++which) {
        owned::Scramble.ScrambleRemaining = which == 0 ? 5 : 0;
        owned::PlaybackQueue.PlaybackActive = which == 1;
        PaintFrame();
        EXPECT_EQ(canvas.Of(Kind::Line).size(), 5u);
    }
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
