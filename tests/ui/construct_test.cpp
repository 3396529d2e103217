// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/construct.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/colours.h"
#include "render/projection.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_canvas.h"
#include "support/recording_platform.h"
#include "ui/commands.h"

namespace tesseron {
namespace {

class ConstructMode : public test::CoreTest {
  protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        test::FitIdentityView();
    }

    static void Enter() {
        ASSERT_EQ(Construct.ConstructMode, false);
        DispatchCommand(CommandConstruct);
        ASSERT_EQ(Construct.ConstructMode, true);
    }
    // A command of the pop-up on a slot, as if the slot had been tapped.
    static void On(int slot, int command) {
        owned::Construct.SelectedCubie = slot;
        DispatchCommand(command);
    }
    static std::vector<int> SlotColours(int slot) {
        std::vector<int> colours;
        for (int f : CubieFaceletTable[slot])
            if (f >= 0) colours.push_back(Facelets.Records[f].Colour);
        return colours;
    }
    // The colours of a cubie placed in a slot in its home orientation: the stored colours
    // belong to a corner's first, third and second facelet.
    static std::vector<int> HomeColours(int cubie) {
        const int at = CubieColourOffset(cubie);
        if (cubie >= CornerCount) return {CubieColourTable[at], CubieColourTable[at + 1]};
        return {CubieColourTable[at], CubieColourTable[at + 2], CubieColourTable[at + 1]};
    }
    static std::vector<int> Interior(int slot) {
        return std::vector<int>(slot < CornerCount ? 3 : 2, InteriorColour);
    }
    // Where a facelet of the cube at rest shows on screen.
    static ScreenPoint CentreOf(int facelet) {
        const Facelet& f = Facelets.Records[facelet];
        int x = 0, y = 0;
        for (int k = 0; k < 4; ++k) {
            x += ScreenPointTable[f.Corner[k]].x;
            y += ScreenPointTable[f.Corner[k]].y;
        }
        return {x / 4, y / 4};
    }

    test::ScopedRecordingPlatform platform;
};

TEST_F(ConstructMode, EnteringEmptiesTheHistoryAndLeavingWaitsUntilNoCubieIsOut) {
    for (int code : {6, 3, 11}) {
        ApplyMove(code);
        RecordMoveCode(code);
    }
    const ColourSnapshot turned = ColoursOf(Facelets);
    Enter();
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_EQ(MoveHistory.HistoryPosition, 0);
    EXPECT_EQ(ColoursOf(Facelets), turned);
    EXPECT_EQ(ConstructStatusText(), "Construct Mode");
    EXPECT_FALSE(platform.Invalidated.empty());

    const int edge = IdentifyCubie(9);
    On(9, CommandDelete);
    DispatchCommand(CommandConstruct);
    EXPECT_EQ(Construct.ConstructMode, true);
    EXPECT_EQ(Construct.RemovedCubies, 1 << edge);
    // Reset stays in the mode and puts every cubie back; then the mode can be left.
    DispatchCommand(CommandReset);
    EXPECT_EQ(Construct.ConstructMode, true);
    EXPECT_EQ(Construct.RemovedCubies, 0);
    DispatchCommand(CommandConstruct);
    EXPECT_EQ(Construct.ConstructMode, false);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_EQ(TurnCounterText(), "Turns=0/0");
}

// Construct refused while cubies are out says why in the status line, until the next edit or
// Reset answers for itself; a refusal never outlives the mode.
TEST_F(ConstructMode, LeavingWithCubiesOutSaysWhyInTheStatusLine) {
    const std::string refused = "Construct Mode: place the removed cubies first";
    Enter();
    On(9, CommandDelete);
    On(2, CommandDelete);
    platform.Clear();
    DispatchCommand(CommandConstruct);
    EXPECT_EQ(Construct.ConstructMode, true);
    EXPECT_EQ(ConstructStatusText(), refused);
    EXPECT_FALSE(platform.Invalidated.empty()); // the status line shows it at once
    EXPECT_GT(platform.Updates, 0);

    // One back, one still out: the edit's own line; asked again, the same answer.
    On(9, CommandPlace);
    EXPECT_EQ(ConstructStatusText(), "Construct Mode");
    DispatchCommand(CommandConstruct);
    EXPECT_EQ(ConstructStatusText(), refused);
    On(2, CommandPlace);
    EXPECT_EQ(ConstructStatusText(), "Construct Mode: reachable");
    DispatchCommand(CommandConstruct);
    EXPECT_EQ(Construct.ConstructMode, false);

    // Reset puts every cubie back: nothing is refused any more.
    Enter();
    EXPECT_EQ(ConstructStatusText(), "Construct Mode");
    On(5, CommandDelete);
    DispatchCommand(CommandConstruct);
    EXPECT_EQ(ConstructStatusText(), refused);
    DispatchCommand(CommandReset);
    EXPECT_NE(ConstructStatusText(), refused);
    DispatchCommand(CommandConstruct);
    EXPECT_EQ(Construct.ConstructMode, false);

    // A replay loaded in the mode leaves it with cubies out; entered again, nothing is refused.
    Enter();
    On(5, CommandDelete);
    DispatchCommand(CommandConstruct);
    DropConstructMode();
    Enter();
    EXPECT_EQ(ConstructStatusText(), "Construct Mode");
}

// One cubie of the slot's kind out: Place puts it back without asking, in its home orientation
// whatever its twist was; the edge taken out as well stays out.
TEST_F(ConstructMode, DeleteAndPlaceBackWithoutTheDialog) {
    for (int code : {6, 11, 2, 15}) ApplyMove(code);
    int slot = -1, cubie = -1;
    for (int s = 0; s < CornerCount && slot < 0; ++s)
        if (SlotColours(s) != HomeColours(IdentifyCubie(s))) slot = s, cubie = IdentifyCubie(s);
    ASSERT_GE(slot, 0) << "no twisted corner";
    Enter();
    const int edgeSlot = 13, edge = IdentifyCubie(edgeSlot);
    On(slot, CommandDelete);
    On(edgeSlot, CommandDelete);
    EXPECT_EQ(SlotColours(slot), Interior(slot));
    EXPECT_EQ(Construct.RemovedCubies, (1 << cubie) | (1 << edge));
    EXPECT_EQ(IdentifyCubie(slot), -1);

    platform.Clear();
    On(slot, CommandPlace);
    EXPECT_TRUE(platform.PlaceDialogs.empty());
    EXPECT_EQ(SlotColours(slot), HomeColours(cubie));
    EXPECT_EQ(Construct.RemovedCubies, 1 << edge);
    EXPECT_EQ(SlotColours(edgeSlot), Interior(edgeSlot));
    EXPECT_EQ(platform.WholeInvalidations, 1);
    EXPECT_EQ(platform.Updates, 1);
}

TEST_F(ConstructMode, TwoCornersOutAreOfferedInTheDialogInIncreasingOrder) {
    Enter();
    On(5, CommandDelete);
    On(2, CommandDelete);
    const ColourSnapshot before = ColoursOf(Facelets);
    // Cancel, then a number that is not on offer, then corner 2.
    platform.PlaceDialogChoices = {-1, 7, 2};
    for (int i = 0; i < 2; ++i) {
        On(5, CommandPlace);
        EXPECT_EQ(ColoursOf(Facelets), before) << i;
        EXPECT_EQ(Construct.RemovedCubies, (1 << 2) | (1 << 5)) << i;
    }
    On(5, CommandPlace);
    EXPECT_EQ(SlotColours(5), HomeColours(2));
    EXPECT_EQ(Construct.RemovedCubies, 1 << 5);
    const std::vector<int> offered = {2, 5};
    EXPECT_EQ(platform.PlaceDialogs, std::vector<std::vector<int>>(3, offered));
    // Only corners are offered for a corner slot, only edges for an edge slot.
    On(9, CommandDelete);
    On(12, CommandDelete);
    platform.PlaceDialogs.clear();
    On(12, CommandPlace);
    EXPECT_EQ(platform.PlaceDialogs, (std::vector<std::vector<int>>{{9, 12}}));
}

TEST_F(ConstructMode, PlacingIntoAnOccupiedSlotTakesItsCubieOut) {
    Enter();
    On(1, CommandDelete);
    On(0, CommandPlace);
    EXPECT_EQ(IdentifyCubie(0), 1);
    EXPECT_EQ(Construct.RemovedCubies, 1 << 0);
    EXPECT_TRUE(platform.PlaceDialogs.empty());
    // Corner 0, now out, can go into the empty slot; no edge is out.
    EXPECT_TRUE(ConstructMenuItems(1)[0].Enabled);
    EXPECT_FALSE(ConstructMenuItems(8)[0].Enabled);
    On(1, CommandPlace);
    EXPECT_EQ(IdentifyCubie(1), 0);
    EXPECT_EQ(Construct.RemovedCubies, 0);
}

TEST_F(ConstructMode, RotatingACornerThreeTimesOrAnEdgeTwiceGivesTheStart) {
    for (int code : {1, 8, 13, 4, 16}) ApplyMove(code);
    Enter();
    for (const int slot : {3, 6, 10, 17}) {
        const std::vector<int> start = SlotColours(slot);
        const int cubie = IdentifyCubie(slot);
        const int turns = slot < CornerCount ? 3 : 2;
        for (int i = 1; i <= turns; ++i) {
            On(slot, CommandRotateCubie);
            EXPECT_EQ(IdentifyCubie(slot), cubie) << slot;
            EXPECT_EQ(SlotColours(slot) == start, i == turns) << slot << " after " << i;
        }
    }
    EXPECT_EQ(Construct.RemovedCubies, 0);
    // The corner's first facelet takes the colour of its second.
    const std::vector<int> start = SlotColours(0);
    On(0, CommandRotateCubie);
    EXPECT_EQ(SlotColours(0), (std::vector<int>{start[1], start[2], start[0]}));
}

// A tap selects the slot under the point and offers the pop-up there; what the user picks goes
// through the dispatcher.
TEST_F(ConstructMode, TheTapOffersPlaceDeleteAndRotateForTheSlotUnderThePoint) {
    Enter();
    const struct {
        const char* What;
        int Facelet; // tapped (identity view: Right, Top and Front are in sight)
        int Slot;
        bool Place, Delete, Rotate;
    } cases[] = {
        {"a full corner, nothing out", 2, 0, false, true, true},
        {"an edge, nothing out", 1, 8, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        platform.ConstructMenus.clear();
        const ScreenPoint at = CentreOf(c.Facelet);
        ConstructTap(at.x, at.y);
        EXPECT_EQ(Construct.SelectedCubie, c.Slot);
        ASSERT_EQ(platform.ConstructMenus.size(), 1u);
        EXPECT_EQ(platform.ConstructMenus[0].At, at);
        const std::vector<PopUpMenuItem> expected = {{"Place", 'P', CommandPlace, c.Place},
                                                     {"Delete", 'D', CommandDelete, c.Delete},
                                                     {"Rotate", 'R', CommandRotateCubie, c.Rotate}};
        EXPECT_EQ(platform.ConstructMenus[0].Items, expected);
    }

    // Delete chosen in the pop-up of the corner at Top facelet 17 (slot 1).
    platform.ConstructMenuChoices = {CommandDelete};
    ConstructTap(CentreOf(17).x, CentreOf(17).y);
    EXPECT_EQ(SlotColours(1), Interior(1));
    const struct {
        int Facelet;
        bool Place, Delete, Rotate;
    } afterDelete[] = {
        {24, true, false, false}, // the emptied slot, from its Front facelet
        {18, true, true, true},   // another corner: corner 1 could replace it
        {5, false, true, true},   // an edge: no edge is out
    };
    for (const auto& c : afterDelete) {
        platform.ConstructMenus.clear();
        ConstructTap(CentreOf(c.Facelet).x, CentreOf(c.Facelet).y);
        ASSERT_EQ(platform.ConstructMenus.size(), 1u) << c.Facelet;
        const auto& items = platform.ConstructMenus[0].Items;
        EXPECT_EQ(items[0].Enabled, c.Place) << c.Facelet;
        EXPECT_EQ(items[1].Enabled, c.Delete) << c.Facelet;
        EXPECT_EQ(items[2].Enabled, c.Rotate) << c.Facelet;
    }

    // A greyed item is no choice; Place on the empty slot puts corner 1 back.
    platform.ConstructMenuChoices = {CommandRotateCubie, CommandPlace};
    ConstructTap(CentreOf(24).x, CentreOf(24).y);
    EXPECT_EQ(SlotColours(1), Interior(1));
    ConstructTap(CentreOf(24).x, CentreOf(24).y);
    EXPECT_EQ(IdentifyCubie(1), 1);

    // A centre or a point beside the cube offers nothing and keeps the selection.
    platform.ConstructMenus.clear();
    ConstructTap(CentreOf(4).x, CentreOf(4).y);
    ConstructTap(1, 1);
    EXPECT_TRUE(platform.ConstructMenus.empty());
    EXPECT_EQ(Construct.SelectedCubie, 1);
}

// Once every cubie is in again after an edit, the status line says whether turns can reach
// the position.
TEST_F(ConstructMode, TheStatusLineJudgesTheCompletedPosition) {
    for (int code : {3, 14, 9}) ApplyMove(code); // the middle slices move the centres
    Enter();
    EXPECT_EQ(ConstructStatusText(), "Construct Mode");
    On(4, CommandRotateCubie);
    EXPECT_EQ(ConstructStatusText(), "Construct Mode: not reachable (twist)");
    On(11, CommandRotateCubie);
    EXPECT_EQ(ConstructStatusText(), "Construct Mode: not reachable (twist, flip)");
    On(4, CommandRotateCubie);
    On(4, CommandRotateCubie);
    On(11, CommandRotateCubie);
    EXPECT_EQ(ConstructStatusText(), "Construct Mode: reachable");
    // Two corners exchanged by deleting both and placing each in the other's slot.
    const int a = IdentifyCubie(0), b = IdentifyCubie(1);
    On(0, CommandDelete);
    On(1, CommandDelete);
    EXPECT_EQ(ConstructStatusText(), "Construct Mode");
    platform.PlaceDialogChoices = {b};
    On(0, CommandPlace);
    EXPECT_EQ(ConstructStatusText(), "Construct Mode");
    On(1, CommandPlace);
    EXPECT_EQ(IdentifyCubie(1), a);
    EXPECT_EQ(ConstructStatusText().rfind("Construct Mode: not reachable (", 0), 0u);
    EXPECT_NE(ConstructStatusText().find("swap"), std::string::npos);
}

// A colouring that shows one cubie twice, and so lacks another, is no position turns reach, and
// the status line names the colours as the reason: for an edge as for a corner, the copy in any
// orientation. (A replay's colour line can give the cube such colours.)
TEST_F(ConstructMode, ACubieShownTwiceIsNotReachableForItsColours) {
    const struct {
        const char* What;
        int From, To;
        std::size_t Turn; // the copy turned by this many steps round its slot
    } cases[] = {
        {"an edge twice", 9, 14, 0},
        {"an edge twice, flipped", 17, 10, 1},
        {"a corner twice", 2, 5, 0},
        {"a corner twice, turned", 6, 1, 1},
        {"a corner twice, turned the other way", 0, 7, 2},
    };
    for (int code : {3, 14, 9}) ApplyMove(code); // the middle slices move the centres
    const ColourSnapshot turned = ColoursOf(Facelets);
    // A slot's facelets in the order of the cubie table: a corner's first, third and second.
    const auto order = [](int slot) {
        std::vector<std::size_t> facelets;
        for (const int f : CubieFaceletTable[slot])
            if (f >= 0) facelets.push_back(static_cast<std::size_t>(f));
        if (slot < CornerCount) std::swap(facelets[1], facelets[2]);
        return facelets;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ColourLine colours = turned;
        const std::vector<std::size_t> from = order(c.From), to = order(c.To);
        for (std::size_t i = 0; i < to.size(); ++i)
            colours[to[i]] = turned[from[(i + c.Turn) % from.size()]];
        SetCubeColours(colours);
        Enter();
        // An edit of a slot of neither, undone again, has the status line judge the colours.
        On(11, CommandRotateCubie);
        On(11, CommandRotateCubie);
        EXPECT_EQ(ColoursOf(Facelets), colours);
        EXPECT_EQ(ConstructStatusText(), "Construct Mode: not reachable (colours)");
        DispatchCommand(CommandConstruct);
        ASSERT_EQ(Construct.ConstructMode, false);
    }
}

TEST_F(ConstructMode, CubiePicturesShowEachCubiesColoursInItsCell) {
    test::RecordingCanvas canvas;
    BuildCubieImages(canvas);
    EXPECT_EQ(canvas.FramesShown, 1);
    const auto fills = canvas.Of(test::DrawCall::Kind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Box, (Rect{0, 0, 460, 27}));
    EXPECT_EQ(fills[0].BrushUsed, WhiteBrush());
    const auto shapes = canvas.Of(test::DrawCall::Kind::Polygon);
    ASSERT_EQ(shapes.size(), 8u * 3 + 12u * 2);
    // Corner 0 (Top, Right, Front; stored 1, 2, 0): the top of its picture green, the left white,
    // the right blue.
    const std::vector<ScreenPoint> top = {{1, 7}, {11, 1}, {21, 7}, {11, 13}};
    const std::vector<ScreenPoint> left = {{1, 7}, {11, 13}, {11, 25}, {1, 19}};
    const std::vector<ScreenPoint> right = {{11, 13}, {21, 7}, {21, 19}, {11, 25}};
    EXPECT_EQ(shapes[0].Points, top);
    EXPECT_EQ(shapes[1].Points, left);
    EXPECT_EQ(shapes[2].Points, right);
    EXPECT_EQ(shapes[0].BrushUsed.Colour, 0x00ff00u);
    EXPECT_EQ(shapes[1].BrushUsed.Colour, 0xffffffu);
    EXPECT_EQ(shapes[2].BrushUsed.Colour, 0xff0000u);
    // Edge 19 (Left, Back; stored 5, 3), the last cell at x = 437: top yellow, left red.
    const test::DrawCall& lastTop = shapes[shapes.size() - 2];
    const test::DrawCall& lastLeft = shapes.back();
    EXPECT_EQ(lastTop.Points[0], (ScreenPoint{438, 7}));
    EXPECT_EQ(lastLeft.Points[2], (ScreenPoint{448, 25}));
    EXPECT_EQ(lastTop.BrushUsed.Colour, 0x00ffffu);
    EXPECT_EQ(lastLeft.BrushUsed.Colour, 0x0000ffu);
    for (const auto& s : shapes) EXPECT_EQ(s.PenUsed, InternalPen());
}

} // namespace
} // namespace tesseron
