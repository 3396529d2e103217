// SPDX-License-Identifier: GPL-3.0-or-later
// The move list's rows and clicks: what the panel shows of the history, that it learns of every
// change, and that a click walks the history by undo and redo steps under the playback's guards.
#include "ui/move_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "app/input_router.h"
#include "base/settings.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/move_notation.h"
#include "model/moves.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "ui/commands.h"
#include "ui/construct.h"
#include "ui/option_dialogs.h"
#include "ui/replay_files.h"

namespace tesseron {
namespace {

using Part = MoveListPart;

class MoveList : public test::ProgramFolderTest {
  protected:
    MoveList() : test::ProgramFolderTest("movelist") {}
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        test::FitIdentityView();
    }
    // Turns made and recorded as a key makes them, each completed at once.
    static void MakeTurns(const std::vector<int>& codes) {
        for (int code : codes) {
            StartTurn(code);
            RecordMove();
            owned::Animation.InstantTurns = true;
            AdvanceTurn();
        }
        owned::Animation.InstantTurns = false;
    }
    // Ticks until no turn, scramble or playback runs; the number of ticks.
    static int TicksUntilIdle() {
        int ticks = 0;
        while ((Animation.TurnCode != NoMove || PlaybackQueue.PlaybackActive ||
                Scramble.ScrambleRemaining != 0) &&
               ticks < 100000) {
            test::TickWithoutPaint();
            ++ticks;
        }
        return ticks;
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const MoveListRow& row : MoveListRows()) texts.push_back(row.Text);
        return texts;
    }
    static std::vector<Part> Parts() {
        std::vector<Part> parts;
        for (const MoveListRow& row : MoveListRows()) parts.push_back(row.Part);
        return parts;
    }
    // The solved cube after these codes.
    static FaceletArray SolvedThen(const std::vector<int>& codes) {
        FaceletArray cube;
        BuildSolved(cube);
        for (int code : codes) ApplyMove(cube, code);
        return cube;
    }
    test::ScopedRecordingPlatform platform;
};

// --- The rows ---

TEST_F(MoveList, RowsShowTheTurnsInNotationWithThePositionMarked) {
    EXPECT_EQ(Texts(), std::vector<std::string>{"Start"});
    EXPECT_EQ(Parts(), std::vector<Part>{Part::Current});

    MakeTurns({12, 1, 13, 0, 15, 6});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Start", "1  R", "2  U", "3  R'", "4  U'", "5  M",
                                                 "6  B"}));
    EXPECT_EQ(Parts(), (std::vector<Part>{Part::Done, Part::Done, Part::Done, Part::Done,
                                          Part::Done, Part::Done, Part::Current}));

    // Undo moves the mark back; the turns undone stay, as the redo part.
    ASSERT_TRUE(OnCommand(CommandUndo));
    TicksUntilIdle();
    ASSERT_TRUE(OnCommand(CommandUndo));
    TicksUntilIdle();
    EXPECT_EQ(Texts().size(), 7u);
    EXPECT_EQ(Parts(), (std::vector<Part>{Part::Done, Part::Done, Part::Done, Part::Done,
                                          Part::Current, Part::Redo, Part::Redo}));
    // A new turn drops them.
    MakeTurns({17});
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Start", "1  R", "2  U", "3  R'", "4  U'", "5  L"}));
    EXPECT_EQ(Parts().back(), Part::Current);

    // Undone to the start: the start row is current, every turn can be redone.
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(OnCommand(CommandUndo));
        TicksUntilIdle();
    }
    EXPECT_EQ(Parts(), (std::vector<Part>{Part::Current, Part::Redo, Part::Redo, Part::Redo,
                                          Part::Redo, Part::Redo}));

    // Clear and Reset leave the start alone.
    ASSERT_TRUE(OnCommand(CommandRedo));
    TicksUntilIdle();
    ASSERT_TRUE(OnCommand(CommandClearHistory));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Start"});
    EXPECT_EQ(Parts(), std::vector<Part>{Part::Current});
    MakeTurns({2, 3});
    ASSERT_TRUE(OnCommand(CommandReset));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Start"});
}

TEST_F(MoveList, ReverseShowsTheWayBackAsItIsRecorded) {
    MakeTurns({12, 1, 7});
    ASSERT_TRUE(OnCommand(CommandReverse));
    // The inverse turns in the opposite order; the cube is back at the start.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Start", "1  B", "2  U'", "3  R'"}));
    EXPECT_EQ(Parts().back(), Part::Current);
    EXPECT_TRUE(IsSolved());
}

TEST_F(MoveList, ALongHistoryKeepsItsLatestTurnsAndGreysWhatUndoCannotReach) {
    std::vector<int> codes;
    for (int i = 0; i < HistoryRoom + 30; ++i) codes.push_back((i * 7) % MoveCodeCount);
    MakeTurns(codes);
    const std::vector<MoveListRow> rows = MoveListRows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(HistoryRoom) + 1);
    // The oldest 30 are gone: entry 1 is the 31st turn made.
    EXPECT_EQ(rows[1].Text, "1  " + std::string(MoveName(codes[30])));
    EXPECT_EQ(rows[1024].Text, "1024  " + std::string(MoveName(codes.back())));
    EXPECT_EQ(rows[1024].Part, Part::Current);
    // Undo reaches back 512 turns: to just after row 512, not to row 511 or the start.
    EXPECT_TRUE(rows[HistoryRoom - UndoReach].Reachable);
    EXPECT_FALSE(rows[HistoryRoom - UndoReach - 1].Reachable);
    EXPECT_FALSE(rows[0].Reachable);
    EXPECT_FALSE(MoveListClickAllowed(HistoryRoom - UndoReach - 1));
    EXPECT_FALSE(MoveListClickAllowed(0));
    EXPECT_TRUE(MoveListClickAllowed(HistoryRoom - UndoReach));
}

TEST_F(MoveList, ACodeThatIsNoMoveShowsAsAQuestionMark) {
    const std::int8_t entries[] = {12, 40};
    SetHistory(entries, 2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Start", "1  R", "2  ?"}));
}

// Every way the history changes is seen by the panel, which looks again when the revision has
// moved on.
TEST_F(MoveList, EveryChangeOfTheHistoryMovesTheRevisionOn) {
    // A replay of two turns for Load replay.
    const std::string replay = Folder + "two.tsn";
    std::ofstream(replay) << "-1\n12\n1\n";
    const auto none = [] {};
    const struct {
        const char* Name;
        std::function<void()> Prepare, Change;
    } changes[] = {
        {"a key turn", none, [] { OnKeyDown(DigitKey(3), false); }},
        {"undo", none, [] { OnCommand(CommandUndo); }},
        {"redo", [] { UndoStep(); }, [] { OnCommand(CommandRedo); }},
        {"a click on the start row", none, [] { OnMoveListClick(0); }},
        {"reverse", none, [] { OnCommand(CommandReverse); }},
        {"clear", none, [] { OnCommand(CommandClearHistory); }},
        {"reset", none, [] { OnCommand(CommandReset); }},
        {"construct mode", none, [] { OnCommand(CommandConstruct); }},
        {"a replay loaded", none, [&] { LoadReplayFile(replay); }},
        // Its first tick records its first turn.
        {"a scramble", none, [] { OnCommand(CommandRandom), test::TickWithoutPaint(); }},
        {"the session put back", none, [] { SetHistory({}, 0); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.Name);
        test::StartCore();
        MakeTurns({4, 9});
        c.Prepare();
        TicksUntilIdle();
        const std::uint64_t before = HistoryRevision;
        c.Change();
        EXPECT_GT(HistoryRevision, before);
    }
    // Never back, not even when the state is reset.
    const std::uint64_t before = HistoryRevision;
    test::StartCore();
    EXPECT_GT(HistoryRevision, before);
}

// --- Clicks ---

TEST_F(MoveList, AClickWalksToJustAfterItsRowAtTheSetSpeed) {
    const std::vector<int> codes = {12, 1, 13, 6};
    MakeTurns(codes);
    const MoveHistoryState history = MoveHistory;
    struct Walk {
        int Row;
        std::vector<int> Made; // the turns the cube then shows, from the start
    } walks[] = {
        {1, {12}},           // back three
        {3, {12, 1, 13}},    // forward two
        {0, {}},             // the start
        {4, {12, 1, 13, 6}}, // the end
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.Row);
        const int steps = std::abs(w.Row - MoveHistory.HistoryPosition);
        ASSERT_TRUE(OnMoveListClick(w.Row));
        // The first step starts at once, as Undo's does; the walk is a playback meanwhile.
        EXPECT_NE(Animation.TurnCode, NoMove);
        EXPECT_TRUE(PlaybackQueue.PlaybackActive);
        const int ticks = TicksUntilIdle();
        // Each step a turn of 90 / 10 ticks, then the tick that takes the next, as a playback.
        EXPECT_EQ(ticks, steps * (90 / 10 + 1));
        EXPECT_EQ(MoveHistory.HistoryPosition, w.Row);
        EXPECT_EQ(Facelets, SolvedThen(w.Made));
        // Nothing recorded: the history is the one the clicks walk along.
        EXPECT_EQ(MoveHistory.Entries, history.Entries);
        EXPECT_EQ(MoveHistory.HistoryLength, history.HistoryLength);
        EXPECT_EQ(TurnCounterText(), "Turns=" + std::to_string(w.Row) + "/4");
    }
}

TEST_F(MoveList, AfterAScrambleTheWalkIsAnimatedToo) {
    ASSERT_TRUE(OnCommand(CommandRandom));
    TicksUntilIdle();
    ASSERT_TRUE(Animation.InstantTurns);
    ASSERT_TRUE(OnMoveListClick(38));
    EXPECT_FALSE(Animation.InstantTurns);
    EXPECT_EQ(TicksUntilIdle(), 2 * (90 / 10 + 1));
    EXPECT_EQ(MoveHistory.HistoryPosition, 38);
}

TEST_F(MoveList, ClicksAreRefusedWhileTheCubeIsBusyAndChangeNothing) {
    enum State { Idle, Turning, Scrambling, Playing, Walking, Constructing };
    const char* names[] = {"idle", "turning", "scrambling", "playing", "walking", "construct"};
    // Rows of a history of four turns at position 2: Y a click is taken, - refused.
    const struct {
        int Row;
        const char* Taken;
    } rows[] = {
        {0, "Y-----"},  {1, "Y-----"}, {2, "------"}, // the current row
        {4, "Y-----"},  {5, "------"},                // no such row
        {-1, "------"},
    };
    for (int state = Idle; state <= Constructing; ++state) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(names[state]) + ", row " + std::to_string(row.Row));
            test::StartCore();
            test::FitIdentityView();
            MakeTurns({12, 1, 13, 6});
            owned::MoveHistory.HistoryPosition = 2;
            switch (state) {
            case Turning: StartTurn(4); break;
            case Scrambling: owned::Scramble.ScrambleRemaining = 5; break;
            case Playing: {
                const std::int8_t queue[] = {3};
                StartPlayback(queue, 1);
                break;
            }
            case Walking: StartHistoryWalk(0); break;
            case Constructing: owned::Construct.ConstructMode = true; break;
            default: break;
            }
            const bool taken = row.Taken[state] == 'Y';
            EXPECT_EQ(MoveListClickAllowed(row.Row), taken);
            const MoveHistoryState history = MoveHistory;
            const PlaybackQueueState queue = PlaybackQueue;
            const int turn = Animation.TurnCode;
            EXPECT_EQ(OnMoveListClick(row.Row), taken);
            if (taken) continue;
            EXPECT_EQ(MoveHistory, history);
            EXPECT_EQ(PlaybackQueue, queue);
            EXPECT_EQ(Animation.TurnCode, turn);
        }
    }
}

TEST_F(MoveList, WhileAWalkPlaysTheCommandsKeepThePlaybackGuards) {
    MakeTurns({12, 1, 13, 6});
    ASSERT_TRUE(OnMoveListClick(0));
    TicksUntilIdle();
    ASSERT_TRUE(OnMoveListClick(4));
    // Between two steps: no turn runs, the walk goes on.
    while (Animation.TurnCode != NoMove) test::TickWithoutPaint();
    ASSERT_TRUE(PlaybackQueue.PlaybackActive);
    for (int command : {CommandRandom, CommandReset, CommandLoadReplay, CommandSaveReplay,
                        CommandFind, CommandConstruct})
        EXPECT_FALSE(CommandAllowed(command)) << command;
    const int position = MoveHistory.HistoryPosition;
    OnKeyDown(DigitKey(1), false); // a key turn waits as during a playback
    OnKeyUp();
    EXPECT_EQ(Animation.TurnCode, NoMove);
    EXPECT_EQ(MoveHistory.HistoryPosition, position);
    // Undo is taken during a playback; the walk still ends where it was sent.
    ASSERT_TRUE(OnCommand(CommandUndo));
    TicksUntilIdle();
    EXPECT_EQ(MoveHistory.HistoryPosition, 4);
    EXPECT_EQ(Facelets, SolvedThen({12, 1, 13, 6}));
}

TEST_F(MoveList, AWalkEndsWhereTheHistoryEndsUnderIt) {
    MakeTurns({12, 1, 13, 6});
    ASSERT_TRUE(OnMoveListClick(0));
    while (Animation.TurnCode != NoMove) test::TickWithoutPaint();
    // Clear leaves nothing to undo: the walk ends on the next tick, the cube where it is.
    ASSERT_TRUE(OnCommand(CommandClearHistory));
    const FaceletArray cube = Facelets;
    test::TickWithoutPaint();
    EXPECT_FALSE(PlaybackQueue.PlaybackActive);
    EXPECT_EQ(Animation.TurnCode, NoMove);
    EXPECT_EQ(Facelets, cube);
    EXPECT_EQ(PlaybackQueue.HistoryTarget, -1);
}

// --- View > Move list ---

TEST_F(MoveList, TheCommandShowsAndHidesThePanelAndSavesTheSetting) {
    int saved = 0;
    SetSettingsSaver([&] { ++saved; });
    EXPECT_FALSE(Settings.MoveListShown);
    // Whatever the cube does meanwhile.
    owned::Construct.ConstructMode = true;
    StartTurn(3);
    ASSERT_TRUE(CommandAllowed(CommandMoveList));
    ASSERT_TRUE(OnCommand(CommandMoveList));
    EXPECT_TRUE(Settings.MoveListShown);
    EXPECT_EQ(saved, 1);
    ASSERT_TRUE(OnCommand(CommandMoveList));
    EXPECT_FALSE(Settings.MoveListShown);
    EXPECT_EQ(saved, 2);
}

} // namespace
} // namespace tesseron
