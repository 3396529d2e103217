// Replay files and macros through the commands' own functions: saving and loading with the file
// dialogs answered by the recording platform, the readers on hand-made and malformed files,
// the macro table and menu, and the shipped replays and macros played to their end.

#include "ui/macro_files.h"
#include "ui/replay_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "base/program_folder.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/notation.h"
#include "render/faces_in_view.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "support/unprivileged_child.h"
#include "ui/commands.h"
#include "ui/construct.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::int8_t>;

const std::string Data = TESSERON_TEST_DATA "/";

ColourLine SolvedColours() {
    FaceletArray cube;
    BuildSolved(cube);
    return ColoursOf(cube);
}

std::string SolvedLine() {
    FaceletArray cube;
    BuildSolved(cube);
    return FormatColourLine(cube);
}

ColourLine ColoursAfter(const std::vector<int>& codes) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int c : codes) ApplyMove(cube, c);
    return ColoursOf(cube);
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string Lines(const std::vector<int>& values) {
    std::string text;
    for (int v : values) text += std::to_string(v) + "\n";
    return text;
}

Entries QueueEntries() {
    return Entries(PlaybackQueue.Entries.begin(),
                   PlaybackQueue.Entries.begin() + PlaybackQueue.PlaybackLength);
}

Entries HistoryEntries() {
    return Entries(MoveHistory.Entries.begin() + 1,
                   MoveHistory.Entries.begin() + 1 + MoveHistory.HistoryLength);
}

// Each test has a program folder of its own, removed afterwards.
class Files : public test::ProgramFolderTest {
  protected:
    Files() : ProgramFolderTest("files") {}
    void SetUp() override {
        ProgramFolderTest::SetUp();
        test::FitIdentityView();
    }

    std::string Path(const std::string& name) const { return Folder + name; }
    void Put(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(Path(name)).parent_path());
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Turns made by hand, each completed at once.
    static void Turn(const std::vector<int>& codes) {
        for (int c : codes) {
            StartTurn(c);
            RecordMove();
            CompleteTurn();
        }
    }
    static void Undo(int steps) {
        for (int i = 0; i < steps; ++i) {
            ASSERT_TRUE(UndoStep());
            CompleteTurn();
        }
    }
    static void CompleteTurn() {
        while (Animation.TurnCode != -1) AdvanceTurn();
    }
    // The timer until the playback has ended and the cube is at rest.
    static void PlayToTheEnd() {
        for (int ticks = 0; ticks < 100000; ++ticks) {
            if (!PlaybackQueue.PlaybackActive && Animation.TurnCode == -1) return;
            test::TickWithoutPaint();
        }
        FAIL() << "the playback does not end";
    }

    void SaveAs(const std::string& name) {
        platform.FileAnswers.push_back(Path(name));
        SaveReplay();
    }
    void LoadFrom(const std::string& path) {
        platform.FileAnswers.push_back(path);
        LoadReplay();
    }

    test::ScopedRecordingPlatform platform;
};

using Message = std::pair<std::string, std::string>;
const Message Saved{"Replay saved succesfully!", "Cube"};
const Message CannotOpen{"Cannot open file", "Error"};

// --- Saving and loading ---

TEST_F(Files, SavedReplayLoadsToTheSameStartAndPlaysToTheSameCube) {
    Turn({3, 16, 7});
    ApplyMove(9); // a start that is not solved: the history began here
    ClearHistory();
    const ColourLine start = ColoursOf(Facelets);
    Turn({0, 14, 11, 5, 17, 12});
    const ColourLine end = ColoursOf(Facelets);

    SaveAs("game.tsn");
    EXPECT_EQ(platform.Messages, std::vector<Message>{Saved});
    // The colour line, then one code per line; the cube itself is as it was.
    const std::string line = FormatColourLine(Facelets);
    FaceletArray startCube = Facelets;
    SetColours(startCube, start);
    EXPECT_EQ(Get("game.tsn"), FormatColourLine(startCube) + "\n" + Lines({0, 14, 11, 5, 17, 12}));
    EXPECT_EQ(FormatColourLine(Facelets), line);

    ResetToSolved();
    LoadFrom(Path("game.tsn"));
    EXPECT_EQ(ColoursOf(Facelets), start); // at once, before the first tick
    EXPECT_EQ(QueueEntries(), (Entries{0, 14, 11, 5, 17, 12}));
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), end);
    EXPECT_EQ(HistoryEntries(), (Entries{0, 14, 11, 5, 17, 12}));
    EXPECT_EQ(MoveHistory.HistoryPosition, 6);
}

TEST_F(Files, AnEmptyHistorySavesThePositionAloneAndLoadingItPlaysNothing) {
    ApplyMove(4);
    ApplyMove(13);
    const ColourLine here = ColoursOf(Facelets);
    SaveAs("here.tsn");
    EXPECT_EQ(Get("here.tsn"), FormatColourLine(Facelets) + "\n");

    ResetToSolved();
    platform.Clear();
    LoadFrom(Path("here.tsn"));
    EXPECT_EQ(ColoursOf(Facelets), here);
    EXPECT_EQ(PlaybackQueue.PlaybackLength, 0);
    // Nothing plays, so the load repaints the whole window itself.
    EXPECT_EQ(platform.WholeInvalidations, 1);
    EXPECT_EQ(platform.Updates, 1);
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), here);
}

TEST_F(Files, AfterUndoTheHistoryIsSavedUpToItsPosition) {
    Turn({0, 6, 12, 2, 8});
    Undo(2);
    const ColourLine here = ColoursOf(Facelets);
    SaveAs("undone.tsn");
    // Starts where the user started and ends where the cube is now, not past it.
    EXPECT_EQ(Get("undone.tsn"), SolvedLine() + "\n" + Lines({0, 6, 12}));
    EXPECT_EQ(MoveHistory.HistoryLength, 5); // the redo part stays
    LoadFrom(Path("undone.tsn"));
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), here);
}

TEST_F(Files, ATurnStillAnimatingIsSavedAsDone) {
    Turn({5});
    StartTurn(12);
    RecordMove();
    AdvanceTurn(); // part of the way
    SaveAs("moving.tsn");
    EXPECT_EQ(Get("moving.tsn"), SolvedLine() + "\n" + Lines({5, 12}));
}

TEST_F(Files, RemovedCubiesAreSavedAsEightsAndSuchAFileStartsSolved) {
    owned::Facelets.Records[2].Colour = InteriorColour;
    owned::Facelets.Records[11].Colour = InteriorColour;
    owned::Facelets.Records[18].Colour = InteriorColour;
    SaveAs("removed.tsn");
    const std::string text = Get("removed.tsn");
    EXPECT_EQ(text.substr(0, 6), "0,0,8,");
    LoadFrom(Path("removed.tsn"));
    EXPECT_EQ(QueueEntries(), Entries{-1});
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), SolvedColours());
}

TEST_F(Files, TheDialogsStartInTheReplayFolderOrTheProgramFolder) {
    SaveReplay();
    LoadReplay();
    fs::create_directory(Path("Replay"));
    SaveReplay();
    LoadReplay();
    ASSERT_EQ(platform.FileDialogs.size(), 4u);
    const bool save[] = {true, false, true, false};
    const std::string folder[] = {Folder, Folder, Folder + "Replay", Folder + "Replay"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(platform.FileDialogs[i].Save, save[i]) << i;
        EXPECT_EQ(platform.FileDialogs[i].Filter, "Replay Files (*.tsn)") << i;
        EXPECT_EQ(platform.FileDialogs[i].Folder, folder[i]) << i;
    }
    // Cancelled: no file, no message.
    EXPECT_TRUE(platform.Messages.empty());
    EXPECT_EQ(fs::directory_iterator(Path("Replay")), fs::directory_iterator());
}

TEST_F(Files, LoadingLeavesConstructModeEmptiesTheHistoryAndStartsThePlayback) {
    Turn({1, 2, 3});
    owned::Construct.ConstructMode = true;
    owned::Construct.RemovedCubies = 0x5;
    owned::Animation.InstantTurns = true;
    LoadFrom(Data + "replay_reset_first.tsn");
    EXPECT_EQ(Construct.ConstructMode, false);
    EXPECT_EQ(Construct.RemovedCubies, 0x5);
    EXPECT_EQ(MoveHistory.HistoryLength, 0);
    EXPECT_EQ(MoveHistory.HistoryPosition, 0);
    EXPECT_EQ(PlaybackQueue.PlaybackActive, true);
    EXPECT_EQ(PlaybackQueue.PlaybackIndex, 0);
    EXPECT_EQ(Animation.InstantTurns, false);
    EXPECT_TRUE(platform.Messages.empty());
}

TEST_F(Files, AFileThatCannotBeReadChangesNothing) {
    Turn({1, 2, 3});
    fs::create_directory(Path("folder.tsn"));
    for (const std::string& path : {Path("missing.tsn"), Path("folder.tsn")}) {
        SCOPED_TRACE(path);
        const FaceletArray cube = Facelets;
        const MoveHistoryState history = MoveHistory;
        platform.Messages.clear();
        LoadFrom(path);
        EXPECT_EQ(platform.Messages, std::vector<Message>{CannotOpen});
        EXPECT_EQ(Facelets, cube);
        EXPECT_EQ(MoveHistory, history);
        EXPECT_EQ(PlaybackQueue.PlaybackActive, false);
    }
}

TEST_F(Files, AFailedSaveSaysSoAndLeavesTheOldFileAsItWas) {
    Turn({1, 2, 3});
    // No such folder.
    SaveAs("no/such/folder/game.tsn");
    EXPECT_EQ(platform.Messages, std::vector<Message>{CannotOpen});

    // The disk refuses the new file's bytes halfway.
    Put("game.tsn", "old\n");
    const std::optional<int> shown = test::RunInChild(test::ChildRights::SameUser, [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64; // less than the colour line
        setrlimit(RLIMIT_FSIZE, &limit);
        platform.Messages.clear();
        SaveAs("game.tsn");
        return platform.Messages == std::vector<Message>{CannotOpen} ? 1 : 0;
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, 1);
    EXPECT_EQ(Get("game.tsn"), "old\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

// --- The reader on hand-made and malformed files ---

TEST_F(Files, ReplayFilesAsTheyLoad) {
    const ColourLine solved = SolvedColours();
    ColourLine turned = ColoursAfter({16, 3});
    const std::string turnedLine = [&] {
        FaceletArray cube;
        BuildSolved(cube);
        SetColours(cube, turned);
        return FormatColourLine(cube);
    }();
    const struct {
        const char* Name;
        std::string Text;                  // written to the program folder when Name is no fixture
        std::optional<ColourLine> Colours; // set at load
        Entries Queue;
    } cases[] = {
        {"colour line", turnedLine + "\n12\n1\n", turned, {12, 1}},
        {"colour line with blanks and trailing text",
         " " + turnedLine + " and more\r\n12\n",
         turned,
         {12}},
        {"replay_53_colours.tsn", "", std::nullopt, {-1, 12, 1}},
        {"replay_55_colours.tsn", "", std::nullopt, {-1, 12, 1}},
        {"replay_colour_6.tsn", "", std::nullopt, {-1, 12, 1}},
        {"replay_removed_cubies.tsn", "", std::nullopt, {-1, 12, 1}},
        {"a colour above 255",
         std::string(turnedLine).replace(0, 1, "256") + "\n12\n",
         std::nullopt,
         {-1, 12}},
        // The first piece then begins with the comma and reads as 0.
        {"a comma first", "," + SolvedLine().replace(0, 1, "5") + "\n", solved, {}},
        {"replay_reset_first.tsn", "", std::nullopt, {-1, 12, 1}},
        {"255 first", "255\n12\n", std::nullopt, {-1, 12}},
        // A single move first is no colour line: it turns into a reset and is lost.
        {"replay_move_first.tsn", "", std::nullopt, {-1, 12, 1}},
        // No line is examined as a colour line: every line is a move, from the present cube.
        {"replay_empty_first_line.tsn", "", std::nullopt, {12, 1}},
        // Low bytes, atoi's reading, empty lines skipped, a tab ends a line before its number.
        {"replay_numbers.tsn", "", std::nullopt, {-1, 0, 17, -1, 2, 13, 0, 18, 100, 12}},
        {"beyond int", "\n99999999999\n-99999999999\n", std::nullopt, {-1, 0}},
        // A line longer than the buffer arrives as two: blanks, then its number.
        {"replay_long_line.tsn", "", std::nullopt, {-1, 5, 12}},
        {"empty file", "", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetToSolved();
        ApplyMove(7); // the present position
        const ColourLine present = ColoursOf(Facelets);
        const bool fixture = fs::exists(Data + c.Name);
        if (!fixture) Put("case.tsn", c.Text);
        ASSERT_TRUE(LoadReplayFile(fixture ? Data + c.Name : Path("case.tsn")));
        EXPECT_EQ(ColoursOf(Facelets), c.Colours ? *c.Colours : present);
        EXPECT_EQ(QueueEntries(), c.Queue);
        owned::PlaybackQueue.PlaybackActive = false;
    }
}

TEST_F(Files, ResetsAndEntriesAboveSeventeenPlayAsTheTimerPlaysThem) {
    Put("mixed.tsn", "\n12\n-1\n1\n18\n100\n3\n");
    ApplyMove(7);
    ASSERT_TRUE(LoadReplayFile(Path("mixed.tsn")));
    PlayToTheEnd();
    // Reset to solved after 12, then 1 and 3; 18 and 100 pass over.
    EXPECT_EQ(ColoursOf(Facelets), ColoursAfter({1, 3}));
    EXPECT_EQ(HistoryEntries(), (Entries{1, 3}));
}

TEST_F(Files, AReplayLongerThanTheQueueIsCutAtItsRoom) {
    std::vector<int> codes;
    for (int i = 0; i < PlaybackRoom + 72; ++i) codes.push_back(i * 7 % 18);
    const std::string colourLine = FormatColourLine(Facelets);
    const struct {
        std::string Text;
        Entries Head; // before the moves
    } cases[] = {
        {colourLine + "\n" + Lines(codes), {}}, // the colour line takes no room
        {"-1\n" + Lines(codes), {-1}},          // a reset does
    };
    for (const auto& c : cases) {
        Put("long.tsn", c.Text);
        owned::PlaybackQueue.Entries.fill(0);
        ASSERT_TRUE(LoadReplayFile(Path("long.tsn")));
        Entries expected = c.Head;
        for (int i = 0; expected.size() < PlaybackRoom; ++i)
            expected.push_back(static_cast<std::int8_t>(codes[i]));
        EXPECT_EQ(QueueEntries(), expected);
        EXPECT_EQ(ReadReplay(Path("long.tsn"))->Entries, expected); // the rest is not even read
        owned::PlaybackQueue.PlaybackActive = false;
    }
}

// --- Macros ---

TEST_F(Files, MacrosLoadUpToTheFirstMissingFile) {
    Put("Macro/1.mac", "First\n0\n6\n");
    Put("Macro/2.mac", "Second\r\n12\r\n\r\n13\r\n");
    Put("Macro/4.mac", "Fourth\n1\n");
    LoadMacros();
    EXPECT_EQ(MacroCount(), 2);
    EXPECT_EQ(platform.MenuTexts, (std::map<int, std::string>{{6011, "First"}, {6012, "Second"}}));
    std::vector<int> removed;
    for (int c = 6013; c <= 6026; ++c) removed.push_back(c);
    EXPECT_EQ(platform.RemovedMenuItems, removed);
    EXPECT_EQ(MacroTable.Entries[0], (MacroEntry{0, 2}));
    EXPECT_EQ(MacroTable.Entries[1], (MacroEntry{2, 2}));
    EXPECT_EQ(MacroTable.Entries[2], (MacroEntry{0, 0}));
    EXPECT_TRUE(CommandAllowed(CommandMacroFirst + 1));
    EXPECT_FALSE(CommandAllowed(CommandMacroFirst + 2));

    ASSERT_TRUE(DispatchCommand(CommandMacroFirst + 1));
    EXPECT_EQ(QueueEntries(), (Entries{12, 13}));
}

TEST_F(Files, NoMacroFilesLeaveTheMenuEmpty) {
    LoadMacros();
    EXPECT_EQ(MacroCount(), 0);
    EXPECT_TRUE(platform.MenuTexts.empty());
    EXPECT_EQ(platform.RemovedMenuItems.size(), 16u);
}

TEST_F(Files, MacroFilesAsTheyPlay) {
    const struct {
        const char* Name;
        std::string Text;
        std::string Title;
        Entries Queue; // at the view at rest
    } cases[] = {
        // An item that plays nothing.
        {"macro_title_only.mac", "", "Only a title", {}},
        // Anything outside 0..17 resets; line ends of either kind.
        {"macro_resets.mac", "", "Resets", {12, -1, -1, -1, 1}},
        {"empty file", "", "", {}},
        {"long title", std::string(600, 'x') + "\n3\n", std::string(511, 'x'), {3}},
        // Cut at a character, never inside one.
        {"long title of two-byte characters",
         Repeat("\xc3\xa9", 515) + "\n",
         Repeat("\xc3\xa9", 511),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string text = c.Text;
        if (fs::exists(Data + c.Name)) {
            std::ifstream in(Data + c.Name, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        Put("Macro/1.mac", text);
        LoadMacros();
        ASSERT_EQ(MacroCount(), 1);
        EXPECT_EQ(MacroTable.Titles[0], c.Title);
        EXPECT_EQ(platform.MenuTexts[6011], c.Title);
        StartMacro(0);
        EXPECT_EQ(QueueEntries(), c.Queue);
        EXPECT_EQ(PlaybackQueue.PlaybackActive, true);
        owned::PlaybackQueue.PlaybackActive = false;
    }
}

TEST_F(Files, TheMoveBufferGrowsInStepsAndHoldsTheMacrosOneAfterTheOther) {
    std::vector<int> a(1000, 4), b(1000, 9), c(100, 16);
    Put("Macro/1.mac", "A\n" + Lines(a));
    Put("Macro/2.mac", "B\n" + Lines(b));
    Put("Macro/3.mac", "C\n" + Lines(c));
    LoadMacros();
    ASSERT_EQ(MacroCount(), 3);
    EXPECT_EQ(MacroTable.MoveBytes.size(), 4096u);
    EXPECT_EQ(MacroTable.Entries[0], (MacroEntry{0, 1000}));
    EXPECT_EQ(MacroTable.Entries[1], (MacroEntry{1000, 1000}));
    EXPECT_EQ(MacroTable.Entries[2], (MacroEntry{2000, 100}));
    StartMacro(1);
    EXPECT_EQ(QueueEntries(), Entries(1000, 9));
    StartMacro(2); // across the first step of the buffer
    EXPECT_EQ(QueueEntries(), Entries(100, 16));
}

TEST_F(Files, AMacroLongerThanTheQueueIsCutAtItsRoom) {
    std::vector<int> codes;
    for (int i = 0; i < PlaybackRoom + 300; ++i) codes.push_back(i % 18);
    Put("Macro/1.mac", "Long\n" + Lines(codes));
    LoadMacros();
    StartMacro(0);
    ASSERT_EQ(PlaybackQueue.PlaybackLength, PlaybackRoom);
    EXPECT_EQ(PlaybackQueue.Entries[PlaybackRoom - 1], codes[PlaybackRoom - 1]);
}

TEST_F(Files, TheSameMacroTurnsTheSlicesOfTheFacesInViewWhenItStarts) {
    // View code 12: the layer of the face seen lower right, clockwise as seen from outside it;
    // view code 0: the layer of the face on top, counterclockwise as seen from above.
    Put("Macro/1.mac", "Right then top\n12\n0\n");
    LoadMacros();
    ASSERT_EQ(FacesInView, (FacesInViewState{2, 0, 1})); // at rest: Front, Right, Top
    StartMacro(0);
    EXPECT_EQ(QueueEntries(), (Entries{12, 0})); // Right clockwise, Top counterclockwise
    owned::PlaybackQueue.PlaybackActive = false;

    // Turned a quarter about the vertical: Right lower left, Back lower right.
    owned::FacesInView = {0, 3, 1};
    StartMacro(0);
    EXPECT_EQ(QueueEntries(), (Entries{6, 0})); // Back clockwise as seen from behind
    // Translated once: turning the view now changes nothing still to come.
    owned::FacesInView = {2, 0, 4};
    EXPECT_EQ(QueueEntries(), (Entries{6, 0}));
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), ColoursAfter({6, 0}));
    EXPECT_EQ(HistoryEntries(), (Entries{6, 0}));
}

TEST_F(Files, AMacroPlaysAfterTheHistoryAndAResetEmptiesIt) {
    Turn({1, 2});
    Put("Macro/1.mac", "Then\n3\n-1\n5\n");
    LoadMacros();
    ASSERT_TRUE(DispatchCommand(CommandMacroFirst));
    PlayToTheEnd();
    EXPECT_EQ(HistoryEntries(), Entries{5});
    EXPECT_EQ(ColoursOf(Facelets), ColoursAfter({5}));
}

// --- What the program ships ---

const std::string Resources = TESSERON_RESOURCES "/";

int Colour(int facelet) { return Facelets.Records[facelet].Colour; }

// Every face alternates its own colour (corners and centre) with the opposite face's (edges).
void ExpectCheckerboard() {
    for (int f = 0; f < FaceCount; ++f)
        for (int k = 0; k < 9; ++k) EXPECT_EQ(Colour(9 * f + k), k % 2 ? 5 - f : f) << 9 * f + k;
}

// Each face shows its own colour on the 2 x 2 square around one corner and one other colour on
// the other five stickers; the squares of Right, Top and Front meet at their shared corner, and
// those of the other three at theirs: a small cube sits in the corner of the big one.
void ExpectCubeInACube() {
    // The facelets of corner 0 (Top, Right, Front) and of corner 6 (Bottom, Back, Left), by face.
    const int cornerFacelets[FaceCount] = {2, 11, 18, 35, 42, 51};
    for (int f = 0; f < FaceCount; ++f) {
        SCOPED_TRACE(f);
        // The square of the corner's position p and the centre: rows and columns of p and 1.
        const int p = cornerFacelets[f] % 9;
        int other = -1;
        for (int k = 0; k < 9; ++k) {
            const bool inSquare = (k / 3 == p / 3 || k / 3 == 1) && (k % 3 == p % 3 || k % 3 == 1);
            if (inSquare) {
                EXPECT_EQ(Colour(9 * f + k), f) << k;
            } else {
                if (other == -1) other = Colour(9 * f + k);
                EXPECT_EQ(Colour(9 * f + k), other) << k;
            }
        }
        EXPECT_NE(other, f);
    }
}

// Corners and centres solved, every edge flipped in its own place.
void ExpectSuperflip() {
    for (int f = 0; f < FaceCount; ++f)
        for (int k : {0, 2, 4, 6, 8}) EXPECT_EQ(Colour(9 * f + k), f) << 9 * f + k;
    for (int e = CornerCount; e < CubieCount; ++e) {
        const int a = CubieFaceletTable[e][0], b = CubieFaceletTable[e][1];
        EXPECT_EQ(Colour(a), FaceOf(b)) << "edge " << e;
        EXPECT_EQ(Colour(b), FaceOf(a)) << "edge " << e;
    }
}

// Each face one colour around a centre of another: six different colours around the centres.
void ExpectSixSpots() {
    std::vector<bool> used(FaceCount, false);
    for (int f = 0; f < FaceCount; ++f) {
        const int around = Colour(9 * f);
        for (int k : {1, 2, 3, 5, 6, 7, 8}) EXPECT_EQ(Colour(9 * f + k), around) << 9 * f + k;
        EXPECT_EQ(Colour(9 * f + 4), f);
        EXPECT_NE(around, f);
        EXPECT_FALSE(used[around]) << around;
        used[around] = true;
    }
}

// Only the given cubies of the top layer exchange places, the Top colour staying on top; every
// other sticker is solved.
void ExpectTopLayerSwaps(const std::vector<std::pair<int, int>>& swaps) {
    std::vector<int> expected(CubieCount);
    for (int c = 0; c < CubieCount; ++c) expected[c] = c;
    for (auto [a, b] : swaps) std::swap(expected[a], expected[b]);
    for (int slot = 0; slot < CubieCount; ++slot) EXPECT_EQ(IdentifyCubie(slot), expected[slot]);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(Colour(9 + k), 1);
    for (int c = 0; c < CubieCount; ++c) {
        if (expected[c] != c) continue;
        for (int i : CubieFaceletTable[c])
            if (i >= 0) {
                EXPECT_EQ(Colour(i), FaceOf(i)) << i;
            }
    }
}

TEST_F(Files, TheShippedMacrosPlayWhatTheyPromiseFromTheSolvedCube) {
    const struct {
        const char* Title;
        std::function<void()> Expect;
    } macros[] = {
        {"Checkerboard", ExpectCheckerboard},
        {"Cube in a cube", ExpectCubeInACube},
        {"Superflip", ExpectSuperflip},
        {"Six spots", ExpectSixSpots},
        // Corners Top-Right-Front and Top-Back-Right, edges Top-Right and Left-Top.
        {"T-perm",
         [] {
             ExpectTopLayerSwaps({{0, 3}, {8, 16}});
         }},
        // Edges Front-Top with Back-Top, Top-Right with Left-Top.
        {"H-perm",
         [] {
             ExpectTopLayerSwaps({{12, 15}, {8, 16}});
         }},
    };
    owned::ProgramFolder = Resources;
    LoadMacros();
    ASSERT_EQ(MacroCount(), static_cast<int>(std::size(macros)));
    ASSERT_EQ(FacesInView, (FacesInViewState{2, 0, 1}));
    for (int k = 0; k < MacroCount(); ++k) {
        SCOPED_TRACE(macros[k].Title);
        EXPECT_EQ(MacroTable.Titles[k], macros[k].Title);
        ResetToSolved();
        ASSERT_TRUE(DispatchCommand(CommandMacroFirst + k));
        PlayToTheEnd();
        macros[k].Expect();
        EXPECT_FALSE(IsSolved());
    }
}

TEST_F(Files, TheShippedSolutionSolvesTheShippedScramble) {
    LoadFrom(Resources + "Replay/Scramble.tsn");
    EXPECT_EQ(ColoursOf(Facelets), SolvedColours());
    PlayToTheEnd();
    EXPECT_EQ(MoveHistory.HistoryLength, 25);
    // What the program writes of it is the file itself.
    SaveAs("again.tsn");
    std::ifstream in(Resources + "Replay/Scramble.tsn", std::ios::binary);
    EXPECT_EQ(Get("again.tsn"), std::string(std::istreambuf_iterator<char>(in), {}));

    const ColourLine scrambled = ColoursOf(Facelets);
    ResetToSolved();
    LoadFrom(Resources + "Replay/Solution.tsn");
    EXPECT_EQ(ColoursOf(Facelets), scrambled);
    PlayToTheEnd();
    EXPECT_EQ(ColoursOf(Facelets), SolvedColours());
    EXPECT_EQ(platform.Messages, std::vector<Message>{Saved});
}

} // namespace
} // namespace tesseron
