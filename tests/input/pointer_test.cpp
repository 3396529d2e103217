// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/pointer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "animation/playback.h"
#include "animation/turn.h"
#include "app/input_router.h"
#include "input/drag.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/faces_in_view.h"
#include "render/painter.h"
#include "render/projection.h"
#include "support/core_state.h"
#include "support/cube_fixtures.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"

namespace tesseron {
namespace {

// Checks the way from a pointer position to a turn: point-in-shape tests, the facelet under a
// point, the facelet a drag ends at, the turn a start and end facelet select, and the mapping of
// turn codes onto the faces in view. The fixture starts the core and then fits an identity view
// before each test, and screen positions are computed from the resulting point table. Tests set
// the shared drag, history and view state directly through owned, so each stage is checked apart
// from the others. Facelets are numbered 9 * face + position, with positions 0 to 8 running row by
// row.
class Pointer : public test::CoreTest {
  protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        test::FitIdentityView();
    }
    // Being a member, it is constructed before SetUp runs and outlives the test body.
    test::ScopedRecordingPlatform platform;
};

struct PointD {
    double x, y;
};

// Averages the four projected corners. Dividing by 4.0 keeps the fraction: x values 10, 11, 11 and
// 13 give 11.25. It reads the current point table, so the view must already be fitted.
PointD CentreOnScreen(int facelet) {
    PointD c{0, 0};
    for (std::int8_t v : Facelets.Records[facelet].Corner) {
        c.x += ScreenPointTable[v].x / 4.0;
        c.y += ScreenPointTable[v].y / 4.0;
    }
    return c;
}

TEST(PointInTriangle, EdgesCountCornersDoNot) {
    const ScreenPoint p{0, 0}, q{10, 0}, r{0, 10};
    const struct {
        int x, y, Inside;
    } cases[] = {{2, 2, 1}, {5, 0, 1},  {0, 5, 1},  {5, 5, 1},   {6, 6, 0}, {-1, 2, 0},
                 {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {11, -1, 0}, {3, 3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(PointInTriangle(c.x, c.y, p, q, r), c.Inside) << c.x << "," << c.y;
        // Starting the corner list at another corner keeps the same winding, so the answer must
        // not change.
        EXPECT_EQ(PointInTriangle(c.x, c.y, r, p, q), c.Inside) << "rotated " << c.x << "," << c.y;
    }
}

TEST(PointInRect, AllFourEdgesAreInside) {
    const Rect r{5, 20, 15, 248};
    EXPECT_TRUE(PointInRect(r, 5, 20));
    EXPECT_TRUE(PointInRect(r, 15, 248));
    EXPECT_FALSE(PointInRect(r, 16, 100));
    EXPECT_FALSE(PointInRect(r, 10, 19));
}

TEST_F(Pointer, EveryVisibleFaceletIsHitAtItsCentre) {
    for (int i = 0; i < 54; ++i) {
        const PointD c = CentreOnScreen(i);
        const int hit = HitTestFacelet(static_cast<int>(c.x), static_cast<int>(c.y));
        // Hidden faces are never hit.
        EXPECT_EQ(hit == i, FaceOf(i) <= 2) << "facelet " << i;
    }
    EXPECT_EQ(HitTestFacelet(2, 2), -1);
    EXPECT_EQ(HitTestFacelet(120, 260), -1);
    // A corner shared by Right facelets 0, 1, 3 and 4 belongs to the lowest index that has it
    // on an edge, not at a corner of both its triangles.
    const ScreenPoint shared = ScreenPointTable[Facelets.Records[0].Corner[2]];
    // Halfway along one side of facelet 0. Integer division can move the point off the exact line
    // by part of a pixel, hence two accepted answers below.
    const ScreenPoint mid{(shared.x + ScreenPointTable[Facelets.Records[0].Corner[1]].x) / 2,
                          (shared.y + ScreenPointTable[Facelets.Records[0].Corner[1]].y) / 2};
    const int onEdge = HitTestFacelet(mid.x, mid.y);
    EXPECT_TRUE(onEdge == 0 || onEdge == 1) << onEdge;
}

// The decision table turns the sticker at a toward b, checked against the model's geometry.
TEST_F(Pointer, DragTurnsCarryTheStartStickerTowardTheEnd) {
    for (int face = 0; face < 6; ++face)
        for (int a = 0; a < 9; ++a)
            for (int b = 0; b < 9; ++b) {
                // Only pairs in one row or one column select a turn: 0 and 2 share row 0, 0 and 6
                // share column 0, while 0 and 4 share neither and are skipped.
                const bool row = a / 3 == b / 3, column = a % 3 == b % 3;
                if (a == b || (!row && !column)) continue;
                // A fresh core for each pair clears the previous turn and history, which the
                // length of 1 checked at the end depends on.
                test::StartCore();
                owned::Drag.DragStartFacelet = 9 * face + a;
                owned::Drag.DragEndFacelet = 9 * face + b;
                DragToTurn();
                const int code = Animation.TurnCode;
                ASSERT_TRUE(IsMoveCode(code)) << face << ":" << a << "->" << b;
                // Where the start sticker goes must lie on b's side of it.
                FaceletArray cube = test::LabelledCube();
                // The turn is applied to a separate labelled cube, where a sticker's colour is its
                // starting index. A move only permutes the labels, so the search below finds the
                // start sticker.
                ApplyMove(cube, code);
                int to = 0;
                while (cube.Records[to].Colour != 9 * face + a) ++to;
                FaceletArray solved;
                BuildSolved(solved);
                const auto ca = test::DoubledCentre(solved.Records[9 * face + a]);
                const auto cb = test::DoubledCentre(solved.Records[9 * face + b]);
                const auto ct = test::DoubledCentre(solved.Records[to]);
                const test::Point3 towardB{cb[0] - ca[0], cb[1] - ca[1], cb[2] - ca[2]};
                const test::Point3 moved{ct[0] - ca[0], ct[1] - ca[1], ct[2] - ca[2]};
                // A positive product means the sticker moved toward b. Turning a slice without the
                // sticker would leave it in place and give 0, which fails too.
                EXPECT_GT(test::Dot(moved, towardB), 0)
                    << "face " << face << " " << a << "->" << b << " code " << code;
                EXPECT_EQ(MoveHistory.HistoryLength, 1);
            }
}

TEST_F(Pointer, DragExamplesAndNonTurns) {
    const struct {
        int Start, End, Code;
    } cases[] = {{0, 1, 1},   {0, 2, 1},  {2, 0, 0},    {0, 6, 7},
                 {9, 10, 13}, {4, 8, -1}, {13, 17, -1}, {0, 9, -1}};
    for (const auto& c : cases) {
        test::StartCore();
        for (int code : {3, 5}) {
            StartTurn(code);
            RecordMove();
            // Ends the turn without playing it. Otherwise code 5 could still stand here when a
            // case expects -1.
            owned::Animation.TurnCode = NoMove;
        }
        owned::MoveHistory.HistoryPosition = 1; // a redo part to discard
        owned::Drag.DragStartFacelet = c.Start;
        owned::Drag.DragEndFacelet = c.End;
        DragToTurn();
        EXPECT_EQ(Animation.TurnCode, c.Code) << c.Start << "->" << c.End;
        // Two moves were recorded and the position set back to 1, so cutting the redo part leaves
        // 1, and a turn adds its own entry to make 2. The cut is expected even when the drag
        // selects no turn.
        EXPECT_EQ(MoveHistory.HistoryLength, c.Code < 0 ? 1 : 2);
    }
}

TEST_F(Pointer, DragOffTheFaceIsReadFromTheOppositeNeighbour) {
    for (int face = 0; face < 6; ++face) {
        const PointD c = CentreOnScreen(9 * face + 4);
        const auto towards = [&](int position) {
            const PointD m = CentreOnScreen(9 * face + position);
            // Four times the offset between centres keeps the direction while making the rounding
            // to whole pixels matter less.
            return ScreenPoint{static_cast<int>(std::lround((m.x - c.x) * 4)),
                               static_cast<int>(std::lround((m.y - c.y) * 4))};
        };
        const struct {
            int Start, Towards, End, NewStart;
        } cases[] = {
            {0, 1, 0, 3}, // up off the face: column 0 from position 3
            {0, 3, 0, 1}, // left off the face: row 0 from position 1
            {4, 1, 1, 4}, // inside the face: the neighbour
            {4, 5, 5, 4}, {8, 7, 8, 5},
        };
        for (const auto& k : cases) {
            owned::Drag.DragStartFacelet = 9 * face + k.Start;
            const ScreenPoint d = towards(k.Towards);
            // The call returns the end facelet and may also move the stored start. From 8 toward
            // 7, down off the face, the start becomes 5 and the end 8, so the pair still points
            // down the same column.
            const int end = ExtrapolateDragEnd({100, 100}, {100 + d.x, 100 + d.y});
            EXPECT_EQ(end, 9 * face + k.End) << "face " << face << " from " << k.Start;
            EXPECT_EQ(Drag.DragStartFacelet, 9 * face + k.NewStart) << "face " << face;
        }
    }
    owned::Drag.DragStartFacelet = 0;
    EXPECT_EQ(ExtrapolateDragEnd({50, 50}, {50, 50}), -1); // a tap has no direction
    owned::Drag.DragStartFacelet = -1;
    EXPECT_EQ(ExtrapolateDragEnd({50, 50}, {80, 50}), -1);
}

TEST_F(Pointer, ExtrapolationNeedsADirectionNearTheGrid) {
    // On the Right face, the grid directions are up (-y) and down-right; a drag straight left
    // along the screen is about 30 degrees off the row and passes, while up-left passes none.
    owned::Drag.DragStartFacelet = 4;
    const PointD c = CentreOnScreen(4), m = CentreOnScreen(5);
    const double vx = m.x - c.x, vy = m.y - c.y;
    // Rotate the row direction by 45 degrees: outside the 36.9-degree cone of every direction.
    const double r = 45 * 3.14159265358979 / 180;
    // The factor 100 keeps the loss from truncating to whole pixels too small to bend the
    // 45-degree direction noticeably.
    const int dx = static_cast<int>(100 * (vx * std::cos(r) - vy * std::sin(r)));
    const int dy = static_cast<int>(100 * (vx * std::sin(r) + vy * std::cos(r)));
    EXPECT_EQ(ExtrapolateDragEnd({0, 0}, {dx, dy}), -1);
}

TEST_F(Pointer, MapViewMoveFollowsTheFacesInView) {
    owned::FacesInView.LeftFace = 2;
    owned::FacesInView.RightFace = 0;
    owned::FacesInView.TopFace = 1;
    for (int v = 0; v < 18; ++v) EXPECT_EQ(MapViewMove(v), v);
    EXPECT_EQ(MapViewMove(18), NoMove);
    EXPECT_EQ(MapViewMove(NoMove), NoMove);
    owned::FacesInView.TopFace = 4;
    // Codes 0 to 5 belong to the top position. Faces 1 and 4 are opposite, so the slice nearest
    // the viewer changes from pair 0/1 to pair 4/5 and the direction flips: 0 becomes 5.
    EXPECT_EQ(MapViewMove(0), 5);
    owned::FacesInView.TopFace = -1;
    EXPECT_EQ(MapViewMove(3), NoMove);
    EXPECT_EQ(MapViewMove(7), 7); // other positions still map
    // Each position's six codes are the three slices parallel to that face, both ways.
    for (int face = 0; face < 6; ++face) {
        // With one face in all three positions, each group of six must map to that face's axis.
        owned::FacesInView.LeftFace = owned::FacesInView.RightFace = owned::FacesInView.TopFace =
            face;
        for (int group = 0; group < 3; ++group) {
            int seen = 0;
            for (int k = 0; k < 6; ++k) {
                const int code = MapViewMove(6 * group + k);
                ASSERT_TRUE(IsMoveCode(code));
                // Opposite faces add up to 5 and share an axis: 1 and 4 give 0, 2 and 3 give 1, 0
                // and 5 give 2.
                const int axisOfFace = face == 1 || face == 4 ? 0 : face == 2 || face == 3 ? 1 : 2;
                EXPECT_EQ(code / 6, axisOfFace) << "face " << face;
                seen |= 1 << (code % 6);
                if (k % 2 == 1) {
                    // Codes pair up as even and odd for the two directions of one slice, so
                    // flipping the lowest bit gives the inverse.
                    EXPECT_EQ(code, MapViewMove(6 * group + k - 1) ^ 1);
                }
            }
            // 63 has its six lowest bits set, so the six inputs reached six different codes with
            // none missed.
            EXPECT_EQ(seen, 63);
        }
    }
}

} // namespace
} // namespace tesseron
