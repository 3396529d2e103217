// SPDX-License-Identifier: GPL-3.0-or-later
// Find through the real main window on the offscreen platform: the modal "Finding solution"
// dialog, its message boxes, and Esc during a long search.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/input_router.h"
#include "main_window_fixture.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/random.h"
#include "qt/cube_view.h"
#include "qt/main_window.h"
#include "qt/solution_dialog.h"
#include "render/painter.h"
#include "solver/any_solve.h"
#include "support/owned_state.h"
#include "ui/commands.h"
#include "ui/solution.h"
#include "wait_for.h"

namespace tesseron {
namespace {

class FindWindow : public test::MainWindowTest {
  protected:
    FindWindow() : MainWindowTest(Ready::Exposed) {}

    static void Turn(int code) {
        ApplyMove(code);
        RecordMoveCode(code);
    }

    // Runs Find from the menu; returns the texts and captions of the message boxes it showed.
    std::vector<std::string> RunFindClosingMessages() {
        std::vector<std::string> shown;
        WhileModal([&shown](QWidget* front) {
            auto* box = qobject_cast<QMessageBox*>(front);
            if (!box) return false;
            shown.push_back(box->text().toStdString() + " / " + box->windowTitle().toStdString());
            box->accept();
            return true;
        });
        window_->MenuAction(CommandFind)->trigger(); // returns when the dialog has ended
        return shown;
    }
};

TEST_F(FindWindow, FoundSolvesTheCubeAndSaysSo) {
    Turn(11);
    Turn(2);
    EXPECT_EQ(RunFindClosingMessages(), std::vector<std::string>{"Solution is found! / Message:"});
    EXPECT_EQ(IsSolved(), true);
    EXPECT_EQ(MoveHistory.HistoryLength, 4);
    EXPECT_FALSE(SolutionDialogRunning());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The keys are the cube's again: Ctrl+Z steps back through the solution.
    EXPECT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == window_.get(); }));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&window_->View()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(MoveHistory.HistoryPosition, 3);
}

TEST_F(FindWindow, NotFoundKeepsTheColours) {
    SeedRandom(3);
    for (int i = 0; i < ScrambleTurns; ++i) Turn(NextScrambleMove());
    const ColourSnapshot colours = ColoursOf(Facelets);
    EXPECT_EQ(RunFindClosingMessages(),
              std::vector<std::string>{"Solution can not be found! / Message:"});
    EXPECT_EQ(ColoursOf(Facelets), colours);
}

TEST_F(FindWindow, AlreadySolvedClosesWithoutAMessage) {
    EXPECT_TRUE(RunFindClosingMessages().empty());
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
}

// A scrambled position with one sticker changed (so not nine of each colour) is searched through
// every sequence; Esc ends the dialog within a moment and changes nothing.
TEST_F(FindWindow, EscDuringALongSearchClosesTheDialogAndChangesNothing) {
    SeedRandom(5);
    for (int i = 0; i < ScrambleTurns; ++i) Turn(NextScrambleMove());
    owned::Facelets.Records[20].Colour = owned::Facelets.Records[20].Colour == 1 ? 2 : 1;
    const ColourSnapshot colours = ColoursOf(Facelets);
    const MoveHistoryState history = MoveHistory;
    bool sawProgress = false;
    WhileModal([&](QWidget* front) {
        auto* dialog = qobject_cast<SolutionDialog*>(front);
        if (!dialog) return false;
        EXPECT_EQ(dialog->windowTitle(), "Finding solution");
        // Once the search reports a length, the user gives up.
        if (!dialog->Status()->text().startsWith("Turns=")) return false;
        sawProgress = true;
        EXPECT_EQ(dialog->ProgressBar()->maximum(), 17);
        QTest::keyClick(dialog, Qt::Key_Escape);
        return true;
    });
    std::vector<std::string> messages;
    WhileModal([&](QWidget* front) {
        if (auto* box = qobject_cast<QMessageBox*>(front)) {
            messages.push_back(box->text().toStdString());
            box->accept();
        }
        return false;
    });
    window_->MenuAction(CommandFind)->trigger();
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ColoursOf(Facelets), colours);
    EXPECT_EQ(MoveHistory, history);
    EXPECT_FALSE(SolutionDialogRunning());
}

// The first Solve any position of a session, with no tables cached: the dialog says that they are
// prepared, its bar moves on its own and the cursor is busy; Esc ends it at once, the cursor is
// the normal one again, and nothing changed. The build is abandoned when the program ends.
TEST_F(FindWindow, EscWhileTheTablesArePreparedClosesTheDialogAndChangesNothing) {
    SetSolverTableCacheFile(programFolder_.Path("cache/") + NearOptimalTableFileName);
    SeedRandom(5);
    for (int i = 0; i < ScrambleTurns; ++i) Turn(NextScrambleMove());
    const ColourSnapshot colours = ColoursOf(Facelets);
    const MoveHistoryState history = MoveHistory;
    bool sawPreparing = false;
    WhileModal([&](QWidget* front) {
        auto* dialog = qobject_cast<SolutionDialog*>(front);
        if (!dialog || dialog->Status()->text() != QString::fromUtf8(PreparingTablesText))
            return false;
        sawPreparing = true;
        EXPECT_EQ(dialog->ProgressBar()->maximum(), 0); // a bar that moves by itself
        const QCursor* cursor = QApplication::overrideCursor();
        EXPECT_TRUE(cursor && cursor->shape() == Qt::BusyCursor);
        QTest::keyClick(dialog, Qt::Key_Escape);
        return true;
    });
    window_->MenuAction(CommandSolveAny)->trigger();
    EXPECT_TRUE(sawPreparing);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ColoursOf(Facelets), colours);
    EXPECT_EQ(MoveHistory, history);
    EXPECT_FALSE(SolutionDialogRunning());
}

} // namespace
} // namespace tesseron
