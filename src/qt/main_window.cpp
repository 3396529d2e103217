// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: desktop shortcuts and toolbar buttons; the window and its menus; enabled and
// greyed; size; toolbar; start-up.

#include "qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QUrl>
#include <QWindow>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "app/input_router.h"
#include "app/session_file.h"
#include "app/startup.h"
#include "base/settings.h"
#include "qt/cube_view.h"
#include "qt/icons.h"
#include "qt/move_list_panel.h"
#include "qt/qt_platform.h"
#include "ui/commands.h"
#include "ui/construct.h"
#include "ui/dropped_files.h"
#include "ui/solution.h"

namespace tesseron {

namespace {

// --- Desktop shortcuts and toolbar buttons ---

// Only Ctrl chords and F1: digits, keypad digits, slice letters, arrows and Enter belong to the
// cube view.
std::vector<QKeySequence> ShortcutsOf(int command) {
    switch (command) {
    case CommandEnterMoves: return {QKeySequence(Qt::CTRL | Qt::Key_M)};
    case CommandCopyMoves: return {QKeySequence(Qt::CTRL | Qt::Key_C)};
    case CommandCopyPosition: return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)};
    case CommandPaste: return {QKeySequence(Qt::CTRL | Qt::Key_V)};
    case CommandUndo: return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case CommandRedo:
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
    case CommandLoadReplay: return {QKeySequence(Qt::CTRL | Qt::Key_O)};
    case CommandSaveReplay: return {QKeySequence(Qt::CTRL | Qt::Key_S)};
    case CommandExit: return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    case CommandHelp: return {QKeySequence(Qt::Key_F1)};
    default: return {};
    }
}

struct ToolbarButton {
    ToolbarImage Image;
    int Command;
    const char* ToolTip;
};

constexpr std::array<ToolbarButton, 5> ToolbarButtons = {{
    {ToolbarImage::Undo, CommandUndo, "Undo"},
    {ToolbarImage::Redo, CommandRedo, "Redo"},
    {ToolbarImage::FaceMarkers, CommandFaceMarkers, "Face markers"},
    {ToolbarImage::ResetView, CommandResetView, "Reset view"},
    {ToolbarImage::Help, CommandHelp, "Help"},
}};

QString TextOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text as Qt shows it with its keyboard letter underlined: '&' before the letter's first
// place, and any '&' of the text itself doubled so that it shows as one.
QString WithMnemonic(std::string_view text, char mnemonic) {
    QString shown;
    bool marked = false;
    for (const QChar c : TextOf(text)) {
        if (c == u'&') shown += u'&';
        if (!marked && mnemonic != 0 && c == QChar::fromLatin1(mnemonic)) {
            shown += u'&';
            marked = true;
        }
        shown += c;
    }
    return shown;
}

} // namespace

// --- The window and its menus ---

MainWindow::MainWindow() {
    setWindowTitle("Tesseron");
    // No pop-up for hiding the toolbar.
    setContextMenuPolicy(Qt::PreventContextMenu);

    for (const MenuPopup& popup : MainMenuPopups()) {
        QMenu* menu = menuBar()->addMenu(WithMnemonic(popup.Caption, popup.Mnemonic));
        AddMenuEntries(*menu, popup.Items);
        // After a command the check marks follow the core at once; whatever else may change its
        // state, they show it again whenever a menu opens.
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::ShowCheckMarks);
    }

    view_ = new CubeView(this);
    setCentralWidget(view_);
    view_->setFocus();
    // The move list's panel only when it is first shown.
    ShowCheckMarks();
    platform_ = std::make_unique<QtPlatform>(*this, *view_);
    // A menu closed with Escape leaves the menu bar in keyboard mode, holding the focus; the
    // digit and arrow keys would then walk the menus instead of turning the cube.
    menuBar()->installEventFilter(this);
    // The program icon once the first frame is painted (eventFilter).
    view_->installEventFilter(this);
    // A replay or macro dropped anywhere on the window, the view included.
    setAcceptDrops(true);
    // The desktop's key for the menu bar; Alt and a caption's letter open one pop-up directly.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, &MainWindow::OpenMenuBar);

    // Precise: a coarse timer may fire 5% early or late, which makes the turns visibly uneven.
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(CubeView::TickInterval);
    connect(&tick_, &QTimer::timeout, this, [this] {
        view_->NoteTick();
        OnTimerTick();
    });
    FollowGuards();

    // The solvers' mail is handled here, on the user-interface thread; the notifier only queues
    // that, and is removed before the window goes.
    SetSolverNotifier([this] {
        QMetaObject::invokeMethod(
            this, [] { DrainSolverMail(); }, Qt::QueuedConnection);
    });
}

MainWindow::~MainWindow() {
    tick_.stop();
    // No solver thread outlives the window it might tell.
    StopSolverWork();
    SetSolverNotifier(nullptr);
    if (&ThePlatform() == platform_.get()) SetPlatform(nullptr);
}

Platform& MainWindow::Services() const { return *platform_; }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::Paint && !iconShown_) {
        // Drawn and handed to the window system only after the first frame, which it is no
        // part of (the title bar and the task bar take it when it comes, on X11 and Wayland
        // alike): queued, it follows the paint and its flush to the screen. The application's,
        // so that the dialogs have it too.
        iconShown_ = true;
        QMetaObject::invokeMethod(
            this, [] { QApplication::setWindowIcon(ProgramIcon()); }, Qt::QueuedConnection);
    }
    if (watched == menuBar() && event->type() == QEvent::FocusIn) {
        // Checked once the menu bar has settled: a pop-up that is still open keeps the focus.
        QTimer::singleShot(0, this, [this] {
            if (menuBar()->hasFocus() && !QApplication::activePopupWidget()) view_->setFocus();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::AddMenuEntries(QMenu& menu, std::span<const MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        switch (entry.Kind) {
        case MenuEntryKind::Separator: menu.addSeparator(); break;
        case MenuEntryKind::SubMenu: {
            QMenu* sub = menu.addMenu(WithMnemonic(entry.Text, entry.Mnemonic));
            if (entry.Text == "Macro") macroMenu_ = sub;
            AddMenuEntries(*sub, entry.Items);
            break;
        }
        case MenuEntryKind::Command: {
            const int command = entry.Command;
            const std::vector<QKeySequence> keys = ShortcutsOf(command);
            QString text = WithMnemonic(entry.Text, entry.Mnemonic);
            // A menu shows only an action's first key; the text after a tab takes its place.
            if (keys.size() > 1) {
                QStringList shown;
                for (const QKeySequence& k : keys) shown += k.toString(QKeySequence::NativeText);
                text += u'\t' + shown.join(", ");
            }
            QAction* action = menu.addAction(text);
            action->setData(command);
            action->setCheckable(entry.Checkable);
            action->setShortcuts(QList<QKeySequence>(keys.begin(), keys.end()));
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
            menuActions_[command] = action;
            break;
        }
        }
    }
}

void MainWindow::OpenMenuBar() {
    const QList<QAction*> popups = menuBar()->actions();
    if (popups.isEmpty() || !popups.first()->menu()) return;
    // Opened with its first item picked, as Alt and a letter open it: Enter runs that item.
    menuBar()->setActiveAction(popups.first());
    QMenu* menu = popups.first()->menu();
    if (!menu->actions().isEmpty()) menu->setActiveAction(menu->actions().first());
}

QAction* MainWindow::MenuAction(int command) const {
    const auto it = menuActions_.find(command);
    return it == menuActions_.end() ? nullptr : it->second.data();
}

void MainWindow::RunCommand(int command) {
    OnCommand(command);
    ShowCheckMarks();
    ShowEnabledCommands();
}

void MainWindow::ShowCheckMarks() {
    if (QAction* construct = MenuAction(CommandConstruct))
        construct->setChecked(Construct.ConstructMode != 0);
    if (QAction* list = MenuAction(CommandMoveList)) list->setChecked(Settings.MoveListShown);
    // The cube view takes the room the panel leaves, and fits the cube to it.
    if (!moveList_ && !Settings.MoveListShown) return;
    MoveListPanel& panel = MoveList();
    if (panel.isHidden() == Settings.MoveListShown) panel.setVisible(Settings.MoveListShown);
    panel.Follow();
}

MoveListPanel& MainWindow::MoveList() {
    if (!moveList_) {
        // Made when first needed: a start with the panel hidden does without it, and without
        // the bold font of its width.
        moveList_ = new MoveListPanel(this);
        moveList_->hide();
        addDockWidget(Qt::RightDockWidgetArea, moveList_);
        moveList_->AfterClick([this] { ShowEnabledCommands(); });
    }
    return *moveList_;
}

// --- Enabled and greyed ---

namespace {

// Calls `after` once the watched widget has handled each key or mouse button event.
class InputWatcher final : public QObject {
  public:
    InputWatcher(QObject* parent, std::function<void()> after)
        : QObject(parent), after_(std::move(after)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: after_(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> after_;
};

// Compared first: this runs on every tick, and most ticks change nothing.
void ShowAllowed(QAction* action, int command) {
    if (!action) return;
    const bool allowed = CommandAllowed(command);
    if (action->isEnabled() != allowed) action->setEnabled(allowed);
}

} // namespace

void MainWindow::FollowGuards() {
    // The guards change without a command too: a turn, scramble or playback ends on the tick
    // (connected after the tick's own work, so this sees its outcome), a key or drag turns.
    connect(&tick_, &QTimer::timeout, this, &MainWindow::ShowEnabledCommands);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::ShowEnabledCommands);
    view_->installEventFilter(new InputWatcher(this, [this] { ShowEnabledCommandsSoon(); }));
}

void MainWindow::ShowEnabledCommands() {
    for (const auto& [command, action] : menuActions_) ShowAllowed(action.data(), command);
    for (const auto& [command, action] : toolActions_) ShowAllowed(action, command);
    // The history changes at the same moments as the guards.
    if (moveList_) moveList_->Follow();
}

// Queued: the filter sees the event before the view does.
void MainWindow::ShowEnabledCommandsSoon() {
    if (enabledCommandsQueued_) return;
    enabledCommandsQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            enabledCommandsQueued_ = false;
            ShowEnabledCommands();
        },
        Qt::QueuedConnection);
}

// --- Dropped files ---

namespace {

// The one local replay or macro file a drag carries, or nothing: other files, several files
// and anything that is not a file are not taken.
std::string DroppedPath(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const std::string path = urls.front().toLocalFile().toStdString();
    return DroppedFileKind(path) == DroppedKind::None ? std::string() : path;
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Taken by its name here; the guard is asked as the drag moves, for it changes meanwhile.
    if (DroppedPath(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    const std::string path = DroppedPath(event->mimeData());
    if (!path.empty() && DropAllowed(path))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::string path = DroppedPath(event->mimeData());
    if (path.empty() || !DropAllowed(path)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Once the drag has ended: a warning's modal loop would keep the dragging program waiting.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            OpenDroppedFile(path);
            ShowCheckMarks();
            ShowEnabledCommands();
        },
        Qt::QueuedConnection);
}

// --- Size ---

void MainWindow::FitClientArea(int width, int height) {
    // Lay the window out once at any size to learn what the menu bar and toolbar take, then
    // grow it by exactly that. A hidden window gets no resize event to lay it out, and a layout
    // that is already active does nothing: invalidated, it lays out the size it has now.
    ensurePolished();
    if (!testAttribute(Qt::WA_Resized)) resize(width, height);
    layout()->invalidate();
    layout()->activate();
    const QSize frame = size() - view_->size();
    resize(width + frame.width(), height + frame.height());
    layout()->invalidate();
    layout()->activate();
}

QSize OpeningClientSize(QSize start, QSize room, QSize minimum) {
    if (start.width() <= room.width() && start.height() <= room.height()) return start;
    // Scaled to the tighter direction, rounded down so that the other one fits too.
    QSize size;
    if (qint64(room.width()) * start.height() <= qint64(room.height()) * start.width())
        size = {room.width(), int(qint64(room.width()) * start.height() / start.width())};
    else
        size = {int(qint64(room.height()) * start.width() / start.height()), room.height()};
    return size.expandedTo(minimum);
}

QSize MainWindow::FrameSize() const {
    const QMargins m = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

void MainWindow::FitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    // The frame as the platform knows it now: on X11 and Wayland often nothing until the window
    // is on screen, so event() looks at it again then.
    fittedFrame_ = FrameSize();
    const QSize chrome = size() - view_->size();
    const QSize room = screen->availableGeometry().size() - fittedFrame_ - chrome;
    const QSize client = OpeningClientSize({CubeView::StartWidth, CubeView::StartHeight}, room,
                                           view_->minimumSize());
    FitClientArea(client.width(), client.height());
}

bool MainWindow::event(QEvent* event) {
    // The first move or resize on screen that shows a frame other than the one allowed for at
    // opening fits the window once more, before the user can have sized it. Queued: the layout
    // is not settled inside this event.
    const QEvent::Type type = event->type();
    if (!frameChecked_ && isVisible() && (type == QEvent::Move || type == QEvent::Resize)) {
        const QSize frame = FrameSize();
        if (!frame.isNull()) {
            frameChecked_ = true;
            if (frame != fittedFrame_)
                QMetaObject::invokeMethod(this, &MainWindow::FitToScreen, Qt::QueuedConnection);
        }
    }
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // However the window is closed, the next start comes back to this.
    SaveSession();
    QMainWindow::closeEvent(event);
}

// --- Toolbar ---

void MainWindow::AddToolBar() {
    const QSize client = view_->size();
    toolBar_ = addToolBar("Toolbar");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setFocusPolicy(Qt::NoFocus);
    for (const ToolbarButton& b : ToolbarButtons) {
        QAction* action = toolBar_->addAction(ToolbarIcon(b.Image), b.ToolTip);
        action->setToolTip(b.ToolTip);
        action->setData(b.Command);
        const std::vector<QKeySequence> keys = ShortcutsOf(b.Command);
        // Undo, Redo and Help have their keys on the menu items; one key, one action.
        if (!MenuAction(b.Command))
            action->setShortcuts(QList<QKeySequence>(keys.begin(), keys.end()));
        const int command = b.Command;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        // A click must leave the keyboard with the cube view.
        if (QWidget* button = toolBar_->widgetForAction(action))
            button->setFocusPolicy(Qt::NoFocus);
        toolActions_.emplace_back(command, action);
    }
    // From the first frame on, as the cube stands.
    ShowEnabledCommands();
    FitClientArea(client.width(), client.height());
}

void MainWindow::StartTicking() { tick_.start(); }

void MainWindow::BringToFront() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// --- Start-up ---

std::unique_ptr<MainWindow> CreateMainWindow() {
    if (!QGuiApplication::primaryScreen()) return nullptr;
    auto window = std::make_unique<MainWindow>();
    window->winId(); // the native window, now, so that a failure shows here
    if (!window->windowHandle()) return nullptr;

    SetPlatform(&window->Services());
    window->FitClientArea(CubeView::StartWidth, CubeView::StartHeight);
    StartView();
    window->View().SetStarted(true);
    window->AddToolBar();
    window->FitToScreen();
    window->View().setFocus();
    return window;
}

} // namespace tesseron
