#include "ui/commands.h"

#include "animation/playback.h"
#include "base/platform.h"
#include "input/view_input.h"
#include "model/history.h"
#include "render/painter.h"
#include "render/projection.h"
#include "ui/construct.h"

namespace tesseron {

namespace {

bool NoScramble() { return Scramble.ScrambleRemaining == 0; }
bool NoPlayback() { return !PlaybackQueue.PlaybackActive; }

} // namespace

void DispatchCommand(int command) {
    Platform& platform = ThePlatform();
    switch (command) {
    case CommandOk:
    case CommandExit: platform.CloseMainWindow(); break;
    case CommandReset:
        if (!NoScramble() || !NoPlayback()) return;
        ResetToSolved();
        Construct.RemovedCubies = 0;
        RefreshView();
        break;
    case CommandRandom:
        if (Construct.ConstructMode) return;
        // Refuses itself during a scramble or a playback. The counter announces the 40 turns,
        // and the face markers hide while they run.
        if (StartScramble()) InvalidateCubeExtent();
        break;
    // The turn counter and the picture of the turn show at once.
    case CommandUndo:
        if (UndoStep()) InvalidateCubeExtent();
        break;
    case CommandRedo:
        if (RedoStep()) InvalidateCubeExtent();
        break;
    case CommandClearHistory:
        ClearHistory();
        InvalidateCubeExtent();
        platform.UpdateWindow();
        break;
    case CommandFaceMarkers:
        ToggleFaceMarkers();
        InvalidateCubeExtent();
        platform.UpdateWindow();
        break;
    case CommandResetView: ResetView(); break;
    default:
        // Dialogs, files, the solver, construct mode and macros are not built yet.
        break;
    }
}

} // namespace tesseron
