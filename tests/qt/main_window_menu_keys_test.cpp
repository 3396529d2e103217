// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard access to the real main window's menus on the offscreen platform: Alt and the
// underlined letters, F10 and the arrow keys, and every way of closing a menu or clicking the
// toolbar giving the keys back to the view.

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "base/settings.h"
#include "main_window_fixture.h"
#include "model/cube.h"
#include "model/history.h"
#include "render/painter.h"
#include "support/owned_state.h"
#include "ui/commands.h"

namespace tesseron {
namespace {

using test::MainWindowTest;

// --- The keys back with the view ---

TEST_F(MainWindowTest, ToolbarClickRunsTheCommandAndLeavesTheKeysWithTheView) {
    QToolBar* bar = window_->ToolBar();
    QWidget* markers = bar->widgetForAction(bar->actions()[2]);
    QTest::mouseClick(markers, Qt::LeftButton);
    EXPECT_EQ(Painter.FaceMarkers, true);
    EXPECT_EQ(QApplication::focusWidget(), &View());

    QTest::keyClick(&View(), Qt::Key_3);
    EXPECT_NE(Animation.TurnCode, -1);
}

TEST_F(MainWindowTest, MenuClosedWithEscapeGivesTheKeysBackToTheView) {
    QMenuBar* bar = window_->menuBar();
    bar->setActiveAction(bar->actions()[0]); // File opens, as by a click
    QMenu* file = bar->actions()[0]->menu();
    ASSERT_TRUE(test::WaitForExposed(file));
    QTest::keyClick(file, Qt::Key_Escape);
    EXPECT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() == &View(); }));

    QTest::keyClick(&View(), Qt::Key_3);
    EXPECT_NE(Animation.TurnCode, -1);
}

// --- Keyboard access to the menus ---

// The keyboard letter of a menu entry as Qt reads it from the text: the one after its '&'.
Qt::Key LetterOf(const QAction& a) { return QKeySequence::mnemonic(a.text())[0].key(); }

// Every item on the menu bar, with the letters that reach it: the caption's, then those of the
// sub-menus on the way and of the item itself.
struct MenuPath {
    QString name;
    std::vector<Qt::Key> letters;
    const QAction* item;
};

void CollectPaths(const QMenu& menu, const QString& name, const std::vector<Qt::Key>& letters,
                  std::vector<MenuPath>& out) {
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator()) continue;
        std::vector<Qt::Key> next = letters;
        next.push_back(LetterOf(*a));
        if (a->menu())
            CollectPaths(*a->menu(), name + ">" + a->text(), next, out);
        else
            out.push_back({name + ">" + a->text(), next, a});
    }
}

TEST_F(MainWindowTest, AltAndTheUnderlinedLettersReachEveryMenuItem) {
    std::vector<MenuPath> paths;
    for (const QAction* popup : window_->menuBar()->actions())
        CollectPaths(*popup->menu(), popup->text(), {LetterOf(*popup)}, paths);
    ASSERT_FALSE(paths.empty());

    // The actions only record here: their commands are tested on their own, and some of them
    // open dialogs that would wait for a click.
    std::vector<const QAction*> triggered;
    for (QAction* a : window_->findChildren<QAction*>()) {
        QObject::disconnect(a, &QAction::triggered, window_.get(), nullptr);
        QObject::connect(a, &QAction::triggered, [&triggered, a] { triggered.push_back(a); });
    }
    // A turn made: every item but Redo may run, and the menus show it as they open.
    ApplyMove(3);
    RecordMoveCode(3);
    const QAction* redo = window_->MenuAction(CommandRedo);
    for (const MenuPath& path : paths) {
        SCOPED_TRACE(path.name.toStdString());
        triggered.clear();
        // Redo only once the turn is undone (which greys Reverse and Undo).
        if (path.item == redo) StepBackInHistory();
        // Alt and the caption's letter on the view; each further letter in the open pop-up.
        // A letter that two entries of a pop-up share only moves between them.
        QTest::keyClick(&View(), path.letters[0], Qt::AltModifier);
        for (std::size_t k = 1; k < path.letters.size(); ++k) {
            ASSERT_TRUE(test::WaitFor([] { return QApplication::activePopupWidget(); }));
            QTest::keyClick(QApplication::activePopupWidget(), path.letters[k]);
        }
        EXPECT_EQ(triggered, std::vector<const QAction*>{path.item});
        EXPECT_TRUE(WaitForTheKeysOnTheView());
        if (path.item == redo) StepForwardInHistory();
    }

    // A greyed item's letter picks nothing: Redo, with nothing undone.
    ASSERT_FALSE(CommandAllowed(CommandRedo));
    triggered.clear();
    QTest::keyClick(&View(), Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(test::WaitFor([] { return QApplication::activePopupWidget(); }));
    QTest::keyClick(QApplication::activePopupWidget(), LetterOf(*redo));
    EXPECT_TRUE(triggered.empty());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_TRUE(WaitForTheKeysOnTheView());
}

TEST_F(MainWindowTest, F10OpensTheFileMenuAndTheKeysWalkTheMenus) {
    // Two turns, one undone: Undo and Redo may both run.
    QTest::keyClick(&View(), Qt::Key_3);
    ASSERT_TRUE(WaitForRest());
    QTest::keyClick(&View(), Qt::Key_1);
    ASSERT_TRUE(WaitForRest());
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(WaitForRest());
    QMenuBar* bar = window_->menuBar();
    QMenu* file = bar->actions()[0]->menu();
    QMenu* edit = bar->actions()[1]->menu();
    QMenu* cube = bar->actions()[2]->menu();

    QTest::keyClick(&View(), Qt::Key_F10);
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::activePopupWidget() == file; }));
    EXPECT_EQ(file->activeAction(), window_->MenuAction(CommandAbout));
    QTest::keyClick(file, Qt::Key_Down);
    EXPECT_EQ(file->activeAction(), window_->MenuAction(CommandHelp));
    QTest::keyClick(file, Qt::Key_Right);
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::activePopupWidget() == edit; }));
    QTest::keyClick(edit, Qt::Key_Right);
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::activePopupWidget() == cube; }));
    // Up from the first item wraps round to the last, Redo, and on to Undo.
    QTest::keyClick(cube, Qt::Key_Up);
    QTest::keyClick(cube, Qt::Key_Up);
    EXPECT_EQ(cube->activeAction(), window_->MenuAction(CommandUndo));
    QTest::keyClick(cube, Qt::Key_Return);
    ASSERT_TRUE(WaitForRest());
    EXPECT_TRUE(IsSolved());
    EXPECT_TRUE(WaitForTheKeysOnTheView());
}

TEST_F(MainWindowTest, EveryWayOfClosingAMenuGivesTheKeysBackToTheView) {
    owned::Settings.AnimationStep =
        90; // the turn that shows where the keys went ends on the next tick
    QMenuBar* bar = window_->menuBar();
    QAction* cubeCaption = bar->actions()[2];
    QMenu* cube = cubeCaption->menu();
    // Reset: an item that runs whatever the history holds.
    QAction* reset = window_->MenuAction(CommandReset);
    // Clicks as the platform delivers them, through the window: an open pop-up sees them first.
    const auto clickInWindow = [&](QWidget& on, QPoint at) {
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, on.mapTo(window_.get(), at));
    };
    const auto clickCaption = [&] {
        clickInWindow(*bar, bar->actionGeometry(cubeCaption).center());
    };
    const auto altC = [&] { QTest::keyClick(&View(), Qt::Key_C, Qt::AltModifier); };
    const auto press = [](Qt::Key key) {
        QWidget* at = QApplication::activePopupWidget();
        QTest::keyClick(at ? at : QApplication::focusWidget(), key);
    };
    const struct {
        const char* what;
        std::function<void()> open, close;
    } cases[] = {
        {"Alt+C, then Escape twice", altC,
         [&] {
             press(Qt::Key_Escape);
             press(Qt::Key_Escape);
         }},
        {"Alt+C, then an item's letter", altC, [&] { press(Qt::Key_R); }},
        {"Alt+C, then Enter on an item", altC,
         [&] {
             cube->setActiveAction(reset);
             press(Qt::Key_Return);
         }},
        {"Alt+C into the Solution sub-menu, then Escape thrice", altC,
         [&] {
             press(Qt::Key_S);
             press(Qt::Key_Escape);
             press(Qt::Key_Escape);
             press(Qt::Key_Escape);
         }},
        {"Alt+C, then Left to File and Escape", altC,
         [&] {
             press(Qt::Key_Left);
             press(Qt::Key_Escape);
         }},
        {"F10, then Escape", [&] { QTest::keyClick(&View(), Qt::Key_F10); },
         [&] { press(Qt::Key_Escape); }},
        {"Alt+C, then a click on the view", altC,
         [&] {
             clickInWindow(View(), {20, 20});
         }},
        {"a click on the caption, then on an item", clickCaption,
         [&] {
             QTest::mouseClick(cube, Qt::LeftButton, {}, cube->actionGeometry(reset).center());
         }},
        {"a click on the caption, then on the caption", clickCaption, clickCaption},
        {"a click on the caption, then Escape", clickCaption, [&] { press(Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(test::WaitFor([] { return QApplication::activePopupWidget(); }));
        c.close();
        EXPECT_TRUE(WaitForTheKeysOnTheView());
        QTest::keyClick(&View(), Qt::Key_3);
        EXPECT_NE(Animation.TurnCode, -1);
        ASSERT_TRUE(WaitForRest());
        ResetToSolved();
        RefreshView();
    }
}

} // namespace
} // namespace tesseron
