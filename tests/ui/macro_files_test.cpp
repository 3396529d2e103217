// SPDX-License-Identifier: GPL-3.0-or-later
// Macros through the commands' own functions: the macro table and menu, macro files as they
// play, and the shipped macros played from the solved cube.

#include "ui/macro_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/notation.h"
#include "support/core_state.h"
#include "support/file_test_fixture.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "ui/commands.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;
using namespace test;

class MacroFiles : public FileTest {
  protected:
    MacroFiles() : FileTest("macros") {}
};

// --- Macros ---

TEST_F(MacroFiles, MacrosLoadUpToTheFirstMissingFile) {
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

TEST_F(MacroFiles, NoMacroFilesLeaveTheMenuEmpty) {
    LoadMacros();
    EXPECT_EQ(MacroCount(), 0);
    EXPECT_TRUE(platform.MenuTexts.empty());
    EXPECT_EQ(platform.RemovedMenuItems.size(), 16u);
}

TEST_F(MacroFiles, MacroFilesAsTheyPlay) {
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

TEST_F(MacroFiles, TheMoveBufferGrowsInStepsAndHoldsTheMacrosOneAfterTheOther) {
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

TEST_F(MacroFiles, AMacroLongerThanTheQueueIsCutAtItsRoom) {
    std::vector<int> codes;
    for (int i = 0; i < PlaybackRoom + 300; ++i) codes.push_back(i % 18);
    Put("Macro/1.mac", "Long\n" + Lines(codes));
    LoadMacros();
    StartMacro(0);
    ASSERT_EQ(PlaybackQueue.PlaybackLength, PlaybackRoom);
    EXPECT_EQ(PlaybackQueue.Entries[PlaybackRoom - 1], codes[PlaybackRoom - 1]);
}

TEST_F(MacroFiles, TheSameMacroTurnsTheSlicesOfTheFacesInViewWhenItStarts) {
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

TEST_F(MacroFiles, AMacroPlaysAfterTheHistoryAndAResetEmptiesIt) {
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

TEST_F(MacroFiles, TheShippedMacrosPlayWhatTheyPromiseFromTheSolvedCube) {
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

} // namespace
} // namespace tesseron
