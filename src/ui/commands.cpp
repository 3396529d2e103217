// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands.h"

#include <string>

#include "animation/playback.h"
#include "animation/turn.h"
#include "base/platform.h"
#include "base/program_folder.h"
#include "input/view_input.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/painter.h"
#include "render/projection.h"
#include "ui/construct.h"
#include "ui/macro_files.h"
#include "ui/move_list.h"
#include "ui/move_text.h"
#include "ui/option_dialogs.h"
#include "ui/replay_files.h"
#include "ui/solution.h"

namespace tesseron {

namespace {

bool NoAnimation() { return Animation.TurnCode == NoMove; }
bool NoScramble() { return Scramble.ScrambleRemaining == 0; }
bool NoPlayback() { return !PlaybackQueue.PlaybackActive; }
bool NoConstructMode() { return !Construct.ConstructMode; }

// The numbers of the menus, the toolbar, the construct pop-up and the OK command.
bool IsCommand(int command) {
    return command == CommandOk || (command >= CommandAbout && command <= CommandMacroLast) ||
           (command >= CommandFaceMarkers && command <= CommandRandomPosition) ||
           (command >= CommandPlace && command <= CommandRotateCubie);
}

void RepaintWholeWindow() {
    ThePlatform().InvalidateAll();
    ThePlatform().UpdateWindow();
}

void RepaintCube() {
    InvalidateCubeExtent();
    ThePlatform().UpdateWindow();
}

} // namespace

bool MacroAllowed() { return NoPlayback() && NoScramble() && NoConstructMode(); }

bool CommandAllowed(int command) {
    if (command >= CommandMacroFirst && command <= CommandMacroLast)
        return command - CommandMacroFirst < MacroCount() && MacroAllowed();
    switch (command) {
    case CommandOk:
    case CommandAbout:
    case CommandHelp:
    case CommandExit:
    case CommandClearHistory:
    case CommandRotateOptions:
    case CommandColourOptions:
    case CommandFaceMarkers:
    case CommandMoveList:
    case CommandResetView: return true;
    case CommandSaveReplay: return NoScramble() && NoPlayback() && NoConstructMode();
    case CommandLoadReplay: return NoScramble() && NoPlayback();
    case CommandFind:
    case CommandSolveAny:
    case CommandHint: return NoConstructMode() && NoPlayback() && NoScramble() && NoAnimation();
    // Waits for the running turn, which is in the history but not yet in the colours.
    case CommandReverse:
        return MoveHistory.HistoryPosition == MoveHistory.HistoryLength && NoAnimation();
    case CommandConstruct: return NoScramble() && NoPlayback() && NoAnimation();
    // Allowed in construct mode, which it does not leave, and while a turn animates, which it ends.
    case CommandReset: return NoScramble() && NoPlayback();
    case CommandRandom:
    case CommandRandomPosition: return NoScramble() && NoPlayback() && NoConstructMode();
    case CommandUndo: return CanUndo();
    case CommandRedo: return CanRedo();
    case CommandPlace:
    case CommandRotateCubie: return Construct.SelectedCubie >= 0;
    case CommandDelete: return IdentifyCubie(Construct.SelectedCubie) >= 0;
    // Typed and pasted moves play as a macro; a pasted position waits for the same.
    case CommandEnterMoves:
    case CommandPaste: return MacroAllowed();
    case CommandCopyMoves: return CanCopyMoves();
    // A position without a facelet string is refused with its reason.
    case CommandCopyPosition: return true;
    default: return false;
    }
}

bool DispatchCommand(int command) {
    if (!IsCommand(command)) return false;
    if (!CommandAllowed(command)) return true;
    if (command >= CommandMacroFirst && command <= CommandMacroLast) {
        StartMacro(command - CommandMacroFirst);
        return true;
    }
    switch (command) {
    case CommandOk:
    case CommandExit: ThePlatform().CloseMainWindow(); break;
    case CommandAbout: RunAboutDialog(); break;
    case CommandHelp: ThePlatform().OpenHelpPage(ShippedFolder() + HelpPageName); break;
    case CommandSaveReplay: SaveReplay(); break;
    case CommandLoadReplay: LoadReplay(); break;
    case CommandFind:
        RunFind();
        RepaintWholeWindow();
        break;
    case CommandSolveAny:
        RunSolveAny();
        RepaintWholeWindow();
        break;
    case CommandHint:
        MakeHintTurn();
        InvalidateCubeExtent();
        break;
    case CommandReverse:
        ReverseHistory();
        RepaintWholeWindow();
        break;
    case CommandClearHistory:
        // The colours stay: the present position becomes the start of the history.
        ClearHistory();
        RepaintCube();
        break;
    case CommandConstruct: EnterOrLeaveConstructMode(); break;
    case CommandReset:
        // The running turn ends without its colours; its layer's picture goes with it.
        InvalidateCubeExtent();
        DropTurn();
        ResetToSolved();
        ForgetRemovedCubies();
        RefreshView();
        break;
    case CommandRandom:
        // The counter announces the 40 turns, and the face markers hide while they run.
        StartScramble();
        InvalidateCubeExtent();
        break;
    case CommandRandomPosition:
        // Its turns start when the worker's scramble comes; the status line may say that the
        // tables are prepared meanwhile.
        MakeRandomPosition();
        InvalidateCubeExtent();
        break;
    case CommandRotateOptions: RunRotateDialog(); break;
    case CommandColourOptions: RunColourDialog(); break;
    // The counter and the picture of the turn show at once.
    case CommandUndo:
        UndoStep();
        InvalidateCubeExtent();
        break;
    case CommandRedo:
        RedoStep();
        InvalidateCubeExtent();
        break;
    case CommandFaceMarkers:
        ToggleFaceMarkers();
        RepaintCube();
        break;
    case CommandResetView: ResetView(); break;
    // The shell shows or hides the panel as the setting says.
    case CommandMoveList: ToggleMoveList(); break;
    case CommandPlace: PlaceCubie(); break;
    case CommandDelete: DeleteCubie(); break;
    case CommandRotateCubie: RotateCubie(); break;
    case CommandEnterMoves: EnterMoves(); break;
    case CommandCopyMoves: CopyMoves(); break;
    case CommandCopyPosition: CopyPosition(); break;
    case CommandPaste: PasteFromClipboard(); break;
    }
    return true;
}

} // namespace tesseron
