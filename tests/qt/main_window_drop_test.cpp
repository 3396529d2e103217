// SPDX-License-Identifier: GPL-3.0-or-later
// Files dragged onto the real main window on the offscreen platform: one local replay or macro
// is taken, anything else shows the no-drop cursor; a drop loads or plays under its command's
// guard.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "main_window_fixture.h"
#include "model/cube.h"
#include "model/history.h"
#include "support/owned_state.h"
#include "ui/commands.h"
#include "wait_for.h"

namespace tesseron {
namespace {

class MainWindowDrop : public test::MainWindowTest {
  protected:
    MainWindowDrop() : MainWindowTest(Ready::Exposed) {}

    static QMimeData* Files(const QList<QUrl>& urls) {
        auto* data = new QMimeData;
        data->setUrls(urls);
        return data;
    }
    QUrl File(const QString& name) const { return QUrl::fromLocalFile(InProgramFolder(name)); }
    // Over the cube view, in the window's coordinates: the events go to the window's QWindow,
    // which hands them to the widget that takes drops there, as a real drag does.
    QPoint OverTheView() const { return View().mapTo(window_.get(), View().rect().center()); }
    void Send(QEvent* event) const { QApplication::sendEvent(window_->windowHandle(), event); }

    // Whether the window takes the drag as it enters and moves over the view; then it leaves.
    bool Takes(QMimeData* data) {
        const bool taken = Enter(data);
        QDragLeaveEvent leave;
        Send(&leave);
        return taken;
    }
    // Dragged over the view and dropped there: whether the drop was taken.
    bool Drop(QMimeData* data) {
        Enter(data);
        QDropEvent drop(OverTheView(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        Send(&drop);
        return drop.isAccepted();
    }
    bool Enter(QMimeData* data) {
        QDragEnterEvent enter(OverTheView(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        Send(&enter);
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(OverTheView(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        Send(&move);
        return move.isAccepted();
    }
    static bool WaitForThePlayback() {
        return test::WaitFor(
            [] { return !PlaybackQueue.PlaybackActive && Animation.TurnCode == NoMove; });
    }
};

TEST_F(MainWindowDrop, OneLocalReplayOrMacroIsTakenAndAnythingElseIsNot) {
    const std::unique_ptr<QMimeData> text(new QMimeData);
    text->setText("game.tsn");
    const struct {
        const char* Name;
        QMimeData* Data;
        bool Taken;
    } cases[] = {
        {"replay", Files({File("game.tsn")}), true},
        {"replay in capitals", Files({File("GAME.TSN")}), true},
        {"macro", Files({File("turns.Mac")}), true},
        {"another kind", Files({File("notes.txt")}), false},
        {"no extension", Files({File("tsn")}), false},
        {"two files", Files({File("a.tsn"), File("b.tsn")}), false},
        {"not local", Files({QUrl("https://example.org/game.tsn")}), false},
        {"text", text.get(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Takes(c.Data), c.Taken);
        if (c.Data != text.get()) delete c.Data;
    }
}

TEST_F(MainWindowDrop, ADroppedReplayLoadsAndPlays) {
    owned::Settings.AnimationStep = 90.0; // a turn a tick
    Put("game.tsn", "-1\n3\n12\n16\n");
    ApplyMove(5);
    RecordMoveCode(5);
    const std::unique_ptr<QMimeData> data(Files({File("game.tsn")}));
    ASSERT_TRUE(Takes(data.get()));
    ASSERT_TRUE(Drop(data.get()));
    ASSERT_TRUE(test::WaitFor([] { return MoveHistory.HistoryLength == 3; }));
    ASSERT_TRUE(WaitForThePlayback());
    FaceletArray expected;
    BuildSolved(expected);
    for (int code : {3, 12, 16}) ApplyMove(expected, code);
    EXPECT_EQ(Colours(Facelets), Colours(expected));
    EXPECT_EQ(MoveHistory.HistoryLength, 3);
}

TEST_F(MainWindowDrop, AMacroDroppedInConstructModeIsRefusedAndChangesNothing) {
    Put("turns.mac", "Turns\n3\n4\n");
    ASSERT_TRUE(DispatchCommand(CommandConstruct));
    ASSERT_TRUE(Construct.ConstructMode);
    const FaceletArray cube = Facelets;
    const std::unique_ptr<QMimeData> data(Files({File("turns.mac")}));
    EXPECT_FALSE(Takes(data.get())); // the no-drop cursor
    EXPECT_FALSE(Drop(data.get()));
    QCoreApplication::processEvents(); // nothing was queued either
    EXPECT_FALSE(PlaybackQueue.PlaybackActive);
    EXPECT_EQ(Facelets, cube);
    EXPECT_TRUE(Construct.ConstructMode);
}

TEST_F(MainWindowDrop, AFileThatCannotBeReadIsTakenAndWarnedOfAfterTheDrop) {
    const std::unique_ptr<QMimeData> data(Files({File("missing.mac")}));
    std::vector<std::string> warnings;
    ASSERT_TRUE(Drop(data.get())); // before any message box runs
    WhileModal([&](QWidget* front) {
        auto* box = qobject_cast<QMessageBox*>(front);
        if (!box) return false;
        warnings.push_back(box->text().toStdString() + " / " + box->windowTitle().toStdString());
        box->accept();
        return true;
    });
    ASSERT_TRUE(test::WaitFor([&] { return !warnings.empty(); }));
    EXPECT_EQ(warnings, std::vector<std::string>{"Cannot open file\n" +
                                                 InProgramFolder("missing.mac").toStdString() +
                                                 "\nNo such file or directory / Error"});
    EXPECT_FALSE(PlaybackQueue.PlaybackActive);
}

} // namespace
} // namespace tesseron
