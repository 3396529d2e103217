// SPDX-License-Identifier: GPL-3.0-or-later
// Keys through the real main window on the offscreen platform: the digit keys of the keypad
// layout all the way to the colours and the pixels on screen, the keys and chords the core does
// not take, key events as the platform delivers them, and held keys.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

#include "main_window_fixture.h"
#include "render/lattice.h"
#include "ui/commands.h"

namespace tesseron {
namespace {

using test::MainWindowTest;

TEST_F(MainWindowTest, DigitKeysTurnTheSliceOfTheKeypadLayout) {
    // Layout 0 in the start-up view, where view-relative codes are the absolute ones.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
    } cases[] = {
        {Qt::Key_3, Qt::NoModifier, 12}, {Qt::Key_1, Qt::KeypadModifier, 16},
        {Qt::Key_7, Qt::NoModifier, 17}, {Qt::Key_9, Qt::KeypadModifier, 13},
        {Qt::Key_2, Qt::NoModifier, 14}, {Qt::Key_8, Qt::KeypadModifier, 15},
    };
    for (const auto& c : cases) {
        ResetToSolved();
        RefreshView();
        QTest::keyClick(&View(), c.key, c.modifiers);
        EXPECT_EQ(Animation.TurnCode, c.code) << c.key;
        ASSERT_TRUE(WaitForRest()) << c.key;
        EXPECT_EQ(Colours(Facelets), SolvedThen(c.code)) << c.key;
    }
}

TEST_F(MainWindowTest, KeyTurnReachesTheScreen) {
    ASSERT_TRUE(WaitForTheScreen());
    const QImage before = Screen();
    const ColourSnapshot was = Colours(Facelets);
    QTest::keyClick(&View(), Qt::Key_3);
    ASSERT_TRUE(WaitForRest());
    ASSERT_TRUE(WaitForTheScreen());
    const QImage after = Screen();
    const ColourSnapshot now = Colours(Facelets);

    // Every sticker the turn recoloured on the three faces in view, as the user sees it.
    int changed = 0;
    for (int i = 0; i < 27; ++i) {
        if (now[i] == was[i]) continue;
        const QPoint c = CentreOf(i);
        EXPECT_EQ(before.pixel(c), ColourOnScreen(was[i])) << "facelet " << i;
        EXPECT_EQ(after.pixel(c), ColourOnScreen(now[i])) << "facelet " << i;
        ++changed;
    }
    EXPECT_EQ(changed, 6); // a quarter turn of the right slice moves 6 stickers of Top and Front
}

TEST_F(MainWindowTest, LetterKeysTurnTheirSlicesAndShiftTheOtherWay) {
    // At the start-up view, where the codes are the notation's own: R 12, R' 13, U 1, M 15.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
    } cases[] = {
        {Qt::Key_R, Qt::NoModifier, 12},
        {Qt::Key_R, Qt::ShiftModifier, 13},
        {Qt::Key_U, Qt::NoModifier, 1},
        {Qt::Key_M, Qt::NoModifier, 15},
    };
    for (const auto& c : cases) {
        ResetToSolved();
        RefreshView();
        QTest::keyClick(&View(), c.key, c.modifiers);
        EXPECT_EQ(Animation.TurnCode, c.code) << c.key;
        EXPECT_EQ(MoveHistory.HistoryLength, 1) << c.key;
        ASSERT_TRUE(WaitForRest()) << c.key;
        EXPECT_EQ(Colours(Facelets), SolvedThen(c.code)) << c.key;
    }
}

TEST_F(MainWindowTest, UnknownAndChordedKeysDoNotReachTheCore) {
    for (auto [key, modifiers] :
         {std::pair{Qt::Key_A, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_0, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_3, Qt::KeyboardModifiers(Qt::AltModifier)},
          std::pair{Qt::Key_3, Qt::KeyboardModifiers(Qt::ControlModifier)},
          // Slice letters held with Ctrl, Alt or Meta are the desktop's, with Shift too.
          std::pair{Qt::Key_R, Qt::KeyboardModifiers(Qt::ControlModifier)},
          std::pair{Qt::Key_U, Qt::KeyboardModifiers(Qt::AltModifier)},
          std::pair{Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier},
          std::pair{Qt::Key_D, Qt::KeyboardModifiers(Qt::MetaModifier)}}) {
        QTest::keyPress(&View(), key, modifiers);
        EXPECT_EQ(Input.KeyRepeatCount, 0) << key;
        EXPECT_EQ(Animation.TurnCode, -1) << key;
        QTest::keyRelease(&View(), key, modifiers);
    }
}

TEST_F(MainWindowTest, KeyEventsReachTheCoreWithTheirTextAndModifiers) {
    // As the platform delivers them: native scan code, text and modifiers set. The offscreen
    // platform's scan codes name no physical keys, so the key and the text decide.
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        QString text;
        int code; // -1: no turn
    } cases[] = {
        {"AZERTY shifted 3", Qt::Key_3, Qt::ShiftModifier, 12, "3", 12},
        {"Arabic-Indic three", 0x0663, Qt::NoModifier, 0, "\u0663", 12},
        {"keypad 9", Qt::Key_9, Qt::KeypadModifier, 81, "9", 13},
        {"AZERTY '\"' (the 3 key)", Qt::Key_QuoteDbl, Qt::NoModifier, 12, "\"", -1},
    };
    for (const auto& c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0, c.text);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, c.scanCode, 0, 0, c.text);
        QApplication::sendEvent(&View(), &press);
        EXPECT_EQ(Animation.TurnCode, c.code) << c.what;
        QApplication::sendEvent(&View(), &release);
        EXPECT_EQ(Input.KeyRepeatCount, 0) << c.what;
        ASSERT_TRUE(WaitForRest()) << c.what;
        ResetToSolved();
        RefreshView();
    }
}

void SendKey(QWidget& view, QEvent::Type type, Qt::Key key, bool autoRepeat) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&view, &event);
}

TEST_F(MainWindowTest, X11AutoRepeatReleaseIsNoKeyUp) {
    // A held arrow key on X11: press, then release and press pairs all flagged as repeats.
    const Matrix3 start = ViewMatrix;
    SendKey(View(), QEvent::KeyPress, Qt::Key_Left, false);
    EXPECT_EQ(Input.KeyRepeatCount, 1);
    EXPECT_NE(ViewMatrix, start); // the first key-down rotates
    for (int i = 0; i < 3; ++i) {
        SendKey(View(), QEvent::KeyRelease, Qt::Key_Left, true);
        SendKey(View(), QEvent::KeyPress, Qt::Key_Left, true);
    }
    EXPECT_EQ(Input.KeyRepeatCount, 4);
    SendKey(View(), QEvent::KeyRelease, Qt::Key_Left, false);
    EXPECT_EQ(Input.KeyRepeatCount, 0);
}

// As X11 delivers them: with the server's timestamp in milliseconds.
void SendKeyAt(QWidget& view, QEvent::Type type, Qt::Key key, quint64 time, bool autoRepeat) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    event.setTimestamp(time);
    QApplication::sendEvent(&view, &event);
}

// A held key on X11 under Qt 6.4: every auto-repeat is a release and a press with one
// timestamp, flagged as repeats only at times. Each pair is a repeat, however it is flagged; a
// real release still reaches the core as soon as the queued events are handled.
TEST_F(MainWindowTest, X11RepeatPairsWithOneTimestampAreRepeats) {
    // The release's flag and the press's, in turn.
    const bool flags[4][2] = {{false, false}, {false, true}, {true, false}, {false, false}};
    const auto hold = [&](Qt::Key key, quint64 time, int repeats) {
        SendKeyAt(View(), QEvent::KeyPress, key, time, false);
        for (int i = 0; i < repeats; ++i) {
            const quint64 at = time + 500 + 33 * static_cast<quint64>(i);
            SendKeyAt(View(), QEvent::KeyRelease, key, at, flags[i % 4][0]);
            SendKeyAt(View(), QEvent::KeyPress, key, at, flags[i % 4][1]);
        }
    };

    // Key 5 held for a while switches the layout once.
    hold(Qt::Key_5, 1000, 15);
    EXPECT_EQ(Input.KeyLayoutMode, 1);
    EXPECT_EQ(Input.KeyRepeatCount, 16);
    SendKeyAt(View(), QEvent::KeyRelease, Qt::Key_5, 2000, false);
    ASSERT_TRUE(test::WaitFor([] { return Input.KeyRepeatCount == 0; }));
    // Pressed again: a new press, the next layout.
    SendKeyAt(View(), QEvent::KeyPress, Qt::Key_5, 2100, false);
    EXPECT_EQ(Input.KeyLayoutMode, 2);
    EXPECT_EQ(Input.KeyRepeatCount, 1);
    // Released and pressed again a moment later, with nothing handled between: the release
    // goes first, so this press switches too.
    SendKeyAt(View(), QEvent::KeyRelease, Qt::Key_5, 2200, false);
    SendKeyAt(View(), QEvent::KeyPress, Qt::Key_5, 2300, false);
    EXPECT_EQ(Input.KeyLayoutMode, 0);
    EXPECT_EQ(Input.KeyRepeatCount, 1);
    SendKeyAt(View(), QEvent::KeyRelease, Qt::Key_5, 2400, false);
    ASSERT_TRUE(test::WaitFor([] { return Input.KeyRepeatCount == 0; }));

    // The right arrow held for 16 key-downs turns the view on the 1st, 5th, 9th and 13th, as
    // the core turns it for one press and its repeats.
    const Matrix3 start = ViewMatrix;
    OnKeyDown(Key::Right, false);
    for (int i = 0; i < 15; ++i) OnKeyDown(Key::Right, true);
    OnKeyUp();
    const Matrix3 fourSteps = ViewMatrix;
    ASSERT_NE(fourSteps, start);
    OnCommand(CommandResetView);
    ASSERT_EQ(ViewMatrix, start);
    hold(Qt::Key_Right, 3000, 15);
    EXPECT_EQ(ViewMatrix, fourSteps);
    EXPECT_EQ(Input.KeyRepeatCount, 16);

    // A press of another key with the release's timestamp is a press of its own.
    SendKeyAt(View(), QEvent::KeyRelease, Qt::Key_Right, 4000, false);
    SendKeyAt(View(), QEvent::KeyPress, Qt::Key_Left, 4000, false);
    EXPECT_EQ(Input.KeyRepeatCount, 1);
    SendKeyAt(View(), QEvent::KeyRelease, Qt::Key_Left, 4100, false);
    ASSERT_TRUE(test::WaitFor([] { return Input.KeyRepeatCount == 0; }));
}

TEST_F(MainWindowTest, HeldDigitTurnsAgainOnlyAfterTheTurnEnds) {
    SendKey(View(), QEvent::KeyPress, Qt::Key_3, false);
    ASSERT_EQ(MoveHistory.HistoryLength, 1);
    SendKey(View(), QEvent::KeyRelease, Qt::Key_3, true);
    SendKey(View(), QEvent::KeyPress, Qt::Key_3, true);
    EXPECT_EQ(MoveHistory.HistoryLength, 1); // refused while the first turn animates
    ASSERT_TRUE(WaitForRest());
    SendKey(View(), QEvent::KeyRelease, Qt::Key_3, true);
    SendKey(View(), QEvent::KeyPress, Qt::Key_3, true);
    EXPECT_EQ(MoveHistory.HistoryLength, 2);
}

} // namespace
} // namespace tesseron
