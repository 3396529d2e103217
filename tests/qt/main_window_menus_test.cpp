// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window as it opens on the offscreen platform: its title, icon and focus, the menu
// bar and the toolbar against their tables, what their commands do, and the desktop shortcuts.

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "model/cube.h"
#include "model/history.h"
#include "render/painter.h"
#include "ui/commands.h"
#include "ui/construct.h"

namespace tesseron {
namespace {

using test::MainWindowTest;

// --- The window as it opens ---

TEST_F(MainWindowTest, OpensTitledWithItsIconAndTheViewFocusedAt480x536) {
    EXPECT_EQ(window_->windowTitle(), "Tesseron");
    // The icon comes once the first frame is painted, for the window and its dialogs alike.
    ASSERT_TRUE(test::WaitFor([] { return !QApplication::windowIcon().isNull(); }));
    const QList<QSize> sizes = window_->windowIcon().availableSizes();
    for (int s : {16, 32, 48, 64}) EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;

    EXPECT_EQ(window_->centralWidget(), &View());
    EXPECT_EQ(View().size(), QSize(480, 536));
    EXPECT_EQ(QApplication::focusWidget(), &View());
    // The core fitted and painted the cube for exactly that client area.
    EXPECT_EQ(Painter.PaintedWidth, 480);
    EXPECT_EQ(Painter.PaintedHeight, 536);
}

// The keys a menu shows at the right of an item: the text after a tab, or else the action's
// first shortcut.
QString ShownKeys(const QAction& a) {
    const qsizetype tab = a.text().indexOf(u'\t');
    return tab >= 0 ? a.text().mid(tab + 1) : a.shortcut().toString(QKeySequence::NativeText);
}

// One line per menu entry: "Pop-up>Item=command", the item's text with the '&' before its
// keyboard letter, "[x]" for a checkable item, the keys shown in parentheses, "-" for a
// separator, "Sub/" for a sub-menu followed by its items.
void Describe(const QMenu& menu, const QString& path, std::vector<std::string>& out) {
    for (QAction* a : menu.actions()) {
        const QString text = a->text().section(u'\t', 0, 0);
        if (a->isSeparator()) {
            out.push_back((path + ">-").toStdString());
        } else if (a->menu()) {
            out.push_back((path + ">" + text + "/").toStdString());
            Describe(*a->menu(), path + ">" + text, out);
        } else {
            const QString keys = ShownKeys(*a);
            out.push_back((path + ">" + text + "=" + QString::number(a->data().toInt()) +
                           (a->isCheckable() ? " [x]" : "") +
                           (keys.isEmpty() ? QString() : " (" + keys + ")"))
                              .toStdString());
        }
    }
}

TEST_F(MainWindowTest, MenuBarHoldsTheMainMenuInResourceOrderThenUndoAndRedo) {
    std::vector<std::string> got;
    for (QAction* popup : window_->menuBar()->actions()) {
        ASSERT_NE(popup->menu(), nullptr);
        got.push_back((popup->text() + "/").toStdString());
        Describe(*popup->menu(), popup->text(), got);
    }
    const std::vector<std::string> expected = {
        "&File/",
        "&File>&About Tesseron=6001",
        "&File>&Help=6007 (F1)",
        "&File>-",
        "&File>&Save replay=6008 (Ctrl+S)",
        "&File>&Load replay=6009 (Ctrl+O)",
        "&File>-",
        "&File>E&xit=6002 (Ctrl+Q)",
        "&Edit/",
        "&Edit>&Copy moves=6110 (Ctrl+C)",
        "&Edit>Co&py position=6111 (Ctrl+Shift+C)",
        "&Edit>P&aste=6112 (Ctrl+V)",
        "&Cube/",
        "&Cube>&Solution/",
        "&Cube>&Solution>&Find (brute-force)=6105",
        "&Cube>&Solution>&Solve any position=6107",
        "&Cube>&Solution>&Hint=6108",
        "&Cube>&Solution>&Reverse=6106",
        "&Cube>&Solution>&Clear=6010",
        "&Cube>&Construct=6104 [x]",
        "&Cube>-",
        "&Cube>&Reset=6003",
        "&Cube>Ra&ndom=6004",
        "&Cube>Random &position=6114",
        "&Cube>&Macro/",
        "&Cube>&Enter moves…=6109 (Ctrl+M)",
        "&Cube>-",
        "&Cube>&Undo=6005 (Ctrl+Z)",
        "&Cube>Re&do=6006 (Ctrl+Shift+Z, Ctrl+Y)",
        "&View/",
        "&View>&Move list=6113 [x]",
        "&Options/",
        "&Options>&Rotate=6101",
        "&Options>&Colors=6103",
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(window_->MacroMenu()->title(), "&Macro");
}

TEST_F(MainWindowTest, ToolbarHasFiveImageButtonsThatNeverTakeTheFocus) {
    QToolBar* bar = window_->ToolBar();
    ASSERT_NE(bar, nullptr);
    struct Expected {
        int command;
        const char* toolTip;
    };
    const Expected expected[] = {
        {6005, "Undo"},       {6006, "Redo"}, {6100, "Face markers"},
        {6102, "Reset view"}, {6007, "Help"},
    };
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QAction* a = actions[i];
        EXPECT_EQ(a->data().toInt(), expected[i].command) << i;
        EXPECT_EQ(a->toolTip(), expected[i].toolTip) << i;
        // Drawn for 1x and 2x: distinct 16 and 32 pixel images.
        const QList<QSize> sizes = a->icon().availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32))) << i;
        EXPECT_EQ(bar->widgetForAction(a)->focusPolicy(), Qt::NoFocus) << i;
    }
    // The toolbar sits under the menu bar, above the view.
    EXPECT_GE(bar->geometry().top(), window_->menuBar()->geometry().bottom());
    EXPECT_LE(bar->geometry().bottom(), View().geometry().top());
}

// --- Commands ---

TEST_F(MainWindowTest, ConstructCheckMarkShowsTheCoreState) {
    QAction* construct = window_->MenuAction(CommandConstruct);
    ASSERT_NE(construct, nullptr);
    construct->trigger();
    EXPECT_EQ(construct->isChecked(), Construct.ConstructMode != 0);
    construct->trigger();
    EXPECT_EQ(construct->isChecked(), Construct.ConstructMode != 0);
}

TEST_F(MainWindowTest, ResetFromTheMenuSolvesTheCube) {
    QTest::keyClick(&View(), Qt::Key_3);
    ASSERT_TRUE(WaitForRest());
    ASSERT_FALSE(IsSolved());
    window_->MenuAction(CommandReset)->trigger();
    EXPECT_TRUE(IsSolved());
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
}

TEST_F(MainWindowTest, ExitAndCommandOneCloseTheWindowAfterTheCommandReturns) {
    window_->MenuAction(CommandExit)->trigger();
    // Queued: the window is still there right after the command.
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(test::WaitFor([&] { return !window_->isVisible(); }));

    window_->show();
    ASSERT_TRUE(test::WaitForExposed(window_.get()));
    OnCommand(CommandOk);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(test::WaitFor([&] { return !window_->isVisible(); }));
}

// --- Desktop shortcuts ---

TEST_F(MainWindowTest, ShortcutsAreCtrlChordsOrF1OnTheirCommands) {
    const struct {
        QKeySequence keys;
        int command;
    } expected[] = {
        {QKeySequence("Ctrl+Z"), 6005}, {QKeySequence("Ctrl+Shift+Z"), 6006},
        {QKeySequence("Ctrl+Y"), 6006}, {QKeySequence("Ctrl+O"), 6009},
        {QKeySequence("Ctrl+S"), 6008}, {QKeySequence("Ctrl+Q"), 6002},
        {QKeySequence("F1"), 6007},     {QKeySequence("Ctrl+M"), 6109},
        {QKeySequence("Ctrl+C"), 6110}, {QKeySequence("Ctrl+Shift+C"), 6111},
        {QKeySequence("Ctrl+V"), 6112},
    };
    const QList<QAction*> all = window_->findChildren<QAction*>();
    for (const auto& e : expected) {
        int owners = 0;
        for (QAction* a : all)
            if (a->shortcuts().contains(e.keys)) {
                ++owners;
                EXPECT_EQ(a->data().toInt(), e.command) << e.keys.toString().toStdString();
            }
        EXPECT_EQ(owners, 1) << e.keys.toString().toStdString();
    }
    // Nothing else: the digits, letters, arrows and Enter must reach the view.
    for (QAction* a : all)
        for (const QKeySequence& k : a->shortcuts()) {
            const QKeyCombination c = k[0];
            EXPECT_TRUE(c.key() == Qt::Key_F1 || (c.keyboardModifiers() & Qt::ControlModifier))
                << k.toString().toStdString();
        }
}

TEST_F(MainWindowTest, UndoAndRedoShortcutsTurnTheCubeBackAndForth) {
    QTest::keyClick(&View(), Qt::Key_3);
    ASSERT_TRUE(WaitForRest());
    const ColourSnapshot turned = Colours(Facelets);

    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(WaitForRest());
    EXPECT_TRUE(IsSolved());
    EXPECT_EQ(MoveHistory.HistoryPosition, 0);

    QTest::keyClick(&View(), Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(WaitForRest());
    EXPECT_EQ(Colours(Facelets), turned);

    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(WaitForRest());
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitForRest());
    EXPECT_EQ(Colours(Facelets), turned);
    EXPECT_EQ(MoveHistory.HistoryPosition, 1);
}

} // namespace
} // namespace tesseron
