// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: menu bar from the core's menu table, the toolbar, the cube view as its
// client area and the 60 ms tick. Every menu and toolbar action sends its command number to
// the input router.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/platform.h"
#include "ui/menu_resources.h"

class QMenu;
class QToolBar;

namespace tesseron {

class CubeView;
class MoveListPanel;
class QtPlatform;

class MainWindow final : public QMainWindow {
  public:
    MainWindow();
    ~MainWindow() override;

    CubeView& View() const { return *view_; }
    // The move list's panel, made when first shown (or asked for here).
    MoveListPanel& MoveList();
    QToolBar* ToolBar() const { return toolBar_; }
    // The core's platform services on this window.
    Platform& Services() const;

    // The menu action of a command number, or nullptr.
    QAction* MenuAction(int command) const;
    // The "Macro" sub-menu, which the macros fill at start-up.
    QMenu* MacroMenu() const { return macroMenu_; }
    // F10: the first pop-up of the menu bar opens, for the keys to walk the menus.
    void OpenMenuBar();

    // Sizes the window so that the cube view's client area has this size.
    void FitClientArea(int width, int height);
    // Sizes the window so that it opens on its screen: the start size, or the largest client
    // area of that shape that leaves the frame, menu bar and toolbar room on screen.
    void FitToScreen();
    // The five buttons under the menu bar; the view keeps its size.
    void AddToolBar();
    void StartTicking();

    // Another start of the program asked for this window.
    void BringToFront();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // One local replay or macro file may be dropped on the window; it stands for its command.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // What the platform's frame adds to the window's size (nothing where it is not known yet).
    QSize FrameSize() const;
    void AddMenuEntries(QMenu& menu, std::span<const MenuEntry> entries);
    void RunCommand(int command);
    // Check marks show the core's state, never Qt's own toggling; so does the move list's panel.
    void ShowCheckMarks();
    // Menu items and toolbar buttons are enabled exactly when the core's guard lets their
    // command run: shown again after each command and tick, when a menu opens, and once the
    // view has handled a key or click.
    void FollowGuards();
    void ShowEnabledCommands();
    void ShowEnabledCommandsSoon();

    CubeView* view_ = nullptr;
    MoveListPanel* moveList_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMenu* macroMenu_ = nullptr;
    // Guarded: start-up removes the items of macros that are not there.
    std::map<int, QPointer<QAction>> menuActions_;
    std::vector<std::pair<int, QAction*>> toolActions_;
    bool enabledCommandsQueued_ = false;
    std::unique_ptr<QtPlatform> platform_;
    QTimer tick_;
    // The window frame FitToScreen allowed for, and whether the frame on screen was compared
    // with it yet.
    QSize fittedFrame_;
    bool frameChecked_ = false;
    // Whether the program icon was asked for: after the view's first paint.
    bool iconShown_ = false;
};

// The client size a window opens with: start, or if that does not fit in room the largest size
// of the same shape that does, but never below minimum.
QSize OpeningClientSize(QSize start, QSize room, QSize minimum);

// Everything from creating the main window to the point where it can be shown: the window with
// its menus, the platform services on it, the core's view start-up at the start size, the
// toolbar, and the opening size fitted to the screen. nullptr when the window cannot be created.
std::unique_ptr<MainWindow> CreateMainWindow();

} // namespace tesseron
