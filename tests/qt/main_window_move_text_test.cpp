// SPDX-License-Identifier: GPL-3.0-or-later
// Moves and positions as text through the real main window on the offscreen platform: the Enter
// moves dialog shows the notation's problem as it is typed and plays what OK takes, and what
// Copy moves or Copy position puts on the desktop's clipboard, pasted on a fresh cube, gives the
// same colours.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "model/facelet_string.h"
#include "model/move_notation.h"
#include "model/notation.h"
#include "qt/enter_moves_dialog.h"
#include "support/owned_state.h"
#include "ui/commands.h"

namespace tesseron {
namespace {

using test::MainWindowTest;

ColourSnapshot SolvedThenMoves(const char* moves) {
    FaceletArray cube;
    BuildSolved(cube);
    const std::vector<int> codes = ParseMoves(moves).value();
    for (const int code : codes) ApplyMove(cube, code);
    ColourSnapshot c{};
    for (int i = 0; i < FaceletCount; ++i) c[i] = cube.Records[i].Colour;
    return c;
}

// The solved cube's colours set after a facelet string.
FaceletArray FaceletsOf(const std::string& position) {
    FaceletArray cube;
    BuildSolved(cube);
    SetColours(cube, ParseFaceletString(position).value());
    return cube;
}

bool WaitForThePlaybacksEnd() {
    return test::WaitFor(
        [] { return !PlaybackQueue.PlaybackActive && Animation.TurnCode == NoMove; });
}

class MoveTextWindow : public MainWindowTest {
  protected:
    // Ctrl+M on the view opens Enter moves; `typing` runs on it once it holds the keys, and
    // must close it. Returns whether it ran.
    bool EnterMoves(const std::function<void(EnterMovesDialog&)>& typing) {
        bool ran = false;
        WhileModal([&](QWidget* front) {
            auto* dialog = qobject_cast<EnterMovesDialog*>(front);
            if (!dialog) return false;
            if (!test::WaitForActive(dialog)) ADD_FAILURE() << "the dialog never held the keys";
            ran = true;
            typing(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            }
            return true;
        });
        QTest::keyClick(&View(), Qt::Key_M, Qt::ControlModifier);
        return ran;
    }
};

TEST_F(MoveTextWindow, EnterMovesShowsTheProblemAsTypedAndPlaysTheMovesOnOk) {
    ASSERT_TRUE(EnterMoves([](EnterMovesDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Enter moves");
        EXPECT_EQ(QApplication::focusWidget(), dialog.MovesLine());
        EXPECT_FALSE(dialog.OkButton()->isEnabled()); // nothing typed yet
        EXPECT_EQ(dialog.ProblemLabel()->text(), "");
        QTest::keyClicks(dialog.MovesLine(), "R U X");
        EXPECT_EQ(dialog.ProblemLabel()->text(), "unknown token 'X' at column 5");
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        QTest::keyClick(dialog.MovesLine(), Qt::Key_Return); // no OK while it does not read
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(dialog.MovesLine(), Qt::Key_Backspace);
        QTest::keyClicks(dialog.MovesLine(), "R' U'");
        EXPECT_EQ(dialog.ProblemLabel()->text(), "");
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        QTest::keyClick(dialog.MovesLine(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    }));
    ASSERT_TRUE(WaitForThePlaybacksEnd());
    EXPECT_EQ(Colours(Facelets), SolvedThenMoves("R U R' U'"));
    EXPECT_EQ(MoveHistory.HistoryLength, 4);
    EXPECT_TRUE(WaitForTheKeysOnTheView());

    // Ctrl+V in the line pastes there, not as the main window's Paste; Cancel plays nothing.
    QGuiApplication::clipboard()->setText("F R");
    ASSERT_TRUE(EnterMoves([](EnterMovesDialog& dialog) {
        QTest::keyClick(dialog.MovesLine(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dialog.MovesLine()->text(), "F R");
        EXPECT_FALSE(PlaybackQueue.PlaybackActive);
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        QTest::keyClick(dialog.MovesLine(), Qt::Key_Escape);
    }));
    EXPECT_FALSE(PlaybackQueue.PlaybackActive);
    EXPECT_EQ(MoveHistory.HistoryLength, 4);
}

TEST_F(MoveTextWindow, CopiedMovesOrPositionPastedOnAFreshCubeGiveTheSameColours) {
    owned::Settings.AnimationStep = 45; // two ticks a turn: the same path, sooner
    const char* moves = "R U R' U' F2 M E'";
    ASSERT_TRUE(EnterMoves([moves](EnterMovesDialog& dialog) {
        QTest::keyClicks(dialog.MovesLine(), moves);
        dialog.OkButton()->click();
    }));
    ASSERT_TRUE(WaitForThePlaybacksEnd());
    const ColourSnapshot turned = Colours(Facelets);
    ASSERT_EQ(turned, SolvedThenMoves(moves));
    ASSERT_TRUE(WaitForTheKeysOnTheView());

    // Edit > Copy moves, Cube > Reset, Edit > Paste, each by its keys.
    QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), moves);
    window_->MenuAction(CommandReset)->trigger();
    ASSERT_TRUE(IsSolved());
    QTest::keyClick(&View(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(WaitForThePlaybacksEnd());
    EXPECT_EQ(Colours(Facelets), turned);
    EXPECT_EQ(MoveHistory.HistoryLength, 8);

    // Edit > Copy position: pasted, the position is set at once and the history starts anew.
    // A facelet string names the stickers after the centres, which M and E' moved: the cube
    // comes back as the same position with its centres where the solved cube has them.
    QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string position = QGuiApplication::clipboard()->text().toStdString();
    ASSERT_EQ(FormatFaceletString(Facelets), position);
    window_->MenuAction(CommandReset)->trigger();
    ASSERT_TRUE(IsSolved());
    QTest::keyClick(&View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(FormatFaceletString(Facelets), position);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    ASSERT_TRUE(WaitForThePlaybacksEnd());
    EXPECT_EQ(Colours(Facelets), Colours(FaceletsOf(position)));
    EXPECT_TRUE(WaitForTheScreen()); // and the screen shows it

    // Without a slice turn the centres stay, and so do the colours.
    window_->MenuAction(CommandReset)->trigger();
    QTest::keyClick(&View(), Qt::Key_R);
    ASSERT_TRUE(WaitForRest());
    const ColourSnapshot afterR = Colours(Facelets);
    QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    window_->MenuAction(CommandReset)->trigger();
    QTest::keyClick(&View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Colours(Facelets), afterR);
}

TEST_F(MoveTextWindow, AMenuLetterPicksItsItemAndTurnsNothing) {
    // R in the open Cube menu is Reset, not the R turn.
    ApplyMove(3);
    RecordMoveCode(3);
    QTest::keyClick(&View(), Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(test::WaitFor([] { return QApplication::activePopupWidget(); }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
    EXPECT_TRUE(IsSolved());
    EXPECT_EQ(Animation.TurnCode, NoMove);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_TRUE(WaitForTheKeysOnTheView());
    // Then the keys turn the cube again.
    QTest::keyClick(&View(), Qt::Key_R);
    EXPECT_EQ(Animation.TurnCode, 12);
}

} // namespace
} // namespace tesseron
