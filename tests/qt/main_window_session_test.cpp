// SPDX-License-Identifier: GPL-3.0-or-later
// The session through the real window: a start with a saved session shows the cube as it was in
// its very first frame, and closing the window saves what it shows, a turn in progress as
// completed.

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "animation/turn.h"
#include "app/input_router.h"
#include "app/session_file.h"
#include "app/startup.h"
#include "base/settings.h"
#include "main_window_fixture.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/faces_in_view.h"
#include "render/lattice.h"
#include "render/sliders.h"
#include "support/owned_state.h"
#include "ui/commands.h"
#include "wait_for.h"

namespace tesseron {
namespace {

class SessionWindow : public test::MainWindowTest {
  protected:
    void SetUp() override {}

    std::string SessionPath() const { return InProgramFolder("Tesseron.session").toStdString(); }
};

// A session unlike a fresh start in every part: turns made and some undone, the view turned,
// the second key layout.
SessionData LeftBehind() {
    ResetCoreState();
    for (int code : {13, 4, 16, 7, 0, 11}) {
        ApplyMove(code);
        RecordMoveCode(code);
    }
    for (int k = 0; k < 2; ++k) ApplyMove(InverseMove(StepBackInHistory()));
    RotateViewX(35);
    RotateViewY(-100);
    SetKeyLayoutMode(1);
    return CurrentSession();
}

TEST_F(SessionWindow, TheFirstFrameShowsTheRestoredCube) {
    const SessionData saved = LeftBehind();
    Put("Tesseron.session", QByteArray::fromStdString(SessionText(saved)));

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(CurrentSession(), saved);
    QImage first;
    View().AfterFirstPaint(
        [&] { first = View().Canvas()->Frame().convertToFormat(QImage::Format_RGB32); });
    window_->show();
    window_->StartTicking();
    ASSERT_TRUE(test::WaitFor([&] { return !first.isNull(); }));

    EXPECT_EQ(first, FreshFrame());
    // The faces in view show the restored colours at every facelet's centre.
    for (int face : {FacesInView.LeftFace, FacesInView.RightFace, FacesInView.TopFace}) {
        ASSERT_GE(face, 0);
        for (int f = 9 * face; f < 9 * face + 9; ++f)
            EXPECT_EQ(first.pixel(CentreOf(f)), ColourOnScreen(Facelets.Records[f].Colour))
                << "facelet " << f;
    }
    EXPECT_NE(FacesInView, (FacesInViewState{2, 0, 1})) << "the view of a fresh start";
    // And the history is the one left behind: undo goes on from its position.
    EXPECT_EQ(MoveHistory.HistoryPosition, 4);
    ASSERT_TRUE(OnCommand(CommandUndo));
    ASSERT_TRUE(WaitForRest());
    EXPECT_EQ(MoveHistory.HistoryPosition, 3);
}

TEST_F(SessionWindow, ClosingTheWindowSavesTheSessionATurnInProgressAsCompleted) {
    ASSERT_NO_FATAL_FAILURE(Open());
    SetAnimationStep(2.0); // 45 ticks: the turn still runs when the window closes
    OnKeyDown(DigitKey(7), false);
    OnKeyUp();
    ASSERT_NE(Animation.TurnCode, NoMove);
    const int code = Animation.TurnCode;
    ASSERT_TRUE(OnCommand(CommandExit));
    ASSERT_TRUE(test::WaitFor([&] { return !window_->isVisible(); }));

    const std::optional<SessionData> saved = ReadSessionFile(SessionPath());
    ASSERT_TRUE(saved);
    FaceletArray cube;
    BuildSolved(cube);
    ApplyMove(cube, code);
    EXPECT_EQ(saved->Colours, ColoursOf(cube));
    EXPECT_EQ(saved->History, std::vector<std::int8_t>{static_cast<std::int8_t>(code)});
    EXPECT_EQ(saved->Position, 1);
}

} // namespace
} // namespace tesseron
