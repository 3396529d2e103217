// The real main window on the offscreen platform, built by the program's own start-up
// function: menus and toolbar against their tables, focus, the opening size, and input that
// goes all the way through the core to the colours and the pixels on screen.

#include "qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "animation/turn.h"
#include "app/startup.h"
#include "app/window_proc.h"
#include "base/settings.h"
#include "input/view_input.h"
#include "model/cube.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"
#include "qt/cube_view.h"
#include "qt/qimage_canvas.h"
#include "render/colours.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "support/owned_state.h"
#include "ui/commands.h"
#include "ui/construct.h"
#include "ui/menu_resources.h"
#include "wait_for.h"

namespace tesseron {
namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(programFolder_.isValid());
        // An empty program folder: no settings file, so the defaults hold (sliders hidden).
        InitialiseState(programFolder_.path().toStdString() + "/", 1);
        window_ = CreateMainWindow();
        ASSERT_NE(window_, nullptr);
        window_->show();
        window_->StartTicking();
        window_->activateWindow();
        ASSERT_TRUE(test::WaitForActive(window_.get()));
    }

    void TearDown() override {
        // The program's order: the core shuts down, then the window goes.
        ShutDown();
        window_.reset();
    }

    CubeView& View() { return window_->View(); }

    // Runs the event loop until the keys are back with the view: no pop-up open, the view
    // holding the window's focus. A desktop keeps the window active while its menus open and
    // close; the offscreen platform hands the window focus to each pop-up, at times only once it
    // has closed again, so the window is made active again as the desktop would have kept it.
    bool WaitForTheKeysOnTheView() {
        if (!test::WaitFor([&] {
                return !QApplication::activePopupWidget() && window_->focusWidget() == &View();
            }))
            return false;
        // First what the platform queued while the menus opened and closed.
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != window_.get()) window_->activateWindow();
        return test::WaitFor([&] {
            return QApplication::activeWindow() == window_.get() &&
                   QApplication::focusWidget() == &View();
        });
    }

    // Runs the event loop (and so the real 60 ms tick) until the cube is at rest.
    static bool WaitForRest() {
        return test::WaitFor(
            [] { return Animation.TurnCode == -1 && Scramble.ScrambleRemaining == 0; });
    }

    // Runs the event loop until the screen shows the whole frame the core paints now: the
    // last tick's or size change's paint has reached it, and nothing stale is left around it.
    bool WaitForTheScreen() {
        return test::WaitFor([&] {
            QImageCanvas canvas(View().devicePixelRatioF());
            OnPaint(canvas);
            return Screen().convertToFormat(QImage::Format_RGB32) ==
                   canvas.Frame().convertToFormat(QImage::Format_RGB32);
        });
    }

    // What the screen shows of the view: the window's backing store, not a fresh paint.
    QImage Screen() {
        const QPoint origin = View().mapTo(window_.get(), QPoint(0, 0));
        return window_->screen()
            ->grabWindow(window_->winId(), origin.x(), origin.y(), View().width(), View().height())
            .toImage();
    }

    // The centre of a facelet at rest, from its four projected corners.
    static QPoint CentreOf(int facelet) {
        const Facelet& f = Facelets.Records[facelet];
        int x = 0, y = 0;
        for (int k = 0; k < 4; ++k) {
            x += ScreenPointTable[f.Corner[k] % 64].x;
            y += ScreenPointTable[f.Corner[k] % 64].y;
        }
        return {x / 4, y / 4};
    }

    static QRgb ColourOnScreen(int colourIndex) { return ToQColor(ColourTable[colourIndex]).rgb(); }

    static ColourSnapshot Colours(const FaceletArray& cube) {
        ColourSnapshot c{};
        for (int i = 0; i < FaceletCount; ++i) c[i] = cube.Records[i].Colour;
        return c;
    }

    static ColourSnapshot SolvedThen(int code) {
        FaceletArray cube;
        BuildSolved(cube);
        ApplyMove(cube, code);
        return Colours(cube);
    }

    QTemporaryDir programFolder_;
    std::unique_ptr<MainWindow> window_;
};

// --- The window as it opens ---

TEST_F(MainWindowTest, OpensTitledWithItsIconAndTheViewFocusedAt480x536) {
    EXPECT_EQ(window_->windowTitle(), "Tesseron");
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
        "&Cube>&Macro/",
        "&Cube>-",
        "&Cube>&Undo=6005 (Ctrl+Z)",
        "&Cube>Re&do=6006 (Ctrl+Shift+Z, Ctrl+Y)",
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
    for (const MenuPath& path : paths) {
        SCOPED_TRACE(path.name.toStdString());
        triggered.clear();
        // Alt and the caption's letter on the view; each further letter in the open pop-up.
        // A letter that two entries of a pop-up share only moves between them.
        QTest::keyClick(&View(), path.letters[0], Qt::AltModifier);
        for (std::size_t k = 1; k < path.letters.size(); ++k) {
            ASSERT_TRUE(test::WaitFor([] { return QApplication::activePopupWidget(); }));
            QTest::keyClick(QApplication::activePopupWidget(), path.letters[k]);
        }
        EXPECT_EQ(triggered, std::vector<const QAction*>{path.item});
        EXPECT_TRUE(WaitForTheKeysOnTheView());
    }
}

TEST_F(MainWindowTest, F10OpensTheFileMenuAndTheKeysWalkTheMenus) {
    QTest::keyClick(&View(), Qt::Key_3);
    ASSERT_TRUE(WaitForRest());
    QMenuBar* bar = window_->menuBar();
    QMenu* file = bar->actions()[0]->menu();
    QMenu* cube = bar->actions()[1]->menu();

    QTest::keyClick(&View(), Qt::Key_F10);
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::activePopupWidget() == file; }));
    EXPECT_EQ(file->activeAction(), window_->MenuAction(CommandAbout));
    QTest::keyClick(file, Qt::Key_Down);
    EXPECT_EQ(file->activeAction(), window_->MenuAction(CommandHelp));
    QTest::keyClick(file, Qt::Key_Right);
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
    QAction* cubeCaption = bar->actions()[1];
    QMenu* cube = cubeCaption->menu();
    QAction* undo = window_->MenuAction(CommandUndo);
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
        {"Alt+C, then an item's letter", altC, [&] { press(Qt::Key_U); }},
        {"Alt+C, then Enter on an item", altC,
         [&] {
             cube->setActiveAction(undo);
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
         [&] { QTest::mouseClick(cube, Qt::LeftButton, {}, cube->actionGeometry(undo).center()); }},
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
        {QKeySequence("F1"), 6007},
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
    // Nothing else: the digits, arrows and Enter must reach the view.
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

// --- Keys ---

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

TEST_F(MainWindowTest, UnknownAndChordedKeysDoNotReachTheCore) {
    for (auto [key, modifiers] :
         {std::pair{Qt::Key_A, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_0, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_3, Qt::KeyboardModifiers(Qt::AltModifier)},
          std::pair{Qt::Key_3, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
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

// --- Stylus ---

TEST_F(MainWindowTest, DragAcrossAFaceTurnsItsSlice) {
    // Front face (2), row 1: from the left sticker to the middle one.
    const QPoint from = CentreOf(2 * 9 + 3), to = CentreOf(2 * 9 + 4);
    QTest::mousePress(&View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&View(), (from + to) / 2);
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
    const int code = Animation.TurnCode;
    ASSERT_NE(code, -1);
    EXPECT_EQ(MoveHistory.HistoryLength, 1);
    ASSERT_TRUE(WaitForRest());
    EXPECT_EQ(Colours(Facelets), SolvedThen(code));
    ASSERT_TRUE(WaitForTheScreen());
    // The dragged row moved on: the start sticker now shows another face's colour.
    EXPECT_NE(Screen().pixel(from), ColourOnScreen(2));
}

TEST_F(MainWindowTest, OnlyTheLeftButtonTurns) {
    const QPoint from = CentreOf(2 * 9 + 3), to = CentreOf(2 * 9 + 4);
    QTest::mousePress(&View(), Qt::RightButton, {}, from);
    QTest::mouseRelease(&View(), Qt::RightButton, {}, to);
    EXPECT_EQ(Animation.TurnCode, -1);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
}

TEST_F(MainWindowTest, DragOffTheCubeRotatesTheView) {
    const Matrix3 start = ViewMatrix;
    const QPoint from(20, View().height() - 20);
    QTest::mousePress(&View(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(&View(), from + QPoint(8 * step, 0));
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, from + QPoint(80, 0));
    EXPECT_NE(ViewMatrix, start);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
}

// A drag through the window as the platform delivers it: pressed on the view, which then holds
// the mouse, moved and released wherever the points lie (view coordinates, maybe negative).
void DragThroughTheWindow(MainWindow& window, QPoint from, QPoint to) {
    QWindow* w = window.windowHandle();
    const auto at = [&](QPoint p) { return window.View().mapTo(&window, p); };
    QTest::mousePress(w, Qt::LeftButton, {}, at(from));
    QTest::mouseMove(w, at((from + to) / 2));
    QTest::mouseMove(w, at(to));
    QTest::mouseRelease(w, Qt::LeftButton, {}, at(to));
}

TEST_F(MainWindowTest, DragReleasedAboveTheViewTurnsTheSliceUpwards) {
    // From the Front face's centre sticker straight up (its column runs up the screen in the
    // start-up view): onto the sticker above it, near the view's top edge, on the menu bar, and
    // above the window.
    const QPoint from = CentreOf(2 * 9 + 4);
    const int viewTop = View().mapTo(window_.get(), QPoint(0, 0)).y();
    ASSERT_GT(viewTop, 10); // the menu bar and toolbar lie above the view
    const struct {
        const char* what;
        QPoint to;
    } cases[] = {
        {"onto the sticker above", CentreOf(2 * 9 + 3)},
        {"near the view's top", {from.x(), 2}},
        {"on the menu bar", {from.x(), 5 - viewTop}},
        {"above the window", {from.x(), -viewTop - 40}},
    };
    int upwards = -1;
    for (const auto& c : cases) {
        ResetToSolved();
        RefreshView();
        DragThroughTheWindow(*window_, from, c.to);
        EXPECT_EQ(MoveHistory.HistoryLength, 1) << c.what;
        const int code = Animation.TurnCode;
        ASSERT_NE(code, -1) << c.what;
        if (upwards == -1) upwards = code;
        EXPECT_EQ(code, upwards) << c.what << " at y " << c.to.y();
        ASSERT_TRUE(WaitForRest()) << c.what;
        EXPECT_EQ(Colours(Facelets), SolvedThen(upwards)) << c.what;
    }
}

// The on-screen sliders shown: the settings file of the program folder says HideBars=0.
class MainWindowWithSlidersTest : public MainWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(programFolder_.isValid());
        QFile settings(programFolder_.filePath("Tesseron.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("HideBars=0\n");
        settings.close();
        MainWindowTest::SetUp();
        ASSERT_EQ(Settings.HideSliders, 0);
        // Laid out by the window's start-up, before any paint.
        ASSERT_GT(Sliders.TopSliderRect.right, 0);
    }
};

TEST_F(MainWindowWithSlidersTest, SliderDraggedPastTheViewsEdgeStopsAtTheNearEnd) {
    // The top slider past the view's left edge and the left slider past its top edge (onto the
    // toolbar): each stops at its own end, -180 degrees, never at the far end.
    const SliderState& s = Sliders;
    const int viewTop = View().mapTo(window_.get(), QPoint(0, 0)).y();
    const Matrix3 start = ViewMatrix;
    const QPoint topThumb(s.TopSliderThumb, (s.TopSliderRect.top + s.TopSliderRect.bottom) / 2);
    DragThroughTheWindow(*window_, topThumb, {-30, topThumb.y()});
    EXPECT_EQ(s.TopSliderAngle, -180.0);
    EXPECT_NE(ViewMatrix, start);

    const QPoint leftThumb((s.LeftSliderRect.left + s.LeftSliderRect.right) / 2, s.LeftSliderThumb);
    DragThroughTheWindow(*window_, leftThumb, {leftThumb.x(), 5 - viewTop});
    EXPECT_EQ(s.LeftSliderAngle, -180.0);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
}

// --- Size ---

TEST(OpeningClientSize, StartSizeOrTheLargestOfItsShapeThatFits) {
    const QSize start(480, 536), minimum(160, 180);
    const struct {
        const char* what;
        QSize room, expected;
    } cases[] = {
        {"room to spare", {1200, 900}, {480, 536}},
        {"exactly the start size", {480, 536}, {480, 536}},
        {"too low: the height decides", {1000, 400}, {358, 400}},
        {"too narrow: the width decides", {300, 1000}, {300, 335}},
        {"one pixel too low", {480, 535}, {479, 535}},
        // 1280 x 900 at ratio 2, less a 4-pixel frame and 50 pixels of menu bar and toolbar.
        {"640 x 450 logical", {636, 396}, {354, 396}},
        {"below the minimum", {100, 120}, {160, 180}},
        {"low and wide: the minimum height", {1000, 150}, {160, 180}},
        {"no room at all", {-20, -50}, {160, 180}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpeningClientSize(start, c.room, minimum), c.expected) << c.what;
}

TEST_F(MainWindowTest, ShrinksNoFurtherThanTheSmallestViewThatStillShowsTheCube) {
    window_->resize(1, 1);
    ASSERT_TRUE(test::WaitFor([&] {
        return View().size() != QSize(480, 536) && Painter.PaintedHeight == View().height();
    }));
    EXPECT_EQ(View().size(), QSize(CubeView::MinimumWidth, CubeView::MinimumHeight));
    EXPECT_EQ(Painter.PaintedWidth, CubeView::MinimumWidth);
    EXPECT_EQ(Projection.HalfWidth, CubeView::MinimumWidth / 2);
    EXPECT_EQ(Projection.HalfHeight, CubeView::MinimumHeight / 2);
    // The cube lies inside the view and clear of the status line below it.
    int top = View().height(), bottom = 0, left = View().width(), right = 0;
    for (int i = 0; i < VertexTable.Count / 2; ++i) {
        top = std::min(top, ScreenPointTable[i].y);
        bottom = std::max(bottom, ScreenPointTable[i].y);
        left = std::min(left, ScreenPointTable[i].x);
        right = std::max(right, ScreenPointTable[i].x);
    }
    EXPECT_GE(left, 0);
    EXPECT_LT(right, View().width());
    EXPECT_GE(top, 0);
    ASSERT_GT(Painter.StatusTextHeight, 0);
    EXPECT_LT(bottom, View().height() - Painter.StatusTextHeight);
    EXPECT_GT(right - left, 80); // still a cube to aim at
    // On screen: the front centre sticker shows its colour.
    ASSERT_TRUE(WaitForTheScreen());
    EXPECT_EQ(Screen().pixel(CentreOf(2 * 9 + 4)), ColourOnScreen(2));
}

TEST_F(MainWindowTest, ResizingRefitsAndRepaintsTheWholeView) {
    window_->resize(window_->size() + QSize(220, -136));
    ASSERT_TRUE(test::WaitFor([&] { return View().size() == QSize(700, 400); }));
    ASSERT_TRUE(WaitForTheScreen());
    EXPECT_EQ(Projection.HalfWidth, 350);
    EXPECT_EQ(Projection.HalfHeight, 200);
    EXPECT_EQ(Painter.PaintedWidth, 700);
    EXPECT_EQ(Painter.PaintedHeight, 400);
    // The newly uncovered right part shows the background, not stale pixels.
    EXPECT_EQ(Screen().pixel(690, 10), ColourOnScreen(BackgroundColour));
}

// --- Frames ---

// Counts the paint events of a widget.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

// "Paints nothing" is checked over five ticks' worth of the event loop, once the screen shows the
// last frame expected.
constexpr int QuietTicks = 5;

TEST_F(MainWindowTest, ATurnIsShownBetweenTheTicksAndTheViewAtRestPaintsNothing) {
    ASSERT_TRUE(WaitForTheScreen());
    PaintCounter counter(View());
    test::RunTimerPeriods(QuietTicks, CubeView::TickInterval);
    EXPECT_EQ(counter.Paints, 0) << "at rest";
    EXPECT_FALSE(View().FramePending());

    // A slow turn: 45 ticks.
    owned::Settings.AnimationStep = 2;
    std::vector<double> between;
    QTest::keyClick(&View(), Qt::Key_1);
    ASSERT_NE(Animation.TurnCode, -1);
    ASSERT_TRUE(test::WaitFor([&] {
        if (Projection.TurnAngleShown != Animation.TurnAngle)
            between.push_back(Projection.TurnAngleShown);
        return Animation.TurnCode == -1;
    }));
    EXPECT_GT(between.size(), 20u) << "pictures between the ticks";
    ASSERT_TRUE(WaitForTheScreen());
    counter.Paints = 0;
    test::RunTimerPeriods(QuietTicks, CubeView::TickInterval);
    EXPECT_EQ(counter.Paints, 0) << "after the turn";
    EXPECT_FALSE(View().FramePending());
}

TEST_F(MainWindowTest, AViewLargerThanTheScreensIsDrawnInBandsWithinTheirArea) {
    const long long limit = View().BufferLimit();
    ASSERT_GT(limit, 0);
    // Wider and taller than every screen together.
    const QScreen* screen = window_->screen();
    const QSize client(screen->geometry().width() + 300, screen->geometry().height() + 200);
    window_->FitClientArea(client.width(), client.height());
    ASSERT_TRUE(test::WaitFor([&] { return View().size() == client; }));
    ASSERT_GT(static_cast<long long>(client.width()) * client.height(), limit);
    ASSERT_TRUE(WaitForTheScreen());
    const QImage& buffer = View().Canvas()->BackBuffer();
    EXPECT_LE(static_cast<long long>(buffer.width()) * buffer.height(), limit);
    // Down to the smallest view: the buffer is given back for one of that size.
    window_->FitClientArea(CubeView::MinimumWidth, CubeView::MinimumHeight);
    ASSERT_TRUE(test::WaitFor([&] { return View().width() < 2 * CubeView::MinimumWidth; }));
    ASSERT_TRUE(WaitForTheScreen());
    const QSize shown = View().size() * View().devicePixelRatioF();
    EXPECT_EQ(View().Canvas()->BackBuffer().size(), shown);
}

} // namespace
} // namespace tesseron
