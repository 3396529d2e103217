// SPDX-License-Identifier: GPL-3.0-or-later
// The letter keys name turns as cubers do, in the frame of model/cube_frame.h: at the start view
// U is the top face, F the lower left and R the lower right one, and a letter with Shift is the
// inverse turn. Checked against the stickers' letters after each turn, worked out by hand in that
// frame; and after the view has turned, a letter names the face then in its place.

#include "input/letter_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/cube.h"
#include "model/cube_frame.h"
#include "model/facelet_string.h"
#include "model/moves.h"
#include "render/faces_in_view.h"
#include "render/projection.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"

namespace tesseron {
namespace {

class LetterKeys : public test::CoreTest {
  protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        test::FitIdentityView();
    }
    static void ShowView(const Matrix3& view) {
        owned::ViewMatrix = view;
        RefreshView();
    }
    test::ScopedRecordingPlatform platform;
};

TEST_F(LetterKeys, AtTheStartViewEachLetterTurnsAsCubersNameTheTurn) {
    // The solved cube's stickers after each turn, as the letters of the faces they came from (not
    // renamed after the centres, which the middle slices move), in the usual net.
    const struct {
        char Letter;
        bool Shift;
        const char* After;
    } cases[] = {
        {'U', false, "UUUUUUUUUBBBRRRRRRRRRFFFFFFDDDDDDDDDFFFLLLLLLLLLBBBBBB"},
        {'U', true, "UUUUUUUUUFFFRRRRRRLLLFFFFFFDDDDDDDDDBBBLLLLLLRRRBBBBBB"},
        {'R', false, "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB"},
        {'R', true, "UUBUUBUUBRRRRRRRRRFFUFFUFFUDDFDDFDDFLLLLLLLLLDBBDBBDBB"},
        {'F', false, "UUUUUULLLURRURRURRFFFFFFFFFRRRDDDDDDLLDLLDLLDBBBBBBBBB"},
        {'F', true, "UUUUUURRRDRRDRRDRRFFFFFFFFFLLLDDDDDDLLULLULLUBBBBBBBBB"},
        {'D', false, "UUUUUUUUURRRRRRFFFFFFFFFLLLDDDDDDDDDLLLLLLBBBBBBBBBRRR"},
        {'D', true, "UUUUUUUUURRRRRRBBBFFFFFFRRRDDDDDDDDDLLLLLLFFFBBBBBBLLL"},
        {'L', false, "BUUBUUBUURRRRRRRRRUFFUFFUFFFDDFDDFDDLLLLLLLLLBBDBBDBBD"},
        {'L', true, "FUUFUUFUURRRRRRRRRDFFDFFDFFBDDBDDBDDLLLLLLLLLBBUBBUBBU"},
        {'B', false, "RRRUUUUUURRDRRDRRDFFFFFFFFFDDDDDDLLLULLULLULLBBBBBBBBB"},
        {'B', true, "LLLUUUUUURRURRURRUFFFFFFFFFDDDDDDRRRDLLDLLDLLBBBBBBBBB"},
        {'M', false, "UBUUBUUBURRRRRRRRRFUFFUFFUFDFDDFDDFDLLLLLLLLLBDBBDBBDB"},
        {'M', true, "UFUUFUUFURRRRRRRRRFDFFDFFDFDBDDBDDBDLLLLLLLLLBUBBUBBUB"},
        {'E', false, "UUUUUUUUURRRFFFRRRFFFLLLFFFDDDDDDDDDLLLBBBLLLBBBRRRBBB"},
        {'E', true, "UUUUUUUUURRRBBBRRRFFFRRRFFFDDDDDDDDDLLLFFFLLLBBBLLLBBB"},
        {'S', false, "UUULLLUUURURRURRURFFFFFFFFFDDDRRRDDDLDLLDLLDLBBBBBBBBB"},
        {'S', true, "UUURRRUUURDRRDRRDRFFFFFFFFFDDDLLLDDDLULLULLULBBBBBBBBB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.Letter) + (c.Shift ? "'" : ""));
        const Key key = LetterKey(c.Letter, c.Shift);
        ASSERT_NE(key, Key::Other);
        EXPECT_EQ(LetterOfKey(key), c.Letter);
        const int code = LetterKeyMove(key);
        ASSERT_TRUE(IsMoveCode(code));
        FaceletArray cube;
        BuildSolved(cube);
        ApplyMove(cube, code);
        EXPECT_EQ(ColoursOf(cube), ParseFaceletLetters(c.After).value());
    }
    EXPECT_EQ(LetterKeyMove(Key::Other), NoMove);
    EXPECT_EQ(LetterKeyMove(Key::Digit3), NoMove);
    EXPECT_EQ(LetterKey('A', false), Key::Other);
    EXPECT_EQ(LetterKey('u', false), Key::Other);
}

TEST_F(LetterKeys, AfterTheViewTurnsALetterNamesTheFaceThenInItsPlace) {
    // Each key's code at the start view, and the letter each program face has there.
    int atStart[2][9];
    for (int shift = 0; shift < 2; ++shift)
        for (int k = 0; k < 9; ++k) {
            atStart[shift][k] = LetterKeyMove(LetterKey(SliceLetters[k], shift));
            ASSERT_TRUE(IsMoveCode(atStart[shift][k])) << SliceLetters[k];
        }
    const auto letterAtStart = [](int programFace) {
        return StandardFaceLetter[StandardFaceOf[programFace]];
    };
    const auto opposite = [](int programFace) { return 5 - programFace; };
    // A middle slice turns as the face named beside it: M as L, E as D, S as F.
    const auto middleAs = [](char face) -> std::pair<char, bool> {
        switch (face) {
        case 'L': return {'M', false};
        case 'R': return {'M', true};
        case 'D': return {'E', false};
        case 'U': return {'E', true};
        case 'F': return {'S', false};
        default: return {'S', true}; // B
        }
    };
    const auto codeAtStart = [&](char letter, bool shift) {
        return atStart[shift][SliceLetters.find(letter)];
    };

    const Matrix3 views[] = {
        {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},  // a quarter about the vertical
        {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},  // the other way
        {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, // half a turn about it
        {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},  // a quarter about x
        {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},  // a quarter about z
    };
    for (const Matrix3& view : views) {
        ShowView(view);
        const FacesInViewState seen = FacesInView;
        ASSERT_NE(seen, (FacesInViewState{2, 0, 1})) << "the view did not turn";
        // What the face in each letter's place was called at the start view.
        const char now[6] = {letterAtStart(seen.TopFace),
                             letterAtStart(seen.RightFace),
                             letterAtStart(seen.LeftFace),
                             letterAtStart(opposite(seen.TopFace)),
                             letterAtStart(opposite(seen.RightFace)),
                             letterAtStart(opposite(seen.LeftFace))};
        for (int shift = 0; shift < 2; ++shift)
            for (int k = 0; k < 9; ++k) {
                const char letter = SliceLetters[k];
                SCOPED_TRACE(std::string(1, letter) + (shift ? "'" : "") + " in view " +
                             std::to_string(&view - views));
                int expected;
                if (k < 6) {
                    expected = codeAtStart(now[k], shift);
                } else {
                    // M beside L (place 4), E beside D (3), S beside F (2).
                    const char beside = now[k == 6 ? 4 : k == 7 ? 3 : 2];
                    const auto [middle, inverse] = middleAs(beside);
                    expected = codeAtStart(middle, inverse != (shift != 0));
                }
                EXPECT_EQ(LetterKeyMove(LetterKey(letter, shift)), expected);
            }
    }
}

} // namespace
} // namespace tesseron
