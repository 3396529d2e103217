// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/faces_in_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "animation/turn.h"
#include "render/lattice.h"
#include "render/projection.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "support/view_fixtures.h"

namespace tesseron {
namespace {

using test::FaceNormal;
using test::Vec3;

TEST(Classify, CentreCases) {
    struct Case {
        const char* Name;
        std::vector<FaceCentre> Centres;
        int Left, Right, Top; // before: 9, 9, 9
    } cases[] = {
        {"three at rest", {{0, 160, 160}, {1, 120, 90}, {2, 80, 160}}, 2, 0, 1},
        {"three, highest first", {{1, 120, 90}, {4, 80, 160}, {3, 160, 160}}, 4, 3, 1},
        {"one above the other", {{2, 104, 120}, {1, 100, 80}}, 2, 0, 1},
        {"one above, e0 upper", {{1, 100, 80}, {2, 104, 120}}, 2, 0, 1},
        {"level and close: e0 lower", {{2, 100, 100}, {1, 105, 105}}, 2, 0, 1},
        {"side by side", {{2, 60, 100}, {0, 160, 104}}, 2, 0, -1},
        {"side by side, e0 right", {{0, 160, 104}, {2, 60, 100}}, 2, 0, -1},
        {"diagonal changes nothing", {{2, 60, 60}, {0, 160, 160}}, 9, 9, 9},
        {"one", {{3, 100, 100}}, 3, 9, 9},
        {"none", {}, 9, 9, 9},
    };
    for (const Case& c : cases) {
        owned::FacesInView.LeftFace = owned::FacesInView.RightFace = owned::FacesInView.TopFace = 9;
        ClassifyVisibleFaces(c.Centres.data(), static_cast<int>(c.Centres.size()));
        EXPECT_EQ(FacesInView.LeftFace, c.Left) << c.Name;
        EXPECT_EQ(FacesInView.RightFace, c.Right) << c.Name;
        EXPECT_EQ(FacesInView.TopFace, c.Top) << c.Name;
    }
}

TEST(Classify, CompleteRightFaceFromTheTable) {
    // Every (LeftFace, TopFace) pair of adjacent faces implies the face seen lower right: the
    // three must be mutually adjacent, and each table row is a cycle.
    for (int left = 0; left < 6; ++left)
        for (int top = 0; top < 6; ++top) {
            owned::FacesInView.LeftFace = left;
            owned::FacesInView.TopFace = top;
            owned::FacesInView.RightFace = -1;
            CompleteRightFace();
            const bool adjacent = top != left && top + left != 5;
            if (!adjacent) {
                EXPECT_EQ(FacesInView.RightFace, -1) << left << "," << top;
                continue;
            }
            const int r = FacesInView.RightFace;
            EXPECT_TRUE(r != left && r != top && r + left != 5 && r + top != 5)
                << left << "," << top << " -> " << r;
        }
    owned::FacesInView.LeftFace = 2;
    owned::FacesInView.TopFace = 1;
    owned::FacesInView.RightFace = -1;
    CompleteRightFace();
    EXPECT_EQ(FacesInView.RightFace, 0); // as at rest
    owned::FacesInView.RightFace = 3;    // set already: left alone
    CompleteRightFace();
    EXPECT_EQ(FacesInView.RightFace, 3);
}

class InView : public test::CoreTest {
  protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        platform.Client = {480, 536};
        test::FitIdentityView();
    }
    // The face whose outward normal the view turns into the given view-space direction.
    static int FaceTurnedTo(const Matrix3& view, const Vec3& direction) {
        for (int f = 0; f < 6; ++f)
            if (test::DotOf(test::Apply(view, FaceNormal(f)), direction) > 0.999) return f;
        return -1;
    }
    test::ScopedRecordingPlatform platform;
};

// At every orientation reached by quarter rotations the picture is the start-up picture of
// another face order: the faces called lower left, top and lower right are those the view
// turns onto +x, +y and +z, which the projection draws there.
TEST_F(InView, QuarterViewsNameTheFacesTheProjectionShows) {
    for (const Matrix3& view : test::QuarterRotationViews()) {
        owned::ViewMatrix = view;
        RefreshView();
        EXPECT_EQ(FacesInView.LeftFace, FaceTurnedTo(view, {1, 0, 0}));
        EXPECT_EQ(FacesInView.TopFace, FaceTurnedTo(view, {0, 1, 0}));
        EXPECT_EQ(FacesInView.RightFace, FaceTurnedTo(view, {0, 0, 1}));
    }
}

// The right face a left and a top face imply (when only those two are seen) is the one the
// projection shows at the lower right with them: the same hand as every three-face picture.
TEST_F(InView, DerivedRightFaceHasTheHandOfThePicture) {
    for (const Matrix3& view : test::QuarterRotationViews()) {
        owned::ViewMatrix = view;
        RefreshView();
        const int right = FacesInView.RightFace;
        owned::FacesInView.RightFace = -1;
        CompleteRightFace();
        EXPECT_EQ(FacesInView.RightFace, right)
            << "left " << FacesInView.LeftFace << ", top " << FacesInView.TopFace;
    }
}

// At any view with three faces clearly in sight, top is the one drawn highest, left and right
// are the other two by their places on screen, and the three run left, top, right with the
// cube's own hand.
TEST_F(InView, GeneralViewsNameTheVisibleFacesByTheirPlaces) {
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> angle(-180, 180);
    int checked = 0;
    for (int trial = 0; trial < 400; ++trial) {
        ResetViewMatrix();
        RotateViewX(angle(random));
        RotateViewY(angle(random));
        RotateViewZ(angle(random));
        RefreshView();

        std::vector<int> visible;
        bool clear = true;
        for (int f = 0; f < 6; ++f) {
            const double towards =
                test::DotOf(test::Apply(ViewMatrix, FaceNormal(f)), test::TowardsViewer());
            if (towards > 0.2) visible.push_back(f);
            clear = clear && std::abs(towards) > 0.2;
        }
        if (!clear || visible.size() != 3) continue;
        const auto place = [&](int f) {
            return test::OnScreen(test::Apply(ViewMatrix, FaceNormal(f)));
        };
        std::sort(visible.begin(), visible.end(),
                  [&](int a, int b) { return place(a)[1] < place(b)[1]; });
        const int top = visible[0];
        const bool firstIsLeft = place(visible[1])[0] < place(visible[2])[0];
        const int left = firstIsLeft ? visible[1] : visible[2];
        const int right = firstIsLeft ? visible[2] : visible[1];
        // Places too close to call are the classification's own business.
        if (place(visible[1])[1] - place(top)[1] < 0.2 ||
            std::abs(place(visible[1])[0] - place(visible[2])[0]) < 0.2)
            continue;

        EXPECT_EQ(FacesInView.TopFace, top) << "trial " << trial;
        EXPECT_EQ(FacesInView.LeftFace, left) << "trial " << trial;
        EXPECT_EQ(FacesInView.RightFace, right) << "trial " << trial;
        const double hand =
            test::DotOf(test::Cross(FaceNormal(left), FaceNormal(top)), FaceNormal(right));
        EXPECT_EQ(hand, 1.0) << "trial " << trial;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// During a turn the faces in view stay those of the cube at rest.
TEST_F(InView, TurnsLeaveTheFacesInViewAlone) {
    RotateViewY(90);
    RefreshView();
    const FacesInViewState atRest = FacesInView;
    StartTurn(4);
    owned::FacesInView = {5, 5, 5};
    RefreshTurningLayer();
    RefreshView();
    EXPECT_EQ(FacesInView, (FacesInViewState{5, 5, 5}));
    AdvanceTurn();
    owned::Animation.InstantTurns = true;
    AdvanceTurn();
    RefreshTurningLayer(); // the completing tick's refresh sees the cube at rest again
    EXPECT_EQ(FacesInView, atRest);
}

} // namespace
} // namespace tesseron
