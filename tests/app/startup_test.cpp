// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "animation/turn.h"
#include "app/input_router.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "input/drag.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/random.h"
#include "render/colours.h"
#include "render/faces_in_view.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "support/core_state.h"
#include "support/cube_fixtures.h"
#include "support/owned_state.h"
#include "support/temp_folder.h"
#include "ui/construct.h"
#include "ui/macro_files.h"

namespace tesseron {
namespace {

// Checks how the program folder is cut from a path, and that start-up brings the shared global
// state to known values. The start-up tests call InitialiseState with a temporary folder and a
// fixed seed, then read the globals. One first dirties those globals, so a value that start-up
// leaves alone shows up as a mismatch. The other puts a settings file in the folder beforehand and
// expects its values to win over the defaults.
TEST(ProgramFolder, CutAfterTheLastSlash) {
    const struct {
        const char* Path;
        const char* Folder;
    } cases[] = {{"/usr/lib/tesseron/tesseron", "/usr/lib/tesseron/"},
                 {"/tesseron", "/"},
                 {"/a/b/", "/a/b/"},
                 {"", ""}};
    // The slash itself is kept, so "/tesseron" gives "/" and "/a/b/" comes back whole. An empty
    // path gives an empty folder.
    for (const auto& c : cases) EXPECT_EQ(ProgramFolderOf(c.Path), c.Folder) << c.Path;
}

// Gives each test a temporary folder to pass to InitialiseState as the program folder.
class StartUp : public test::CoreTest {
  protected:
    test::TempFolder temp_{"startup"};
    // Must stay declared after temp_: members are initialised in declaration order, and this one
    // reads temp_.Path().
    const std::string folder_ = temp_.Path();
};

// Every piece of state a run leaves behind, changed from its start value.
void DirtyEveryState() {
    // The values set here must differ from the start values, such as a step of 3 against 10, or
    // the later comparisons would pass without any reset. A new piece of state needs a change here
    // and a matching check in the test below.
    owned::Settings = {3, 0, 0};
    SeedRandom(99);
    Rand();
    ApplyMove(5);
    RecordMoveCode(3);
    owned::PlaybackQueue.PlaybackActive = true;
    owned::PlaybackQueue.Entries[2] = 9;
    owned::Scramble = {4, 7};
    StartTurn(7);
    owned::Animation.TurnAngle = 40;
    owned::Animation.InstantTurns = true;
    owned::VertexTable.Vertices[3].x = 99;
    owned::ViewVertexTable[5].y = 3;
    RotateViewY(30);
    owned::ScreenPointTable[9] = {4, 4};
    owned::Projection.ViewScale = 12;
    owned::FacesInView = {4, 5, 3};
    owned::ColourTable[2] = 0x123456;
    CreateDrawingObjects();
    owned::Painter = {1, 13, 20, 30, "Turns=1/1"};
    owned::Sliders.TopSliderAngle = 30;
    owned::Sliders.LeftSliderRect = {1, 2, 3, 4};
    owned::Drag.Mode = DragMode::Facelet;
    owned::ViewDrag.DragFace = 4;
    owned::Construct = {1, 5};
    AddMacro({"Title", {1, 2, 3}});
    owned::Input = {2, 6};
    owned::ProgramFolder = "/elsewhere/";
    owned::FileFolders = {FileLayout::Installed, "/s/", "/c/", "/u/", "/m/"};
}

// Start-up puts every value at its start value, whatever a run before left behind (the test
// does not reset anything itself), and the generator at the seed given.
TEST_F(StartUp, EveryStateStartsAtItsStartValue) {
    DirtyEveryState();
    // No settings file has been written to folder_, so the defaults are what must remain.
    InitialiseState(folder_, 7);

    // The values start-up gives, written out.
    EXPECT_EQ(Settings.AnimationStep, 10.0);
    EXPECT_EQ(Settings.HideSliders, 1);
    EXPECT_EQ(Settings.RotationMode, 1);
    EXPECT_EQ(Animation.TurnCode, -1);
    EXPECT_EQ(Animation.TurnAngle, 0.0);
    EXPECT_EQ(Animation.TurnAxis, 0);
    EXPECT_EQ(Animation.InstantTurns, false);
    EXPECT_EQ(Input.KeyLayoutMode, 0);
    EXPECT_EQ(Input.KeyRepeatCount, 0);
    EXPECT_EQ(Scramble.ScrambleRemaining, 0);
    EXPECT_EQ(Scramble.LastScrambleMove, 0);
    EXPECT_EQ(Painter.FaceMarkers, false);
    EXPECT_EQ(Painter.StatusTextHeight, 0);
    EXPECT_EQ(Construct.ConstructMode, false);
    EXPECT_EQ(Construct.RemovedCubies, 0);
    EXPECT_EQ(ProgramFolder, folder_);
    EXPECT_EQ(FileFolders, FileFoldersState{});

    // And each state as a whole.
    EXPECT_EQ(Settings, SettingsState{});
    // Comparing with a default-constructed state follows a changed default silently, which is why
    // the main values are also spelled out above. The cube has its solved facelets built for the
    // comparison instead.
    FaceletArray solved;
    BuildSolved(solved);
    EXPECT_EQ(Facelets, solved);
    EXPECT_EQ(MoveHistory, MoveHistoryState{});
    EXPECT_EQ(PlaybackQueue, PlaybackQueueState{});
    EXPECT_EQ(Scramble, ScrambleState{});
    EXPECT_EQ(Animation, AnimationState{});
    // Stops the test here on a wrong count, before the loop compares the vertices one by one.
    ASSERT_EQ(VertexTable.Count, VertexRoom);
    for (int i = 0; i < VertexRoom; ++i) {
        const test::Point3 p = test::LatticePoint(i);
        EXPECT_EQ(VertexTable.Vertices[i], (Vertex{1.0 * p[0], 1.0 * p[1], 1.0 * p[2]})) << i;
    }
    EXPECT_EQ(ViewVertexTable, (std::array<Vertex, VertexRoom>{}));
    EXPECT_EQ(ViewMatrix, (Matrix3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
    EXPECT_EQ(ScreenPointTable, (std::array<ScreenPoint, VertexRoom>{}));
    EXPECT_EQ(Projection, ProjectionState{});
    EXPECT_EQ(FacesInView, FacesInViewState{});
    // Entry 2 was dirtied to 0x123456 and has to be back at its default.
    ColourTableType defaults;
    SetDefaultColours(defaults);
    EXPECT_EQ(ColourTable, defaults);
    for (const DrawingObject& o : DrawingObjects) EXPECT_EQ(o.kind, DrawingObject::Kind::None);
    EXPECT_EQ(Painter, PainterState{});
    EXPECT_EQ(Sliders, SliderState{});
    EXPECT_EQ(Drag, DragState{});
    EXPECT_EQ(ViewDrag, ViewDragState{});
    EXPECT_EQ(Construct, ConstructState{});
    EXPECT_EQ(MacroTable, MacroTableState{});
    EXPECT_EQ(Input, InputState{});

    // This has to be the first draw after InitialiseState. Reseeding with 7 and drawing again
    // gives the same number only if start-up left the generator exactly at that seed.
    const int first = Rand();
    SeedRandom(7);
    EXPECT_EQ(first, Rand());
}

TEST_F(StartUp, TheSettingsFileOverridesTheDefaults) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before InitialiseState reads it. Each value differs from its default, for example AStep
    // 30 against 10, so a default applied after the file was read would fail the checks.
    std::ofstream(folder_ + "Tesseron.ini") << "AStep=30\nHideBars=0\nRotBy=0\nColor6=255\n";
    InitialiseState(folder_, 7);
    EXPECT_EQ(Settings.AnimationStep, 30.0);
    EXPECT_EQ(Settings.HideSliders, 0);
    EXPECT_EQ(Settings.RotationMode, 0);
    EXPECT_EQ(ColourTable[6], 255u);
}

} // namespace
} // namespace tesseron
