// SPDX-License-Identifier: GPL-3.0-or-later
// Replays and macros through the real main window on the offscreen platform: the file dialog
// with its filter and start folder, a replay saved and loaded from the File menu, and the Macro
// menu filled from the program folder.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "animation/turn.h"
#include "base/settings.h"
#include "main_window_fixture.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "qt/main_window.h"
#include "support/owned_state.h"
#include "ui/commands.h"
#include "ui/macro_files.h"
#include "ui/replay_files.h"
#include "wait_for.h"

namespace tesseron {
namespace {

// Each test puts its files in the program folder first, then opens the window.
class ReplayFilesWindow : public test::MainWindowTest {
  protected:
    ReplayFilesWindow() : MainWindowTest(Ready::Exposed) {}
    void SetUp() override {}

    void Open() {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::Open());
        owned::Settings.AnimationStep = 90.0; // a turn a tick: the playbacks here only need to end
    }

    // Answers the next file dialog with a name in its folder, or cancels it for an empty name;
    // records what it showed. Then closes the message box that may follow.
    struct Seen {
        QStringList Filters;
        QString Folder;
        QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
        std::vector<std::string> Messages;
    };
    void AnswerFileDialog(const QString& name, Seen& seen) {
        WhileModal([this, name, &seen](QWidget* front) {
            auto* dialog = qobject_cast<QFileDialog*>(front);
            if (!dialog) return false;
            seen.Filters = dialog->nameFilters();
            seen.Folder = dialog->directory().absolutePath();
            seen.Mode = dialog->acceptMode();
            if (name.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(name);
                static_cast<QDialog*>(dialog)->accept(); // as the Save or Open button does
                WhileModal([&seen](QWidget* next) {
                    auto* box = qobject_cast<QMessageBox*>(next);
                    if (!box) return false;
                    seen.Messages.push_back(box->text().toStdString() + " / " +
                                            box->windowTitle().toStdString());
                    box->accept();
                    return true;
                });
            }
            return true;
        });
    }

    static bool WaitForThePlayback() {
        return test::WaitFor(
            [] { return !PlaybackQueue.PlaybackActive && Animation.TurnCode == NoMove; });
    }

    const QString folder_ = InProgramFolder();
};

TEST_F(ReplayFilesWindow, TheFileDialogShowsReplaysFromTheReplayFolder) {
    QDir(folder_).mkdir("Replay");
    Open();
    Seen seen;
    AnswerFileDialog("", seen);
    EXPECT_EQ(window_->Services().AskOpenFileName(ReplayFilter, ReplayFolder()), "");
    EXPECT_EQ(seen.Filters, QStringList{"Replay Files (*.tsn)"});
    EXPECT_EQ(seen.Folder, QDir(folder_ + "Replay").absolutePath());
    EXPECT_EQ(seen.Mode, QFileDialog::AcceptOpen);
}

TEST_F(ReplayFilesWindow, SavedFromTheMenuAndLoadedBack) {
    Open();
    for (int code : {3, 12, 16}) {
        ApplyMove(code);
        RecordMoveCode(code);
    }
    const FaceletArray turned = Facelets;

    Seen saved;
    AnswerFileDialog("game.tsn", saved);
    window_->MenuAction(CommandSaveReplay)->trigger();
    EXPECT_EQ(saved.Mode, QFileDialog::AcceptSave);
    EXPECT_EQ(saved.Folder, QDir(folder_).absolutePath()); // no Replay folder here
    EXPECT_EQ(saved.Messages, std::vector<std::string>{"Replay saved succesfully! / Cube"});
    ASSERT_TRUE(QFile::exists(folder_ + "game.tsn"));

    ResetToSolved();
    Seen loaded;
    AnswerFileDialog(folder_ + "game.tsn", loaded);
    window_->MenuAction(CommandLoadReplay)->trigger();
    EXPECT_TRUE(loaded.Messages.empty());
    EXPECT_EQ(PlaybackQueue.PlaybackLength, 3);
    ASSERT_TRUE(WaitForThePlayback());
    EXPECT_EQ(ColoursOf(Facelets), ColoursOf(turned));
    EXPECT_EQ(MoveHistory.HistoryLength, 3);
}

TEST_F(ReplayFilesWindow, TheMacroMenuShowsTheTitlesWithLettersOfTheirOwn) {
    Put("Macro/1.mac", "Checkerboard\n15\n15\n2\n2\n9\n9\n");
    Put("Macro/2.mac", "Cube & more\n12\n");
    Put("Macro/3.mac", "cross\n");
    Put("Macro/5.mac", "Behind a gap\n1\n");
    Open();
    QMenu* macros = window_->MacroMenu();
    QStringList texts;
    for (const QAction* a : macros->actions()) texts << a->text();
    // The first letter of each title that the items above it have not taken.
    EXPECT_EQ(texts, (QStringList{"&Checkerboard", "C&ube && more", "c&ross"}));
    EXPECT_EQ(window_->MenuAction(CommandMacroFirst + 3), nullptr);

    window_->MenuAction(CommandMacroFirst)->trigger();
    ASSERT_TRUE(WaitForThePlayback());
    EXPECT_EQ(MoveHistory.HistoryLength, 6);
    for (int f = 0; f < FaceCount; ++f)
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(Facelets.Records[9 * f + k].Colour, k % 2 ? 5 - f : f) << 9 * f + k;
}

} // namespace
} // namespace tesseron
