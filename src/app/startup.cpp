#include "app/startup.h"

#include "animation/turn.h"
#include "app/settings_file.h"
#include "app/window_proc.h"
#include "base/platform.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "input/drag.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/random.h"
#include "render/colours.h"
#include "render/faces_in_view.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "ui/construct.h"
#include "ui/macro_files.h"
#include "ui/option_dialogs.h"
#include "ui/solution.h"

namespace tesseron {

std::string ProgramFolderOf(const std::string& executablePath) {
    // The search starts at the second character, so a program in the root folder keeps "/".
    const size_t slash =
        executablePath.size() > 1 ? executablePath.find_last_of('/') : std::string::npos;
    if (slash != std::string::npos && slash >= 1) return executablePath.substr(0, slash + 1);
    if (!executablePath.empty() && executablePath[0] == '/') return "/";
    return "";
}

void ResetCoreState() {
    // By layer, from the bottom; each owner's struct carries its start values.
    Settings = SettingsState{};

    SeedRandom(1);
    Facelets = FaceletArray{};
    SavedColours = ColourSnapshot{};
    MoveHistory = MoveHistoryState{};
    PlaybackQueue = PlaybackQueueState{};
    Scramble = ScrambleState{};

    Animation = AnimationState{};

    VertexTable = VertexTableState{};
    ViewVertexTable = {};
    ResetViewMatrix();
    ScreenPointTable = {};
    Projection = ProjectionState{};
    FacesInView = FacesInViewState{};
    SetDefaultColours(ColourTable);
    DeleteDrawingObjects();
    Painter = PainterState{};
    Sliders = SliderState{};

    Drag = DragState{};

    // A hint still being searched belongs to the state that goes.
    StopSolverWork();
    Construct = ConstructState{};
    ColourWork = ColourDialogState{};
    SetSettingsSaver(nullptr);
    MacroTable = MacroTableState{};

    Input = InputState{};
    DisplayFrames = DisplayFrameState{};
    ProgramFolder.clear();
    FileFolders = FileFoldersState{};

    BuildLattice();
    ResetToSolved();
}

void InitialiseState(const std::string& programFolder, std::uint32_t seed,
                     const FileFoldersState& folders) {
    ResetCoreState();
    ProgramFolder = programFolder;
    FileFolders = folders;
    SeedRandom(seed);
    ReadSettings();
    // The option dialogs' OK writes the file read here.
    SetSettingsSaver([] { WriteSettings(); });
}

void StartView() {
    CreateDrawingObjects();
    PrepareVertices();
    FitViewToWindow();
    LayOutSliders(ThePlatform().ClientSize());
    // The menu exists by now. Without a program folder (the command-line tool, benchmarks)
    // there are no macro files to look for.
    if (!ProgramFolder.empty()) LoadMacros();
}

void ShutDown() {
    // Before the window goes: no worker may post to it afterwards.
    StopSolverWork();
    DeleteDrawingObjects();
    MacroTable = MacroTableState{};
}

} // namespace tesseron
