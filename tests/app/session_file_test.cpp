// SPDX-License-Identifier: GPL-3.0-or-later
// The session file: the program comes back as it was left (the colours, the history and its
// position, the view, the key layout), a running turn counted as completed; a damaged or foreign
// file gives the defaults; RestoreSession=0 neither reads nor writes it.

#include "app/session_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "app/input_router.h"
#include "app/startup.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "model/cube.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/faces_in_view.h"
#include "render/lattice.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "ui/commands.h"
#include "ui/construct.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR, LF and NUL bytes as they are, so texts compare byte for byte. A file that
// cannot be opened reads as an empty string, not as an error.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
// text is in the file before the next call reads it. The folder must exist already.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// What a restore puts back, as the program holds it.
struct Restored {
    ColourSnapshot Colours;
    MoveHistoryState History;
    Matrix3 View;
    double Top, Left, Right;
    int KeyLayout;
    // The doubles are compared with no tolerance, so a restored view or slider angle must be the
    // very number that was saved.
    friend bool operator==(const Restored&, const Restored&) = default;
};

// Taken from the program's global state. The braces fill Restored by position, so the order here
// must follow the order of its members.
Restored Now() {
    return {ColoursOf(Facelets),
            MoveHistory,
            ViewMatrix,
            Sliders.TopSliderAngle,
            Sliders.LeftSliderAngle,
            Sliders.RightSliderAngle,
            Input.KeyLayoutMode};
}

// Built by hand, not read from a fresh start, so a start-up that leaves something over from the
// file shows as a difference: a solved cube, no history, the identity view, three slider angles of
// 0 and key layout 0.
Restored Defaults() {
    FaceletArray solved;
    BuildSolved(solved);
    return {ColoursOf(solved), MoveHistoryState{}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 0, 0, 0, 0};
}

class SessionFile : public test::ProgramFolderTest {
  protected:
    SessionFile() : ProgramFolderTest("session") {}
    void SetUp() override {
        ProgramFolderTest::SetUp();
        test::FitIdentityView();
    }

    std::string SessionPath() const { return Folder + "Tesseron.session"; }

    // The program started again in this folder, as its main() and window do.
    void Restart() {
        // The process itself goes on, so a value kept in memory could pass for a restored one.
        // Tests that compare with the state before the restart therefore save first, then change
        // the state or rely on these calls to set it anew.
        InitialiseState(Folder, 7);
        CreateDrawingObjects();
        StartView();
    }

    static void Tick() { OnTimerTick(); }
    static void UntilAtRest() {
        // A turn code of NoMove is not enough: a scramble or a playback may still have turns to
        // make. The limit of 10000 ticks ends the loop if the cube does not come to rest.
        for (int i = 0; i < 10000 && (Animation.TurnCode != NoMove || CubeBusyNow()); ++i) Tick();
    }
    // Covers turns still to come, not the one that is running; UntilAtRest checks that separately.
    static bool CubeBusyNow() {
        return Scramble.ScrambleRemaining != 0 || PlaybackQueue.PlaybackActive;
    }
    // Waits for the turn to finish, so the next key meets a cube at rest and every press in a row
    // adds its own history entry.
    static void PressDigit(int digit) {
        OnKeyDown(DigitKey(digit), false);
        OnKeyUp();
        UntilAtRest();
    }
    static void Command(int command) {
        ASSERT_TRUE(OnCommand(command));
        UntilAtRest();
    }

    // Undo to the start of the history, then redo to its end: the colours and the position after
    // each step.
    static std::vector<std::pair<ColourSnapshot, int>> UndoRedoWalk() {
        // Records n undo steps from position n, then one redo step for each entry of the whole
        // history. It ends at the history's end, not where it began, so a session to be compared
        // must be saved before the walk.
        std::vector<std::pair<ColourSnapshot, int>> walk;
        while (CanUndo()) {
            OnCommand(CommandUndo);
            UntilAtRest();
            walk.emplace_back(ColoursOf(Facelets), MoveHistory.HistoryPosition);
        }
        while (CanRedo()) {
            OnCommand(CommandRedo);
            UntilAtRest();
            walk.emplace_back(ColoursOf(Facelets), MoveHistory.HistoryPosition);
        }
        return walk;
    }

    test::ScopedRecordingPlatform platform;
};

// --- The round trip ---

TEST_F(SessionFile, ARestartComesBackAsItWasLeftAndUndoAndRedoWalkTheSamePositions) {
    // Seven turns and three undos leave position 4 of 7: turns on both sides of the position, so
    // the file has to keep the undone ones as well.
    for (int digit : {7, 3, 1, 9, 2, 8, 1}) PressDigit(digit);
    Command(CommandUndo);
    Command(CommandUndo);
    Command(CommandUndo);
    OnKeyDown(Key::Left, false); // the view, by the arrow keys
    OnKeyDown(Key::Up, false);
    OnKeyUp();
    RotateViewZ(-37.5); // and a rotation no key makes
    SetSliderAngle(SliderId::Top, 35.0);
    SetSliderAngle(SliderId::Right, -120.25);
    OnKeyDown(Key::Digit5, false); // key layout 1, then 2
    OnKeyUp();
    OnKeyDown(Key::Pad5, false);
    OnKeyUp();
    const Restored left = Now();
    ASSERT_EQ(left.History.HistoryLength, 7);
    ASSERT_EQ(left.History.HistoryPosition, 4);
    ASSERT_EQ(left.KeyLayout, 2);
    ASSERT_NE(left.View, Defaults().View);

    ASSERT_TRUE(SaveSession());
    // Walked after the save, because the walk itself moves the position from 4 to 7.
    const std::vector<std::pair<ColourSnapshot, int>> walk = UndoRedoWalk();
    // Four undos back to the start, then seven redos to the end.
    ASSERT_EQ(walk.size(), 4u + 7u);

    Restart();
    // Exactly: the view's doubles included.
    EXPECT_EQ(Now(), left);
    EXPECT_EQ(Animation.TurnCode, NoMove);
    // Equal only if the colours, the position and the entries after it, which the redo steps use,
    // all came back.
    EXPECT_EQ(UndoRedoWalk(), walk);
}

TEST_F(SessionFile, TheFirstPictureIsInTheRestoredView) {
    RotateViewX(40);
    RotateViewY(-25);
    ASSERT_TRUE(SaveSession());
    // The picture a run in that view draws after its next refresh.
    RefreshView();
    const auto expected = ScreenPointTable;
    const FacesInViewState faces = FacesInView;

    // No RefreshView follows: the start-up steps themselves must leave the picture drawn in the
    // restored view.
    Restart();
    EXPECT_EQ(ScreenPointTable, expected);
    EXPECT_EQ(FacesInView, faces);
}

// A save while something moves: the turn that runs counts as completed, the turns a scramble or
// playback has still to make are left out; the cube restored is always the one its history
// leads to.
TEST_F(SessionFile, ASaveDuringATurnCountsTheTurnAsCompleted) {
    // The expected numbers count from the three key turns made first: a new turn gives 3 + 1 = 4,
    // an undo gives position 2 while the length stays 3, and a redo after an undo is back at 3.
    const struct {
        const char* Note;
        std::function<void()> Begin; // from a cube turned by 7, 3, 1 and at rest
        int Position;                // the restored history's position
        int Length;
    } cases[] = {
        {"a key turn", [] { OnKeyDown(DigitKey(9), false); }, 4, 4},
        {"an undo", [] { OnCommand(CommandUndo); }, 2, 3},
        {"a redo",
         [] {
             // The undo has to finish first, so that the turn running at the save is the redo's.
             OnCommand(CommandUndo);
             UntilAtRest();
             OnCommand(CommandRedo);
         },
         3, 3},
        {"a scramble, three turns in",
         [] {
             OnCommand(CommandRandom);
             // With the common tick after Begin this makes five. The expected 6 is the three key
             // turns plus three scramble turns, the running one included.
             for (int i = 0; i < 4; ++i) Tick();
         },
         6, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Note);
        // The cases share one fixture, so each starts from a fresh core and sets its folder, view
        // and step again. The session file of the case before is still there, and SaveSession
        // writes over it.
        test::StartCore();
        owned::ProgramFolder = Folder;
        test::FitIdentityView();
        // A small step keeps the turn going after the single Tick below; a turn already finished
        // would test nothing here.
        owned::Settings.AnimationStep = 5; // 18 ticks a turn
        for (int digit : {7, 3, 1}) PressDigit(digit);
        c.Begin();
        Tick();
        ASSERT_NE(Animation.TurnCode, NoMove);
        ASSERT_TRUE(SaveSession());

        Restart();
        EXPECT_EQ(MoveHistory.HistoryPosition, c.Position);
        EXPECT_EQ(MoveHistory.HistoryLength, c.Length);
        FaceletArray cube;
        BuildSolved(cube);
        // History entries count from 1, and the position is the number of turns in effect. After
        // the undo this applies entries 1 and 2 and leaves out the third.
        for (int k = 1; k <= MoveHistory.HistoryPosition; ++k)
            ApplyMove(cube, MoveHistory.Entries[k]);
        EXPECT_EQ(ColoursOf(Facelets), ColoursOf(cube));
        EXPECT_EQ(Animation.TurnCode, NoMove);
        EXPECT_EQ(Scramble.ScrambleRemaining, 0);
    }
}

// --- Files that are not a session ---

// A session's text with its lines, so that each case changes one thing.
std::string ValidText() {
    // Facelets 0 and 36 have traded colours, so the cube differs from the solved default. The view
    // is a true rotation: its second row has length 0.36 + 0.64 = 1, and its product with the
    // third is 0.48 - 0.48 = 0. The slider angle 180 is the largest allowed value.
    return "Tesseron session 1\n"
           "Colours=" +
           std::string("4,0,0,0,0,0,0,0,0,1,1,1,1,1,1,1,1,1,2,2,2,2,2,2,2,2,2,3,3,3,3,3,3,3,3,3,") +
           "0,4,4,4,4,4,4,4,4,5,5,5,5,5,5,5,5,5\n"
           "History=13,4,16\n"
           "Position=2\n"
           "View=1,0,0,0,0.6,-0.8,0,0.8,0.6\n"
           "Sliders=10,-20.5,180\n"
           "KeyLayout=1\n";
}

// Changes the first match alone. If `from` does not occur, the result is a short "(no ...)" note
// in place of the text.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return "(no " + from + ")";
    return text.replace(at, from.size(), to);
}

TEST_F(SessionFile, AValidFileIsPutBackAsItSays) {
    Write(SessionPath(), ValidText());
    Restart();
    EXPECT_EQ(Facelets.Records[0].Colour, 4);
    EXPECT_EQ(Facelets.Records[36].Colour, 0);
    EXPECT_EQ(MoveHistory.HistoryLength, 3);
    EXPECT_EQ(MoveHistory.HistoryPosition, 2);
    // The third entry lies beyond position 2 and must still be there for a redo.
    EXPECT_EQ(MoveHistory.Entries[3], 16);
    EXPECT_EQ(ViewMatrix[1][2], -0.8);
    EXPECT_EQ(Sliders.LeftSliderAngle, -20.5);
    EXPECT_EQ(Sliders.RightSliderAngle, 180.0);
    EXPECT_EQ(Input.KeyLayoutMode, 1);
}

TEST_F(SessionFile, ADamagedOrForeignFileGivesTheDefaults) {
    const std::string valid = ValidText();
    // Most cases alter one detail of the valid text, so a rejection comes from that detail. The
    // shearing view, for instance, has a second row of 0.3,0.6,-0.8, no longer at right angles to
    // the first.
    const struct {
        const char* Note;
        std::string Text;
    } cases[] = {
        {"empty", ""},
        {"the first line alone", "Tesseron session 1\n"},
        {"another version", Replace(valid, "session 1", "session 2")},
        {"another program's", Replace(valid, "Tesseron session", "Cube session")},
        {"a settings file", "AStep=10.000000\nHideBars=1\nRotBy=1\n"},
        {"a replay", "-1\n13\n4\n16\n"},
        {"cut before the last line", valid.substr(0, valid.rfind("KeyLayout"))},
        {"no line end at the end", valid.substr(0, valid.size() - 1)},
        {"an empty line at the end", valid + "\n"},
        {"a line too many", valid + "KeyLayout=1\n"},
        {"CR LF line ends",
         Replace(Replace(valid, "=2\n", "=2\r\n"), "session 1\n", "session 1\r\n")},
        {"keys out of order",
         Replace(Replace(valid, "Position=2\n", ""), "KeyLayout=1\n", "KeyLayout=1\nPosition=2\n")},
        {"a key in another case", Replace(valid, "Position=", "position=")},
        {"a space before the '='", Replace(valid, "Position=", "Position =")},
        {"a space in a value", Replace(valid, "History=13,4", "History=13, 4")},
        {"a plus sign", Replace(valid, "Position=2", "Position=+2")},
        {"53 colours", Replace(valid, "Colours=4,", "Colours=")},
        {"55 colours", Replace(valid, "Colours=4,", "Colours=4,4,")},
        {"colour 6", Replace(valid, "Colours=4,", "Colours=6,")},
        {"a move code 18", Replace(valid, "History=13", "History=18")},
        {"an empty code", Replace(valid, "History=13,4", "History=13,,4")},
        {"1025 history entries", Replace(
                                     valid, "History=13,4,16",
                                     "History=" +
                                         [] {
                                             std::string codes = "0";
                                             // One code and 1024 more make 1025, in 2049
                                             // characters. Position=2 still fits this history, so
                                             // the number of entries is what gets the file
                                             // refused.
                                             for (int i = 1; i < 1025; ++i) codes += ",0";
                                             return codes;
                                         }())},
        {"the position beyond the history", Replace(valid, "Position=2", "Position=4")},
        {"a negative position", Replace(valid, "Position=2", "Position=-1")},
        {"a position that is no number", Replace(valid, "Position=2", "Position=two")},
        {"a view that scales", Replace(valid, "View=1,", "View=2,")},
        {"a view that shears", Replace(valid, "0,0.6,-0.8", "0.3,0.6,-0.8")},
        {"eight view entries", Replace(valid, "View=1,0,", "View=1,")},
        {"infinity in the view", Replace(valid, "View=1,0,0,0,0.6", "View=1,0,0,0,inf")},
        {"NaN in the view", Replace(valid, "View=1,0,0,0,0.6", "View=1,0,0,0,nan")},
        {"a slider beyond 180", Replace(valid, "Sliders=10", "Sliders=180.5")},
        {"two slider angles", Replace(valid, "Sliders=10,", "Sliders=")},
        {"key layout 3", Replace(valid, "KeyLayout=1", "KeyLayout=3")},
        {"a NUL byte in a line", Replace(valid, "Position=2", std::string("Position=2\0x", 12))},
        {"a line too long",
         Replace(valid, "History=13,4,16", "History=13,4,16" + std::string(5000, ' '))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Note);
        Write(SessionPath(), c.Text);
        // Three levels are checked: the text alone, the file, and a whole start. The last shows
        // that nothing is restored in part: with KeyLayout=3 the six lines before it are valid,
        // yet the colours and the history stay at their defaults.
        EXPECT_FALSE(ParseSession(c.Text)) << c.Text;
        EXPECT_FALSE(ReadSessionFile(SessionPath()));
        Restart();
        EXPECT_EQ(Now(), Defaults());
    }
    // Names that are no regular file.
    fs::remove(SessionPath());
    // Opening a pipe that has no writer can block, and /dev/zero has no end, so a plain read of
    // either would hang the start. "missing" has no branch below and leaves nothing at the path.
    for (const std::string kind : {"missing", "folder", "named pipe", "link to /dev/zero"}) {
        SCOPED_TRACE(kind);
        std::error_code ignored;
        // Clears what the previous round made. For a link this removes the link itself, not its
        // target.
        fs::remove_all(SessionPath(), ignored);
        if (kind == "folder") fs::create_directory(SessionPath());
        if (kind == "named pipe") {
            ASSERT_EQ(mkfifo(SessionPath().c_str(), 0600), 0);
        }
        if (kind == "link to /dev/zero") fs::create_symlink("/dev/zero", SessionPath());
        Restart();
        EXPECT_EQ(Now(), Defaults());
    }
}

// --- When nothing is kept ---

TEST_F(SessionFile, RestoreSessionZeroNeitherReadsNorWritesTheFile) {
    Write(SessionPath(), ValidText());
    // Must be in place before Restart, which is when the setting is read.
    Write(Folder + "Tesseron.ini", "RestoreSession=0\n");
    Restart();
    EXPECT_EQ(Settings.RestoreSession, 0);
    EXPECT_EQ(Now(), Defaults());

    // Makes the state differ from the file, so a save that did happen would show in the text.
    PressDigit(7);
    EXPECT_FALSE(SaveSession());
    EXPECT_EQ(Read(SessionPath()), ValidText());
    // Nor does the option dialogs' OK, which saves the settings.
    platform.RotationAnswer = [](const RotationChoices& shown) { return shown; };
    OnCommand(CommandRotateOptions);
    // Saving the settings rewrites this file, and the setting has to survive that, or the next
    // start would restore sessions again.
    EXPECT_NE(Read(Folder + "Tesseron.ini").find("RestoreSession=0\n"), std::string::npos);
    EXPECT_EQ(Read(SessionPath()), ValidText());
}

TEST_F(SessionFile, TheOptionDialogsOkSavesTheSessionWithTheSettings) {
    Restart();
    PressDigit(7);
    platform.RotationAnswer = [](const RotationChoices& shown) { return shown; };
    OnCommand(CommandRotateOptions);
    const std::optional<SessionData> saved = ReadSessionFile(SessionPath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, CurrentSession());
    // The saved list starts at index 0, while the program's history starts at entry 1.
    EXPECT_EQ(saved->History,
              (std::vector<std::int8_t>{static_cast<std::int8_t>(MoveHistory.Entries[1])}));
}

TEST_F(SessionFile, InConstructModeTheFileKeepsTheSessionFromBefore) {
    PressDigit(7);
    ASSERT_TRUE(SaveSession());
    const std::string before = Read(SessionPath());
    Command(CommandConstruct);
    ASSERT_TRUE(Construct.ConstructMode);
    // A refused save returns false and must leave the earlier file as it was, so the bytes are
    // compared too.
    EXPECT_FALSE(SaveSession());
    EXPECT_EQ(Read(SessionPath()), before);
}

TEST_F(SessionFile, NoProgramFolderKeepsNoSession) {
    // Without a folder there is no place for the file: both saving and restoring report false.
    owned::ProgramFolder.clear();
    EXPECT_FALSE(SaveSession());
    EXPECT_FALSE(RestoreSavedSession());
}

TEST_F(SessionFile, AnInstalledProgramKeepsItInTheUserDataFolderMadeOnTheFirstSave) {
    const std::string data = Folder + "home/.local/share/tesseron/";
    // Nothing here creates these folders, so the save has to make the whole path down to
    // home/.local/share/tesseron/ itself.
    owned::FileFolders = {FileLayout::Installed, Folder + "share/", Folder + "config/", data,
                          Folder + "share/"};
    EXPECT_EQ(SessionFilePath(), data + "Tesseron.session");
    PressDigit(7);
    ASSERT_TRUE(SaveSession());
    EXPECT_TRUE(ReadSessionFile(data + "Tesseron.session"));
    EXPECT_FALSE(fs::exists(Folder + "Tesseron.session"));
}

TEST_F(SessionFile, TheTextRoundTripsEveryValueExactly) {
    SessionData s;
    for (int i = 0; i < FaceletCount; ++i) s.Colours[i] = static_cast<std::int8_t>(i % 6);
    // A full history with the position at its end, the largest session the format has to carry.
    for (int i = 0; i < HistoryRoom; ++i) s.History.push_back(static_cast<std::int8_t>(i % 18));
    s.Position = HistoryRoom;
    // A rotation's entries with all their digits, negative zero among them.
    const Matrix3 r = RotationX(1.0 / 3.0);
    // ParseSession refuses a view that is not a rotation, so the entries come from a real one, and
    // just one of them is replaced by -0.0.
    s.View = {{{r[0][0], -0.0, r[0][2]}, r[1], r[2]}};
    // The lower limit, a tiny number, and the last double below 180. Printed with six decimals the
    // latter two would come back as 0 and 180.
    s.SliderAngles = {-180.0, 1e-300, 179.99999999999997};
    s.KeyLayout = 2;
    const std::string text = SessionText(s);
    const std::optional<SessionData> back = ParseSession(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, s);
    // -0.0 == 0.0 holds for doubles, so the comparison above cannot tell a lost sign; comparing
    // the texts can.
    EXPECT_EQ(SessionText(*back), text);
}

} // namespace
} // namespace tesseron
