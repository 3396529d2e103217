// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "animation/turn.h"
#include "app/input_router.h"
#include "app/settings_file.h"
#include "base/platform.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "input/drag.h"
#include "input/view_input.h"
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
    // By layer, from the bottom; each owner's struct carries its start values, which its reset
    // function gives back.
    ResetSettings();
    ResetProgramFolders();

    SeedRandom(1);
    ResetCube();
    ResetHistory();

    ResetAnimation();

    ResetLattice();
    ResetProjection();
    ResetFacesInView();
    ResetColours();
    ResetPainter();
    ResetSliders();

    ResetDrag();
    ResetViewDrag();

    // A hint still being searched belongs to the state that goes.
    StopSolverWork();
    ResetConstruct();
    ResetColourWork();
    SetSettingsSaver(nullptr);
    ResetMacroTable();

    ResetInput();

    BuildLattice();
    ResetToSolved();
}

void InitialiseState(const std::string& programFolder, std::uint32_t seed,
                     const FileFoldersState& folders) {
    ResetCoreState();
    SetProgramFolder(programFolder);
    SetFileFolders(folders);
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
    ResetMacroTable();
}

} // namespace tesseron
