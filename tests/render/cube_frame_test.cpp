// SPDX-License-Identifier: GPL-3.0-or-later
// The cubers' frame checked against the picture: which face is U, F and R at the identity view,
// and that every face's net order is seen unmirrored, the right way up.
#include "model/cube_frame.h"

#include <gtest/gtest.h>

#include <functional>

#include "render/lattice.h"
#include "render/projection.h"
#include "support/core_state.h"

namespace tesseron {
namespace {

class CubersFrame : public test::CoreTest {};

struct Point {
    double x, y;
};

// The screen centre of a facelet (y grows downwards).
Point OnScreen(int facelet) {
    const FaceletCorners c = CornersOnScreen(SolvedFacelet(facelet));
    Point p{0, 0};
    for (const ScreenPoint& s : c.p) p = {p.x + s.x / 4.0, p.y + s.y / 4.0};
    return p;
}

bool Seen(int facelet) {
    const FaceletCorners c = CornersOnScreen(SolvedFacelet(facelet));
    return FacesViewer(c.p[0], c.p[1], c.p[2]);
}

void Show(const std::function<void()>& turnView) {
    ResetViewMatrix();
    turnView();
    PrepareVertices();
    ApplyViewMatrix();
    ProjectVertices(100.0, 0, 0);
}

Point Centre(int standard) { return OnScreen(NetFacelets[standard][4]); }

TEST_F(CubersFrame, TheIdentityViewShowsUOnTopFLowerLeftAndRLowerRight) {
    Show([] {});
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(Seen(NetFacelets[s][4]), s == StandardU || s == StandardF || s == StandardR)
            << StandardFaceLetter[s];
    const Point u = Centre(StandardU), f = Centre(StandardF), r = Centre(StandardR);
    EXPECT_LT(u.y, f.y);
    EXPECT_LT(u.y, r.y);
    EXPECT_LT(f.x, u.x);
    EXPECT_GT(r.x, u.x);
}

// Places 1, 3 and 7 of a face on screen: 1 to 3 runs right, 1 to 7 down, turning clockwise as a
// face seen from outside (not mirrored).
void ExpectUnmirrored(int s) {
    const Point p1 = OnScreen(NetFacelets[s][0]), p3 = OnScreen(NetFacelets[s][2]),
                p7 = OnScreen(NetFacelets[s][6]);
    const double cross = (p3.x - p1.x) * (p7.y - p1.y) - (p3.y - p1.y) * (p7.x - p1.x);
    EXPECT_GT(cross, 0) << StandardFaceLetter[s];
}

TEST_F(CubersFrame, EveryFaceIsSeenUnmirrored) {
    const struct {
        std::function<void()> TurnView;
        std::array<int, 3> Faces; // top, lower left, lower right
    } views[] = {
        {[] {}, {StandardU, StandardF, StandardR}},
        {[] { RotateViewY(180); }, {StandardU, StandardB, StandardL}},
        {[] { RotateViewX(180); }, {StandardD, StandardF, StandardL}},
    };
    for (const auto& v : views) {
        Show(v.TurnView);
        const Point top = Centre(v.Faces[0]), left = Centre(v.Faces[1]), right = Centre(v.Faces[2]);
        EXPECT_LT(top.y, left.y);
        EXPECT_LT(left.x, right.x);
        for (int s : v.Faces) {
            for (int k = 0; k < 9; ++k) EXPECT_TRUE(Seen(NetFacelets[s][k]));
            ExpectUnmirrored(s);
        }
    }
}

// The net's way up: place 8 lies on the edge towards F for U, towards B for D, towards D for
// the four sides; place 2 on the edge the other way.
TEST_F(CubersFrame, PlacesTwoAndEightFaceTheNetsNeighbours) {
    const struct {
        int Face, Above, Below;
    } nets[] = {
        {StandardU, StandardB, StandardF}, {StandardD, StandardF, StandardB},
        {StandardR, StandardU, StandardD}, {StandardF, StandardU, StandardD},
        {StandardL, StandardU, StandardD}, {StandardB, StandardU, StandardD},
    };
    const auto otherFace = [](int facelet) {
        const auto& f = CubieFaceletTable[FaceletCubieTable[facelet]];
        return FaceOf(f[0] == facelet ? f[1] : f[0]);
    };
    for (const auto& n : nets) {
        EXPECT_EQ(FaceOf(NetFacelets[n.Face][4]), ProgramFaceOf[n.Face]);
        EXPECT_EQ(otherFace(NetFacelets[n.Face][1]), ProgramFaceOf[n.Above])
            << StandardFaceLetter[n.Face];
        EXPECT_EQ(otherFace(NetFacelets[n.Face][7]), ProgramFaceOf[n.Below])
            << StandardFaceLetter[n.Face];
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(FaceOf(NetFacelets[n.Face][k]), ProgramFaceOf[n.Face]);
    }
    for (int p = 0; p < 6; ++p) EXPECT_EQ(ProgramFaceOf[StandardFaceOf[p]], p);
}

} // namespace
} // namespace tesseron
