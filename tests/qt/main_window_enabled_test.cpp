// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window on the offscreen platform: its menu items and toolbar buttons greyed
// exactly when the core refuses their commands, following the core's state as it changes by
// commands, by the keys and on the timer.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

#include "animation/turn.h"
#include "base/settings.h"
#include "main_window_fixture.h"
#include "model/cube.h"
#include "model/history.h"
#include "support/owned_state.h"
#include "ui/commands.h"
#include "ui/construct.h"

namespace tesseron {
namespace {

class EnabledCommands : public test::MainWindowTest {
  protected:
    void SetUp() override {
        Put("Macro/1.mac", "Two turns\n3\n12\n");
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        owned::Settings.AnimationStep = 90; // a turn a tick, unless a case wants one that lasts
    }

    QAction* ToolbarAction(int command) const {
        for (QAction* a : window_->ToolBar()->actions())
            if (a->data().toInt() == command) return a;
        return nullptr;
    }

    // "Undo=1 Redo=0 ...": whether each item is enabled, from the menu and, for Undo and Redo,
    // from the toolbar as well ("menu/toolbar" where the two differ).
    QString Shown() const {
        const struct {
            const char* name;
            int command;
        } items[] = {{"Undo", CommandUndo},       {"Redo", CommandRedo},
                     {"Random", CommandRandom},   {"Find", CommandFind},
                     {"Save", CommandSaveReplay}, {"Macro", CommandMacroFirst}};
        QString shown;
        for (const auto& item : items) {
            QAction* menu = window_->MenuAction(item.command);
            if (!menu) return QString("no menu item ") + item.name;
            shown += QString("%1=%2").arg(item.name).arg(menu->isEnabled());
            if (QAction* tool = ToolbarAction(item.command);
                tool && tool->isEnabled() != menu->isEnabled())
                shown += QString("/%1").arg(tool->isEnabled());
            shown += u' ';
        }
        return shown.trimmed();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&View(), key, modifiers);
    }
    void Menu(int command) { window_->MenuAction(command)->trigger(); }
    static bool WaitForThePlayback() {
        return test::WaitFor([] {
            return !PlaybackQueue.PlaybackActive && Animation.TurnCode == NoMove &&
                   Scramble.ScrambleRemaining == 0;
        });
    }
};

// Each step in turn, from the window as it opens; what the menu and toolbar show right after it.
TEST_F(EnabledCommands, MenuAndToolbarFollowTheGuardsThroughCommandsKeysAndTheTimer) {
    const struct {
        const char* what;
        std::function<void()> step;
        const char* shown;
    } steps[] = {
        {"at start", [] {}, "Undo=0 Redo=0 Random=1 Find=1 Save=1 Macro=1"},
        {"a key turn ended on the timer",
         [&] {
             Key(Qt::Key_3);
             ASSERT_TRUE(WaitForRest());
         },
         "Undo=1 Redo=0 Random=1 Find=1 Save=1 Macro=1"},
        {"a second one, then Ctrl+Z ended on the timer",
         [&] {
             Key(Qt::Key_1);
             ASSERT_TRUE(WaitForRest());
             Key(Qt::Key_Z, Qt::ControlModifier);
             ASSERT_TRUE(WaitForRest());
         },
         "Undo=1 Redo=1 Random=1 Find=1 Save=1 Macro=1"},
        {"a slow key turn running",
         [&] {
             owned::Settings.AnimationStep = 0.5; // 180 ticks
             Key(Qt::Key_3);
             ASSERT_TRUE(test::WaitFor([] { return Animation.TurnAngle > 0; })); // a tick on
         },
         "Undo=0 Redo=0 Random=1 Find=0 Save=1 Macro=1"},
        {"that turn ended on the timer",
         [&] {
             owned::Settings.AnimationStep = 90; // the next tick completes it
             ASSERT_TRUE(WaitForRest());
         },
         "Undo=1 Redo=0 Random=1 Find=1 Save=1 Macro=1"},
        {"in construct mode", [&] { Menu(CommandConstruct); },
         "Undo=0 Redo=0 Random=0 Find=0 Save=0 Macro=0"},
        {"construct mode left", [&] { Menu(CommandConstruct); },
         "Undo=0 Redo=0 Random=1 Find=1 Save=1 Macro=1"},
        {"a scramble running", [&] { Menu(CommandRandom); },
         "Undo=0 Redo=0 Random=0 Find=0 Save=0 Macro=0"},
        {"the scramble ended on the timer", [&] { ASSERT_TRUE(WaitForThePlayback()); },
         "Undo=1 Redo=0 Random=1 Find=1 Save=1 Macro=1"},
        {"a macro playing", [&] { Menu(CommandMacroFirst); },
         "Undo=1 Redo=0 Random=0 Find=0 Save=0 Macro=0"},
        {"the macro ended on the timer", [&] { ASSERT_TRUE(WaitForThePlayback()); },
         "Undo=1 Redo=0 Random=1 Find=1 Save=1 Macro=1"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_NO_FATAL_FAILURE(s.step());
        EXPECT_EQ(Shown().toStdString(), s.shown);
    }
}

// State that changed behind the window's back shows as soon as a menu opens, before any tick.
TEST_F(EnabledCommands, AMenuShowsTheGuardsAsItOpens) {
    QAction* undo = window_->MenuAction(CommandUndo);
    ASSERT_FALSE(undo->isEnabled());
    ApplyMove(3);
    RecordMoveCode(3);
    EXPECT_FALSE(undo->isEnabled()); // no event has run since
    QMenu* cube = window_->menuBar()->actions()[1]->menu();
    cube->popup(window_->mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(undo->isEnabled());
    cube->hide();
    EXPECT_TRUE(WaitForTheKeysOnTheView());
}

} // namespace
} // namespace tesseron
