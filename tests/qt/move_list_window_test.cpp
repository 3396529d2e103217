// SPDX-License-Identifier: GPL-3.0-or-later
// View > Move list in the real window on the offscreen platform: the panel beside the cube view
// follows the history, a click on a row walks the cube there while the keys stay with the cube,
// the cube keeps fitting its view as the panel comes and goes, and the setting outlives a
// restart.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "base/settings.h"
#include "main_window_fixture.h"
#include "qt/move_list_panel.h"
#include "render/faces_in_view.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "ui/commands.h"
#include "wait_for.h"

namespace tesseron {
namespace {

class MoveListWindow : public test::MainWindowTest {
  protected:
    QListWidget& List() const { return window_->MoveList().List(); }
    static ColourSnapshot Solved() {
        FaceletArray cube;
        BuildSolved(cube);
        return Colours(cube);
    }
    bool PanelShown() const { return window_->MoveList().isVisibleTo(window_.get()); }

    // View > Move list, as the menu runs it.
    void ChooseMoveList() const {
        QAction* item = window_->MenuAction(CommandMoveList);
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    // A digit key to the cube view, which must hold the keys, and the turn waited for.
    bool TurnByKey(Qt::Key key) {
        if (QApplication::focusWidget() != &View()) return false;
        const int length = MoveHistory.HistoryLength;
        QTest::keyClick(&View(), key);
        return test::WaitFor([&] { return MoveHistory.HistoryLength != length; }) && WaitForRest();
    }

    std::vector<std::string> RowTexts() const {
        std::vector<std::string> texts;
        for (int k = 0; k < List().count(); ++k)
            texts.push_back(List().item(k)->text().toStdString());
        return texts;
    }

    // Settings file lines of the program folder.
    QString SettingsText() const {
        QFile file(InProgramFolder("Tesseron.ini"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll());
    }

    // The window closed as the user closes it, the core shut down, and the program started
    // again in the same program folder.
    void Restart() {
        window_->close();
        ShutDown();
        window_.reset();
        ASSERT_NO_FATAL_FAILURE(Open());
    }
};

TEST_F(MoveListWindow, AClickOnARowWalksTheCubeThereAndTheKeysStayWithTheCube) {
    EXPECT_FALSE(PanelShown());
    // Three turns in layout 1: keys 3, 9 and 1.
    for (Qt::Key key : {Qt::Key_3, Qt::Key_9, Qt::Key_1}) ASSERT_TRUE(TurnByKey(key));
    const std::vector<int> made(MoveHistory.Entries.begin() + 1, MoveHistory.Entries.begin() + 4);

    ChooseMoveList();
    ASSERT_TRUE(test::WaitFor([&] { return PanelShown() && List().count() == 4; }));
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Start", "1  R", "2  R'", "3  L'"}));
    EXPECT_TRUE(window_->MenuAction(CommandMoveList)->isChecked());

    // A click on row 1: two undo steps, animated, then the cube as after the first turn.
    const QRect row = List().visualItemRect(List().item(1));
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(PlaybackQueue.PlaybackActive);
    EXPECT_NE(Animation.TurnCode, NoMove);
    ASSERT_TRUE(test::WaitFor(
        [] { return !PlaybackQueue.PlaybackActive && Animation.TurnCode == NoMove; }));
    EXPECT_EQ(MoveHistory.HistoryPosition, 1);
    EXPECT_EQ(MoveHistory.HistoryLength, 3);
    EXPECT_EQ(Colours(Facelets), SolvedThen(made[0]));
    // And the screen shows it: every sticker of the faces in view in its colour.
    ASSERT_TRUE(WaitForTheScreen());
    const QImage screen = Screen();
    for (int face : {FacesInView.LeftFace, FacesInView.RightFace, FacesInView.TopFace}) {
        ASSERT_GE(face, 0);
        for (int f = 9 * face; f < 9 * face + 9; ++f)
            EXPECT_EQ(screen.pixel(CentreOf(f)), ColourOnScreen(Facelets.Records[f].Colour))
                << "facelet " << f;
    }

    // The panel marks row 1 and shows the two turns that can be redone dimmer.
    ASSERT_TRUE(test::WaitFor([&] {
        return List().item(1)->background().color() == List().palette().color(QPalette::Highlight);
    }));
    EXPECT_EQ(List().item(1)->font().bold(), true);
    const QColor done = List().item(0)->foreground().color();
    for (int k : {2, 3}) {
        EXPECT_NE(List().item(k)->foreground().color(), done) << k;
        EXPECT_EQ(List().item(k)->foreground().color(),
                  List().palette().color(QPalette::PlaceholderText))
            << k;
        EXPECT_EQ(List().item(k)->background().style(), Qt::NoBrush) << k;
    }

    // The keys are still the cube's: a digit turns it, and the redo part goes.
    EXPECT_EQ(QApplication::focusWidget(), &View());
    ASSERT_TRUE(TurnByKey(Qt::Key_7));
    EXPECT_EQ(MoveHistory.HistoryPosition, 2);
    ASSERT_TRUE(test::WaitFor([&] { return List().count() == 3; }));
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Start", "1  R", "2  L"}));

    // The start row goes back to the solved cube.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {},
                      List().visualItemRect(List().item(0)).center());
    ASSERT_TRUE(test::WaitFor([] {
        return MoveHistory.HistoryPosition == 0 && !PlaybackQueue.PlaybackActive &&
               Animation.TurnCode == NoMove;
    }));
    EXPECT_EQ(Colours(Facelets), Solved());
    EXPECT_EQ(QApplication::focusWidget(), &View());
}

TEST_F(MoveListWindow, TheCubeKeepsFittingItsViewAsThePanelComesAndGoes) {
    const QSize window = window_->size();
    ChooseMoveList();
    ASSERT_TRUE(test::WaitFor([&] { return PanelShown() && View().width() < 480; }));
    // The window keeps its size; the view gives the panel its room, and the panel is narrow.
    EXPECT_EQ(window_->size(), window);
    EXPECT_LT(window_->MoveList().width(), 160);
    EXPECT_LE(View().geometry().right(), window_->MoveList().geometry().left());
    ASSERT_TRUE(WaitForTheScreen());
    ExpectTheCubeInsideTheView();

    // As small as the window goes: the view keeps its least size beside the panel.
    window_->resize(1, 1);
    ASSERT_TRUE(test::WaitFor([&] {
        return View().size() == QSize(CubeView::MinimumWidth, CubeView::MinimumHeight) &&
               Painter.PaintedWidth == CubeView::MinimumWidth;
    }));
    ASSERT_TRUE(WaitForTheScreen());
    ExpectTheCubeInsideTheView();

    // Hidden again: the view takes the whole width back.
    window_->resize(window);
    ChooseMoveList();
    ASSERT_TRUE(test::WaitFor([&] { return !PanelShown() && View().size() == QSize(480, 536); }));
    ASSERT_TRUE(WaitForTheScreen());
    ExpectTheCubeInsideTheView();
}

TEST_F(MoveListWindow, TheSettingIsRememberedAcrossARestart) {
    ChooseMoveList();
    EXPECT_TRUE(SettingsText().contains("\nMoveList=1\n")) << SettingsText().toStdString();
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(Settings.MoveListShown);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(window_->MenuAction(CommandMoveList)->isChecked());
    // Opened with the cube at its start size beside the panel.
    EXPECT_EQ(View().size(), QSize(CubeView::StartWidth, CubeView::StartHeight));
    EXPECT_EQ(RowTexts(), std::vector<std::string>{"Start"});

    ChooseMoveList();
    EXPECT_TRUE(SettingsText().contains("\nMoveList=0\n")) << SettingsText().toStdString();
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_FALSE(Settings.MoveListShown);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(window_->MenuAction(CommandMoveList)->isChecked());
}

} // namespace
} // namespace tesseron
