#include "app/startup.h"

#include "animation/turn.h"
#include "app/program_folder.h"
#include "app/settings.h"
#include "app/window_proc.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/random.h"
#include "render/colours.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"
#include "render/view_input.h"
#include "ui/construct.h"

namespace tesseron {

std::string ProgramFolderOf(const std::string& executablePath) {
    // The search starts at the second character, so a program in the root folder keeps "/".
    const size_t slash = executablePath.size() > 1 ? executablePath.find_last_of('/') : std::string::npos;
    if (slash != std::string::npos && slash >= 1) return executablePath.substr(0, slash + 1);
    if (!executablePath.empty() && executablePath[0] == '/') return "/";
    return "";
}

void InitialiseState(const std::string& programFolder, std::uint32_t seed) {
    Input.KeyLayoutMode = 0;
    Input.KeyRepeatCount = 0;
    ProgramFolder = programFolder;

    Painter.SearchRunning = 0;
    Painter.FaceMarkers = 0;
    PlaybackQueue.PlaybackLength = 0;
    PlaybackQueue.PlaybackActive = 0;
    MoveHistory.HistoryPosition = 0;
    MoveHistory.HistoryLength = 0;
    Settings.RotBy = 1;
    Input.InstantTurns = 0;
    Settings.HideBars = 1;
    Painter.StatusTextHeight = 0;
    Construct.RemovedCubies = 0;
    Construct.ConstructMode = 0;

    ResetViewMatrix();
    Settings.AStep = 10.0;
    SeedRandom(seed);
    Animation.TurnAxis = 0;
    Animation.TurnAngle = 0.0;
    Animation.TurnCode = -1;
    Sliders.TopSliderAngle = Sliders.LeftSliderAngle = Sliders.RightSliderAngle = 0.0;
    SetDefaultColours(ColourTable);
    ReadSettings();
    BuildLattice();
    ResetToSolved();
    Scramble.ScrambleRemaining = 0;
}

void StartView() {
    CreateDrawingObjects();
    PrepareVertices();
    FitViewToWindow();
}

void ShutDown() { DeleteDrawingObjects(); }

} // namespace tesseron
