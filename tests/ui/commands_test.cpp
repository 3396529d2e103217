// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "base/program_folder.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/painter.h"
#include "render/projection.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "ui/construct.h"
#include "ui/macro_files.h"

namespace tesseron {
namespace {

class Commands : public test::CoreTest {
  protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        test::FitIdentityView();
    }
    static void MakeTurns(int count) {
        for (int i = 0; i < count; ++i) {
            StartTurn(i % 18);
            RecordMove();
            owned::Animation.InstantTurns = true;
            AdvanceTurn();
        }
        owned::Animation.InstantTurns = false;
    }
    static int TicksOfTheTurn() {
        int ticks = 0;
        while (Animation.TurnCode != NoMove && ticks < 1000) {
            test::TickWithoutPaint();
            ++ticks;
        }
        return ticks;
    }
    test::ScopedRecordingPlatform platform;
};

// Which command a state lets through. A recognised cubie is selected (slot 0 of the solved
// cube) and the history has two turns with one of them undone, unless a state says otherwise.
TEST_F(Commands, GuardTable) {
    enum State { Idle, Animating, Scrambling, Playback, Constructing, AtTheEnd, Unselected };
    const char* names[] = {"idle",
                           "animating",
                           "scrambling",
                           "playback",
                           "construct",
                           "at the end of the history",
                           "no cubie selected"};
    // One column per state above: Y allowed, - refused.
    const struct {
        int Command;
        const char* Allowed;
    } rows[] = {
        // clang-format off
        {CommandOk,            "YYYYYYY"},
        {CommandAbout,         "YYYYYYY"},
        {CommandHelp,          "YYYYYYY"},
        {CommandSaveReplay,    "YY---YY"},
        {CommandLoadReplay,    "YY--YYY"},
        {CommandExit,          "YYYYYYY"},
        {CommandFind,          "Y----YY"},
        {CommandSolveAny,      "Y----YY"},
        {CommandHint,          "Y----YY"},
        {CommandReverse,       "-----Y-"},
        {CommandClearHistory,  "YYYYYYY"},
        {CommandConstruct,     "Y---YYY"},
        {CommandReset,         "YY--YYY"},
        {CommandRandom,        "YY---YY"},
        {CommandRandomPosition, "YY---YY"},
        {CommandRotateOptions, "YYYYYYY"},
        {CommandColourOptions, "YYYYYYY"},
        {CommandUndo,          "Y--YYYY"},
        {CommandRedo,          "Y--YY-Y"},
        {CommandFaceMarkers,   "YYYYYYY"},
        {CommandResetView,     "YYYYYYY"},
        {CommandMoveList,      "YYYYYYY"},
        {CommandPlace,         "YYYYYY-"},
        {CommandDelete,        "YYYYYY-"},
        {CommandRotateCubie,   "YYYYYY-"},
        {CommandEnterMoves,    "YY---YY"},
        {CommandCopyMoves,     "YYYYYYY"}, // a turn to copy in every state here
        {CommandCopyPosition,  "YYYYYYY"},
        {CommandPaste,         "YY---YY"},
        {0,                    "-------"},
        {6999,                 "-------"},
        // clang-format on
    };
    for (int state = Idle; state <= Unselected; ++state) {
        test::StartCore();
        MakeTurns(2);
        owned::MoveHistory.HistoryPosition = 1;
        owned::Construct.SelectedCubie = 0;
        switch (state) {
        case Animating: StartTurn(4); break;
        case Scrambling: owned::Scramble.ScrambleRemaining = 5; break;
        case Playback: owned::PlaybackQueue.PlaybackActive = true; break;
        case Constructing: owned::Construct.ConstructMode = true; break;
        case AtTheEnd: owned::MoveHistory.HistoryPosition = 2; break;
        case Unselected: owned::Construct.SelectedCubie = -1; break;
        default: break;
        }
        for (const auto& row : rows)
            EXPECT_EQ(CommandAllowed(row.Command), row.Allowed[state] == 'Y')
                << "command " << row.Command << ", " << names[state];
        // Every macro command, with no macro, some and every slot loaded: one whose slot holds a
        // macro is allowed where a macro may start, one whose slot is empty in no state.
        const char* const macro = "YY---YY";
        for (const int loaded : {0, 10, MacroSlots}) {
            ResetMacroTable();
            for (int m = 0; m < loaded; ++m)
                ASSERT_TRUE(AddMacro({"Macro " + std::to_string(m + 1), {std::int8_t{3}}}));
            for (int command = CommandMacroFirst; command <= CommandMacroLast; ++command)
                EXPECT_EQ(CommandAllowed(command),
                          command - CommandMacroFirst < loaded && macro[state] == 'Y')
                    << "macro command " << command << ", " << names[state] << ", " << loaded
                    << " macros loaded";
        }
    }
    // Delete needs a cubie in the slot, not only a selected slot.
    test::StartCore();
    owned::Construct.SelectedCubie = 3;
    for (int f : CubieFaceletTable[3])
        if (f >= 0) owned::Facelets.Records[f].Colour = InteriorColour;
    EXPECT_FALSE(CommandAllowed(CommandDelete));
    EXPECT_TRUE(CommandAllowed(CommandPlace));
}

TEST_F(Commands, RefusedCommandsChangeNothingAndUnknownOnesArePassedOn) {
    MakeTurns(3);
    owned::Scramble.ScrambleRemaining = 2;
    const FaceletArray cube = Facelets;
    const MoveHistoryState history = MoveHistory;
    for (int command : {CommandReset, CommandRandom, CommandRandomPosition, CommandUndo,
                        CommandFind, CommandSolveAny, CommandHint})
        EXPECT_TRUE(DispatchCommand(command)) << command;
    EXPECT_EQ(Facelets, cube);
    EXPECT_EQ(MoveHistory, history);
    EXPECT_EQ(Scramble.ScrambleRemaining, 2);
    EXPECT_TRUE(platform.Invalidated.empty());
    for (int command : {0, 2, 6027, 6099, 6115, 6199, 6203, -1})
        EXPECT_FALSE(DispatchCommand(command)) << command;
}

TEST_F(Commands, ExitAndOkCloseTheWindowAndHelpOpensThePageBesideTheProgram) {
    owned::ProgramFolder = "/opt/tesseron/";
    DispatchCommand(CommandExit);
    DispatchCommand(CommandOk);
    EXPECT_EQ(platform.CloseRequests, 2);
    DispatchCommand(CommandHelp);
    EXPECT_EQ(platform.HelpPages, std::vector<std::string>{"/opt/tesseron/Help/tesseron.htm"});
}

TEST_F(Commands, UndoReachesBack512TurnsFrom600) {
    MakeTurns(600);
    int undone = 0;
    while (CommandAllowed(CommandUndo) && undone < 1000) {
        DispatchCommand(CommandUndo);
        TicksOfTheTurn();
        ++undone;
    }
    EXPECT_EQ(undone, 512);
    EXPECT_EQ(MoveHistory.HistoryPosition, 88);
    EXPECT_EQ(MoveHistory.HistoryLength, 600);
}

// Random makes every turn instant, undo and redo included, until a turn by hand.
TEST_F(Commands, RandomScramblesWithInstantTurnsAndUndoRedoStayInstant) {
    DispatchCommand(CommandRandom);
    EXPECT_EQ(Scramble.ScrambleRemaining, ScrambleTurns);
    EXPECT_EQ(Animation.InstantTurns, true);
    EXPECT_EQ(TurnCounterText(), "Turns=0/40");
    int ticks = 0;
    while ((Scramble.ScrambleRemaining != 0 || Animation.TurnCode != NoMove) && ticks < 1000) {
        test::TickWithoutPaint();
        ++ticks;
    }
    EXPECT_EQ(ticks, 80);
    EXPECT_EQ(MoveHistory.HistoryLength, 40);
    DispatchCommand(CommandUndo);
    EXPECT_EQ(TicksOfTheTurn(), 1);
    DispatchCommand(CommandRedo);
    EXPECT_EQ(TicksOfTheTurn(), 1);
    EXPECT_EQ(MoveHistory.HistoryPosition, 40);
}

// Reset during a turn ends the turn where it is, without its colours: the cube is solved and
// stays so, with nothing to undo, and the turning layer's picture is repainted away.
TEST_F(Commands, ResetWhileATurnAnimatesEndsTheTurnWithoutItsColours) {
    ApplyMove(5);
    ApplyMove(9);
    StartTurn(12);
    RecordMove();
    test::TickWithoutPaint();
    test::TickWithoutPaint();
    std::vector<ScreenPoint> layer;
    for (int i = 0; i < Animation.TurningList.Count; ++i)
        for (std::int8_t v : Animation.TurningList.Records[i].Corner)
            layer.push_back(ScreenPointTable[v]);
    platform.Clear();
    DispatchCommand(CommandReset);
    EXPECT_EQ(Animation.TurnCode, NoMove);
    EXPECT_EQ(Animation.TurnAngle, 0.0);
    EXPECT_EQ(IsSolved(), true);
    EXPECT_EQ(TurnCounterText(), "Turns=0/0");
    for (const ScreenPoint& p : layer) {
        bool covered = false;
        for (const Rect& r : platform.Invalidated)
            covered =
                covered || (r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom);
        EXPECT_TRUE(covered) << p.x << "," << p.y;
    }
    for (int i = 0; i < 20; ++i) test::TickWithoutPaint();
    EXPECT_EQ(IsSolved(), true);
    EXPECT_EQ(CommandAllowed(CommandUndo), false);
}

TEST_F(Commands, ClearDuringAPlaybackRecordsThePlayedMovesFromEntryOne) {
    MakeTurns(3);
    const std::int8_t queue[] = {4, 9, 13};
    StartPlayback(queue, 3);
    test::TickWithoutPaint(); // starts 4
    TicksOfTheTurn();
    const ColourSnapshot colours = ColoursOf(Facelets);
    DispatchCommand(CommandClearHistory);
    EXPECT_EQ(TurnCounter(), (TurnCounterValue{0, 2}));
    EXPECT_EQ(ColoursOf(Facelets), colours);
    while (PlaybackQueue.PlaybackActive) test::TickWithoutPaint();
    EXPECT_EQ(MoveHistory.HistoryLength, 2);
    EXPECT_EQ(MoveHistory.Entries[1], 9);
    EXPECT_EQ(MoveHistory.Entries[2], 13);
}

TEST_F(Commands, FaceMarkersToggleAndRepaintTheCube) {
    DispatchCommand(CommandFaceMarkers);
    EXPECT_EQ(Painter.FaceMarkers, true);
    EXPECT_FALSE(platform.Invalidated.empty());
    EXPECT_EQ(platform.Updates, 1);
    DispatchCommand(CommandFaceMarkers);
    EXPECT_EQ(Painter.FaceMarkers, false);
}

// Reverse waits for the running turn, as undo and redo do: the turn is in the history already
// but not yet in the colours, and would land on the reversed cube.
TEST_F(Commands, ReverseWaitsForTheRunningTurn) {
    ApplyMove(7);
    DispatchCommand(CommandClearHistory);
    const ColourSnapshot start = ColoursOf(Facelets);
    StartTurn(2);
    RecordMove();
    TicksOfTheTurn();
    StartTurn(9);
    RecordMove();
    test::TickWithoutPaint(); // part of the way
    const MoveHistoryState history = MoveHistory;
    EXPECT_EQ(CommandAllowed(CommandReverse), false);
    DispatchCommand(CommandReverse);
    EXPECT_EQ(MoveHistory, history);
    TicksOfTheTurn();
    const ColourSnapshot present = ColoursOf(Facelets);
    DispatchCommand(CommandReverse);
    EXPECT_EQ(ColoursOf(Facelets), start);
    EXPECT_EQ(TurnCounterText(), "Turns=2/2");
    // Undo plays the turns forward again, back to the present position.
    for (int i = 0; i < 2; ++i) {
        DispatchCommand(CommandUndo);
        TicksOfTheTurn();
    }
    EXPECT_EQ(ColoursOf(Facelets), present);
}

// Reverse brings the cube back to where the history began and turns the history round, so that
// each undo plays the old turns forward, oldest first; twice, it restores both.
TEST_F(Commands, ReverseTurnsTheHistoryRound) {
    const std::vector<int> made = {3, 16, 9, 0};
    for (int code : made) {
        ApplyMove(code);
        RecordMoveCode(code);
    }
    const ColourSnapshot present = ColoursOf(Facelets);
    const MoveHistoryState history = MoveHistory;
    DispatchCommand(CommandReverse);
    EXPECT_EQ(IsSolved(), true);
    EXPECT_EQ(MoveHistory.HistoryPosition, 4);
    EXPECT_EQ(MoveHistory.HistoryLength, 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(MoveHistory.Entries[k], InverseMove(made[4 - k])) << k;
    EXPECT_EQ(platform.WholeInvalidations, 1);
    // Undo now plays the old turns forward.
    for (size_t i = 0; i < made.size(); ++i) {
        DispatchCommand(CommandUndo);
        EXPECT_EQ(Animation.TurnCode, made[i]) << i;
        TicksOfTheTurn();
    }
    EXPECT_EQ(ColoursOf(Facelets), present);

    // Twice: as before.
    test::StartCore();
    for (int code : made) {
        ApplyMove(code);
        RecordMoveCode(code);
    }
    DispatchCommand(CommandReverse);
    DispatchCommand(CommandReverse);
    EXPECT_EQ(ColoursOf(Facelets), present);
    EXPECT_EQ(MoveHistory, history);
    // Refused after an undo (position below the length).
    owned::MoveHistory.HistoryPosition = 3;
    DispatchCommand(CommandReverse);
    EXPECT_EQ(ColoursOf(Facelets), present);
}

} // namespace
} // namespace tesseron
