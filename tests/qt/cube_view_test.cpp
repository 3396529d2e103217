// SPDX-License-Identifier: GPL-3.0-or-later
// The cube view's key mapping: the digit row by its physical keys where the platform names
// them, the Qt key and the text elsewhere, the keypad apart, and the keys the core does not know;
// the interval of the in-between frames of a turn.

#include "qt/cube_view.h"

#include <QRegion>
#include <gtest/gtest.h>

#include "app/input_router.h"
#include "input/view_input.h"

namespace tesseron {
namespace {

TEST(CubeViewKeys, CoreKeyOfEveryLayoutAndPlatform) {
    const Qt::KeyboardModifiers none, shift = Qt::ShiftModifier, keypad = Qt::KeypadModifier;
    const struct {
        const char* what;
        CubeView::KeyStroke key;
        const char16_t* platform;
        Key expected;
    } cases[] = {
        {"QWERTY 1 on X11", {Qt::Key_1, none, 10, "1"}, u"xcb", Key::Digit1},
        {"QWERTY 9 on X11", {Qt::Key_9, none, 18, "9"}, u"xcb", Key::Digit9},
        {"AZERTY '&' on X11 is the 1 key", {Qt::Key_Ampersand, none, 10, "&"}, u"xcb", Key::Digit1},
        {"AZERTY shifted 1 on X11", {Qt::Key_1, shift, 10, "1"}, u"xcb", Key::Digit1},
        {"AZERTY '(' is the 5 key", {Qt::Key_ParenLeft, none, 14, "("}, u"wayland", Key::Digit5},
        {"AZERTY 'ç' is the 9 key", {Qt::Key_Ccedilla, none, 18, "ç"}, u"wayland-egl", Key::Digit9},
        {"QWERTY '!' is the 1 key", {Qt::Key_Exclam, shift, 10, "!"}, u"xcb", Key::Digit1},
        // The 0 key and the keys around the row are no digits of the cube.
        {"AZERTY 'à' (the 0 key)", {Qt::Key_Agrave, none, 19, "à"}, u"xcb", Key::Other},
        {"AZERTY '²' left of the 1 key", {Qt::Key_twosuperior, none, 49, "²"}, u"xcb", Key::Other},
        // A scan code outside the digit row leaves the choice to the key.
        {"unknown scan code, key 3", {Qt::Key_3, none, 200, "3"}, u"xcb", Key::Digit3},
        {"scan code 0, key 4", {Qt::Key_4, none, 0, "4"}, u"xcb", Key::Digit4},
        {"unknown scan code, no digit", {Qt::Key_Q, none, 24, "q"}, u"xcb", Key::Other},
        // Other platforms' scan codes are not XKB keycodes.
        {"offscreen ignores the scan code",
         {Qt::Key_Ampersand, none, 10, "&"},
         u"offscreen",
         Key::Other},
        {"offscreen reads the key", {Qt::Key_7, none, 16, "7"}, u"offscreen", Key::Digit7},
        {"Arabic-Indic three by text", {0x0663, none, 0, "\u0663"}, u"offscreen", Key::Digit3},
        {"superscript two is no digit",
         {Qt::Key_twosuperior, none, 0, "²"},
         u"offscreen",
         Key::Other},
        // The keypad keeps its own keys, whatever the scan code.
        {"keypad 1 on X11", {Qt::Key_1, keypad, 87, "1"}, u"xcb", Key::Pad1},
        {"keypad 9 offscreen", {Qt::Key_9, keypad, 0, "9"}, u"offscreen", Key::Pad9},
        {"keypad End (Num Lock off)", {Qt::Key_End, keypad, 87, ""}, u"xcb", Key::Other},
        {"arrow", {Qt::Key_Left, none, 113, ""}, u"xcb", Key::Left},
        {"keypad arrow", {Qt::Key_Down, keypad, 88, ""}, u"xcb", Key::Down},
        {"Return", {Qt::Key_Return, none, 36, "\r"}, u"xcb", Key::Enter},
        {"keypad Enter", {Qt::Key_Enter, keypad, 104, "\r"}, u"xcb", Key::Enter},
        {"letter of no slice", {Qt::Key_A, none, 38, "a"}, u"xcb", Key::Other},
        // The slice letters by the letter the layout gives; Shift for the inverse, which Caps
        // Lock (an upper-case text without Shift) is not.
        {"U", {Qt::Key_U, none, 30, "u"}, u"xcb", Key::LetterU},
        {"Shift and R", {Qt::Key_R, shift, 27, "R"}, u"xcb", Key::ShiftR},
        {"R with Caps Lock", {Qt::Key_R, none, 27, "R"}, u"xcb", Key::LetterR},
        {"AZERTY M (the QWERTY ';' key)", {Qt::Key_M, none, 47, "m"}, u"xcb", Key::LetterM},
        {"S offscreen", {Qt::Key_S, none, 0, "s"}, u"offscreen", Key::LetterS},
        {"Shift and E on Wayland", {Qt::Key_E, shift, 26, "E"}, u"wayland", Key::ShiftE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CubeView::CoreKey(c.key, c.platform), c.expected) << c.what;
}

// In-between frames at the display's refresh while a frame costs at most 2.5 % of the interval;
// a costlier frame spaces them out by whole refreshes, never further than one frame half way
// between two ticks.
TEST(CubeViewFrames, IntervalFollowsTheRefreshAndTheFramesCost) {
    const struct {
        double rate, costMs;
        int interval;
    } cases[] = {
        {60, 0, 17},                 // no frame measured yet
        {60, 0.2, 17},               // cheap: the display's rate
        {60, 0.4, 17},               // under 2.5 % of one refresh
        {60, 0.5, 30},               // 0.5 ms is 2.5 % of 20 ms: every other refresh, at most 30
        {60, 0.6, 30},  {60, 5, 30}, // dear: one frame between two ticks
        {144, 0.1, 7},               // a faster display, cheap frames
        {144, 0.3, 14},              // 2.5 % of 12 ms: every second refresh of 6.9 ms
        {144, 0.4, 21},              // every third
        {0, 0, 17},                  // no rate known: 60 Hz
        {20, 0, 33},                 // a slow display: its own interval, at most 33 ms as ever
    };
    for (const auto& c : cases)
        EXPECT_EQ(CubeView::FrameInterval(c.rate, c.costMs), c.interval)
            << c.rate << " Hz, " << c.costMs << " ms";
}

// A paint's region is sent to the window system one rectangle at a time: rectangles that overlap
// mostly become their bounding rectangle, others stay apart.
TEST(CubeViewFrames, RectanglesThatOverlapMostlyArePaintedAsOne) {
    const QRect layer(100, 100, 200, 150);
    const struct {
        const char* what;
        QRegion pending;
        QRect added;
        QRegion joined;
    } cases[] = {
        {"the layer's box before and after a tick", layer, layer.translated(12, -8),
         QRect(100, 92, 212, 158)},
        {"inside the pending region", layer, QRect(120, 120, 10, 10), layer},
        {"the first rectangle", QRegion(), layer, layer},
        {"the status strip far below", layer, QRect(0, 500, 480, 16),
         QRegion(layer) + QRect(0, 500, 480, 16)},
        {"two boxes at opposite corners", QRect(0, 0, 50, 50), QRect(60, 60, 50, 50),
         QRegion(0, 0, 50, 50) + QRect(60, 60, 50, 50)},
    };
    for (const auto& c : cases) {
        const QRegion joined = CubeView::Joined(c.pending, c.added);
        EXPECT_EQ(joined, c.joined) << c.what;
        EXPECT_TRUE(joined.contains(c.pending.boundingRect()) || c.pending.isEmpty()) << c.what;
    }
}

} // namespace
} // namespace tesseron
