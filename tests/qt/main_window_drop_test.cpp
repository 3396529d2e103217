// SPDX-License-Identifier: GPL-3.0-or-later
// Files dragged onto the real main window on the offscreen platform: one local replay or macro
// is taken, anything else shows the no-drop cursor; a drop loads or plays under its command's
// guard.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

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
    QPoint Middle() const { return window_->rect().center(); }

    // Whether the window takes the drag as it enters and moves over it.
    bool Takes(QMimeData* data) {
        QDragEnterEvent enter(Middle(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(Middle(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &move);
        return move.isAccepted();
    }
    bool Drop(QMimeData* data) {
        QDropEvent drop(Middle(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &drop);
        return drop.isAccepted();
    }
    static bool WaitForThePlayback() {
        return test::WaitFor(
            [] { return !PlaybackQueue.PlaybackActive && Animation.TurnCode == NoMove; });
    }
};

TEST_F(MainWindowDrop, OneLocalReplayOrMacroIsTakenAndAnythingElseIsNot) {
    EXPECT_TRUE(window_->acceptDrops());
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
    EXPECT_FALSE(PlaybackQueue.PlaybackActive);
    EXPECT_EQ(Facelets, cube);
    EXPECT_TRUE(Construct.ConstructMode);
}

} // namespace
} // namespace tesseron
