// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and drags name turns by what the user sees: at every orientation reached by quarter
// rotations, a digit or letter key, or a drag between the same two screen points, turns the
// stickers under the same screen places in the same screen direction as at the start-up view.
// Checked on the turning block's geometry in view space, not on the mapping tables.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "animation/turn.h"
#include "app/input_router.h"
#include "input/drag.h"
#include "model/cube.h"
#include "render/lattice.h"
#include "render/projection.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "support/view_fixtures.h"

namespace tesseron {
namespace {

using Corner = std::array<long, 3>;

class TurnsInView : public test::CoreTest {
  protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        platform.Client = {480, 536};
        test::FitIdentityView();
    }

    void ShowView(const Matrix3& view) {
        owned::Animation.TurnCode = NoMove;
        owned::ViewMatrix = view;
        RefreshView();
    }

    // Where the block of the turn just started lies a third of the way through it, in view
    // space (to a thousandth of a lattice unit); a wrong slice or direction gives another set.
    static std::set<Corner> TurningBlockAt30Degrees() {
        std::set<Corner> corners;
        if (Animation.TurnCode == NoMove) return corners;
        owned::Animation.TurnAngle = 30;
        PrepareVertices();
        ApplyViewMatrix();
        const PolygonList& list = Animation.TurningList;
        for (int i = 0; i < list.Count; ++i)
            for (std::int8_t v : list.Records[i].Corner) {
                const Vertex& p = ViewVertexTable[v];
                corners.insert(
                    {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)});
            }
        owned::Animation.TurnAngle = 0;
        owned::Animation.TurnCode = NoMove;
        return corners;
    }

    static std::set<Corner> AfterKey(Key key) {
        OnKeyDown(key, false);
        OnKeyUp();
        return TurningBlockAt30Degrees();
    }

    static std::set<Corner> AfterDrag(ScreenPoint from, ScreenPoint to) {
        OnPointerDown(from.x, from.y);
        OnPointerMove(to.x, to.y);
        OnPointerUp(to.x, to.y);
        return TurningBlockAt30Degrees();
    }

    static ScreenPoint CentreOf(int facelet) {
        const FaceletCorners q = CornersOnScreen(Facelets.Records[facelet]);
        return {(q.p[0].x + q.p[1].x + q.p[2].x + q.p[3].x) / 4,
                (q.p[0].y + q.p[1].y + q.p[2].y + q.p[3].y) / 4};
    }

    test::ScopedRecordingPlatform platform;
};

TEST_F(TurnsInView, DigitKeysTurnWhatTheyTurnAtTheStartUpView) {
    const std::vector<Matrix3> views = test::QuarterRotationViews();
    for (int mode = 0; mode < 3; ++mode) {
        owned::Input.KeyLayoutMode = mode;
        for (int digit = 1; digit <= 9; ++digit) {
            const Key key = DigitKey(digit);
            if (KeyMapMove(key, mode) == NoMove) continue;
            ShowView(views[0]);
            const std::set<Corner> expected = AfterKey(key);
            ASSERT_FALSE(expected.empty()) << "mode " << mode << " key " << digit;
            for (size_t v = 1; v < views.size(); ++v) {
                ShowView(views[v]);
                EXPECT_EQ(AfterKey(key), expected)
                    << "mode " << mode << " key " << digit << " view " << v;
            }
        }
    }
}

TEST_F(TurnsInView, LetterKeysTurnWhatTheyTurnAtTheStartUpView) {
    const std::vector<Matrix3> views = test::QuarterRotationViews();
    for (const bool shift : {false, true})
        for (const char letter : SliceLetters) {
            const Key key = LetterKey(letter, shift);
            ShowView(views[0]);
            const std::set<Corner> expected = AfterKey(key);
            ASSERT_FALSE(expected.empty()) << letter << " shift " << shift;
            for (size_t v = 1; v < views.size(); ++v) {
                ShowView(views[v]);
                EXPECT_EQ(AfterKey(key), expected) << letter << " shift " << shift << " view " << v;
            }
        }
}

TEST_F(TurnsInView, DragsTurnWhatTheyTurnAtTheStartUpView) {
    const std::vector<Matrix3> views = test::QuarterRotationViews();
    // Between stickers of the three faces seen at start-up: neighbours and ends of a line, each
    // way, along rows and columns.
    struct Pair {
        int From, To;
    };
    std::vector<Pair> pairs;
    for (int face : {0, 1, 2})
        for (int line = 0; line < 3; ++line)
            for (const auto& [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{0, 2}}) {
                const int row[2] = {9 * face + 3 * line + a, 9 * face + 3 * line + b};
                const int column[2] = {9 * face + 3 * a + line, 9 * face + 3 * b + line};
                for (const int* p : {row, column}) {
                    pairs.push_back({p[0], p[1]});
                    pairs.push_back({p[1], p[0]});
                }
            }
    for (const Pair& p : pairs) {
        ShowView(views[0]);
        const ScreenPoint from = CentreOf(p.From), to = CentreOf(p.To);
        const std::set<Corner> expected = AfterDrag(from, to);
        ASSERT_FALSE(expected.empty()) << p.From << " -> " << p.To;
        for (size_t v = 1; v < views.size(); ++v) {
            ShowView(views[v]);
            EXPECT_EQ(AfterDrag(from, to), expected) << p.From << " -> " << p.To << " view " << v;
        }
    }
}

} // namespace
} // namespace tesseron
