// SPDX-License-Identifier: GPL-3.0-or-later
// Moves and positions as text through the recording platform: Enter moves plays what is typed as
// a macro plays, Copy moves and Copy position put the history and the position on the clipboard
// in cubers' notation, and Paste plays moves or sets a position, or refuses anything else with a
// warning that says why and changes nothing.

#include "ui/move_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cube.h"
#include "model/facelet_string.h"
#include "model/move_notation.h"
#include "support/file_test_fixture.h"
#include "support/owned_state.h"
#include "ui/commands.h"
#include "ui/macro_files.h"

namespace tesseron {
namespace {

using namespace test;

// The codes of a move sequence at the start view, where view-relative codes are the program's.
std::vector<int> Codes(const char* text) { return ParseMoves(text).value(); }

// The solved cube after R, and after R then U, as cubers write the facelet strings.
constexpr const char* AfterR = "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB";
constexpr const char* AfterRU = "UUUUUUFFFUBBRRRRRRRRRFFDFFDDDBDDBDDBFFDLLLLLLLLLUBBUBB";

class MoveText : public FileTest {
  protected:
    MoveText() : FileTest("move_text") {}

    // What a macro of these view-relative codes queues now, the queue then put back.
    static Entries AsAMacroQueuesThem(const std::vector<int>& codes) {
        const PlaybackQueueState queue = PlaybackQueue;
        std::vector<std::int8_t> moves(codes.begin(), codes.end());
        PlayMacroMoves(moves);
        const Entries entries = QueueEntries();
        owned::PlaybackQueue = queue;
        return entries;
    }
    static Entries AsEntries(const std::vector<int>& codes) {
        return Entries(codes.begin(), codes.end());
    }
};

TEST_F(MoveText, TheEnterMovesLineReadsMovesAndSaysWhyItCannotPlayThem) {
    const struct {
        const char* Text;
        bool Playable;
        const char* Problem;
    } cases[] = {
        {"R U R' U'", true, ""},
        {"(R U)514", true, ""}, // 1028 turns: one playback takes them all
        {"", false, ""},
        {"   ", false, ""},
        {"// a comment alone", false, "no turns"},
        {"R U X", false, "unknown token 'X' at column 5"},
        {"R U (R", false, "group '(' is not closed at column 5"},
        {"(R U)515", false, "too many turns to play at once: 1030 quarter turns, at most 1028"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const EnteredMoves moves = ReadEnteredMoves(c.Text);
        EXPECT_EQ(moves.Playable, c.Playable);
        EXPECT_EQ(moves.Problem, c.Problem);
        if (c.Playable) {
            EXPECT_EQ(moves.Codes, Codes(c.Text));
        }
    }
}

TEST_F(MoveText, EnteredMovesPlayForTheFacesInViewAsAMacroAndJoinTheHistory) {
    Turn({1});
    // Turned a quarter about the vertical: the codes are not the start view's.
    owned::FacesInView = {0, 3, 1};
    const Entries expected = AsAMacroQueuesThem(Codes("R U R' U'"));
    ASSERT_NE(expected, AsEntries(Codes("R U R' U'")));

    platform.EnterMovesAnswers.push_back("R U R' U'");
    ASSERT_TRUE(CommandAllowed(CommandEnterMoves));
    DispatchCommand(CommandEnterMoves);
    EXPECT_EQ(platform.EnterMovesDialogs, 1);
    EXPECT_EQ(QueueEntries(), expected);
    PlayToTheEnd();
    Entries history = {1};
    history.insert(history.end(), expected.begin(), expected.end());
    EXPECT_EQ(HistoryEntries(), history);
    std::vector<int> all(history.begin(), history.end());
    EXPECT_EQ(ColoursOf(Facelets), ColoursAfter(all));

    // Cancel plays nothing; nor does a macro's guard, which keeps the dialog shut.
    const FaceletArray cube = Facelets;
    DispatchCommand(CommandEnterMoves);
    EXPECT_EQ(platform.EnterMovesDialogs, 2);
    owned::Construct.ConstructMode = true;
    platform.EnterMovesAnswers.push_back("R");
    DispatchCommand(CommandEnterMoves);
    EXPECT_EQ(platform.EnterMovesDialogs, 2);
    EXPECT_EQ(Facelets, cube);
    EXPECT_EQ(HistoryEntries(), history);
    EXPECT_FALSE(PlaybackQueue.PlaybackActive);
}

TEST_F(MoveText, CopyMovesCopiesTheHistoryUpToThePositionInCubersNotation) {
    EXPECT_FALSE(CommandAllowed(CommandCopyMoves)); // nothing to copy
    Turn(Codes("R U R' U' M2 E"));
    DispatchCommand(CommandCopyMoves);
    EXPECT_EQ(platform.Clipboard, "R U R' U' M2 E");
    // Undone turns are left out.
    Undo(2);
    DispatchCommand(CommandCopyMoves);
    EXPECT_EQ(platform.Clipboard, "R U R' U' M");
    // Two inverse quarter turns are the half turn cubers write.
    Turn(Codes("R' R'"));
    DispatchCommand(CommandCopyMoves);
    EXPECT_EQ(platform.Clipboard, "R U R' U' M R2");
    // The turn still running counts as made.
    StartTurn(Codes("F").front());
    RecordMove();
    DispatchCommand(CommandCopyMoves);
    EXPECT_EQ(platform.Clipboard, "R U R' U' M R2 F");
    CompleteTurn();

    Undo(MoveHistory.HistoryPosition);
    EXPECT_FALSE(CommandAllowed(CommandCopyMoves));
    const std::size_t writes = platform.ClipboardWrites.size();
    DispatchCommand(CommandCopyMoves);
    EXPECT_EQ(platform.ClipboardWrites.size(), writes);
}

TEST_F(MoveText, CopyPositionCopiesTheFaceletStringOrSaysWhyNoneShowsThePosition) {
    Turn(Codes("R"));
    DispatchCommand(CommandCopyPosition);
    EXPECT_EQ(platform.Clipboard, AfterR);
    // The turn still running counts as made, as Copy moves counts it.
    StartTurn(Codes("U").front());
    RecordMove();
    DispatchCommand(CommandCopyPosition);
    EXPECT_EQ(platform.Clipboard, AfterRU);
    CompleteTurn();
    EXPECT_TRUE(platform.Warnings.empty());

    // In construct mode with a corner out: its stickers show the interior, no face's colour.
    owned::Construct.ConstructMode = true;
    owned::Construct.RemovedCubies = 1 << 3;
    for (int f : CubieFaceletTable[3])
        if (f >= 0) owned::Facelets.Records[f].Colour = InteriorColour;
    const std::size_t writes = platform.ClipboardWrites.size();
    ASSERT_TRUE(CommandAllowed(CommandCopyPosition));
    DispatchCommand(CommandCopyPosition);
    EXPECT_EQ(platform.ClipboardWrites.size(), writes);
    EXPECT_EQ(platform.Warnings,
              (std::vector<Message>{{"No facelet string shows this position: cubies are out of "
                                     "the cube; place them first.",
                                     "Copy position"}}));
}

TEST_F(MoveText, PasteTakesMovesAFaceletStringAndAColourLine) {
    // Moves: as Enter moves plays them, for the faces in view, after the history.
    Turn({1});
    owned::FacesInView = {0, 3, 1};
    const Entries expected = AsAMacroQueuesThem(Codes("R U R' U'"));
    platform.Clipboard = "R U R' U'";
    ASSERT_TRUE(CommandAllowed(CommandPaste));
    DispatchCommand(CommandPaste);
    EXPECT_EQ(QueueEntries(), expected);
    PlayToTheEnd();
    EXPECT_EQ(MoveHistory.HistoryLength, 5);
    EXPECT_TRUE(platform.Warnings.empty());

    // Positions: set at once as a loaded replay's start, the history emptied.
    const struct {
        const char* Form;
        std::string Text;
    } positions[] = {
        {"facelet string", AfterRU},
        {"facelet string over lines",
         "UUUUUUFFF\nUBBRRRRRR RRRFFDFFD\nDDBDDBDDB FFDLLLLLL LLLUBBUBB\n"},
        {"colour line", LineAfter(Codes("R U"))},
    };
    for (const auto& p : positions) {
        SCOPED_TRACE(p.Form);
        Turn(Codes("F F"));
        platform.Clipboard = p.Text;
        DispatchCommand(CommandPaste);
        EXPECT_EQ(ColoursOf(Facelets), ColoursAfter(Codes("R U")));
        EXPECT_EQ(MoveHistory.HistoryLength, 0);
        EXPECT_EQ(MoveHistory.HistoryPosition, 0);
        PlayToTheEnd();
        EXPECT_EQ(ColoursOf(Facelets), ColoursAfter(Codes("R U")));
        EXPECT_TRUE(platform.Warnings.empty());
    }
}

TEST_F(MoveText, PasteRefusesWhatIsNeitherWithTheReasonAndChangesNothing) {
    std::string twisted(SolvedFaceletString);
    twisted[8] = 'F', twisted[9] = 'U', twisted[20] = 'R'; // the corner U9 R1 F3 turned in place
    const struct {
        const char* What;
        std::string Text;
        std::string Reason;
    } cases[] = {
        {"an empty clipboard", "", "the clipboard holds no text"},
        {"blanks", " \n\t", "the clipboard holds no text"},
        {"words", "Hello", "unknown token 'Hello' at column 1"},
        {"a bad token", "R U R' Q", "unknown token 'Q' at column 8"},
        {"too many turns", "(R U)515",
         "too many turns to play at once: 1030 quarter turns, at most 1028"},
        {"a facelet string a letter short", std::string(SolvedFaceletString).substr(1),
         "facelet string has 53 letters, expected 54"},
        {"a twisted corner", twisted, "not a real cube: the corners are twisted (twist)"},
        {"a short colour line", "0,1,2", "colour line has 3 values, expected 54: '0,1,2'"},
        {"a colour out of range", LineAfter({}).replace(0, 1, "7"),
         "bad colour '7' at facelet 0 (expected 0..5)"},
    };
    Turn(Codes("R U"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const FaceletArray cube = Facelets;
        const MoveHistoryState history = MoveHistory;
        platform.Warnings.clear();
        platform.Clipboard = c.Text;
        DispatchCommand(CommandPaste);
        ASSERT_EQ(platform.Warnings.size(), 1u);
        EXPECT_EQ(platform.Warnings[0].first,
                  "Cannot paste: " + c.Reason +
                      "\n\nPaste takes moves such as R U R' U', a facelet string of 54 letters U R "
                      "F D L B, or a colour line of 54 numbers 0..5.");
        EXPECT_EQ(platform.Warnings[0].second, "Paste");
        EXPECT_EQ(Facelets, cube);
        EXPECT_EQ(MoveHistory, history);
        EXPECT_FALSE(PlaybackQueue.PlaybackActive);
    }

    // Refused as a macro is: nothing is read or changed.
    platform.Clipboard = AfterR;
    const FaceletArray cube = Facelets;
    for (auto set : {+[] { owned::Construct.ConstructMode = true; },
                     +[] { owned::Scramble.ScrambleRemaining = 3; }}) {
        const ConstructState construct = Construct;
        const ScrambleState scramble = Scramble;
        set();
        EXPECT_FALSE(CommandAllowed(CommandPaste));
        DispatchCommand(CommandPaste);
        EXPECT_EQ(Facelets, cube);
        owned::Construct = construct;
        owned::Scramble = scramble;
    }
}

} // namespace
} // namespace tesseron
