// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Menu, toolbar and key commands by their command numbers, and the dispatcher that checks each
// command's guard and runs it. User-interface thread only.

namespace tesseron {

enum Command : int {
    CommandOk = 1,
    CommandAbout = 6001,
    CommandExit = 6002,
    CommandReset = 6003,
    CommandRandom = 6004,
    CommandUndo = 6005,
    CommandRedo = 6006,
    CommandHelp = 6007,
    CommandSaveReplay = 6008,
    CommandLoadReplay = 6009,
    CommandClearHistory = 6010,
    CommandMacroFirst = 6011,
    CommandMacroLast = 6026,
    CommandFaceMarkers = 6100,
    CommandRotateOptions = 6101,
    CommandResetView = 6102,
    CommandColourOptions = 6103,
    CommandConstruct = 6104,
    CommandFind = 6105,
    CommandReverse = 6106,
    CommandSolveAny = 6107,
    CommandHint = 6108,
    CommandEnterMoves = 6109,
    CommandCopyMoves = 6110,
    CommandCopyPosition = 6111,
    CommandPaste = 6112,
    CommandMoveList = 6113,
    CommandRandomPosition = 6114,
    CommandPlace = 6200,
    CommandDelete = 6201,
    CommandRotateCubie = 6202,
};

// The help page, in ShippedFolder() (base/program_folder.h).
constexpr const char* HelpPageName = "Help/tesseron.htm";

// Whether a command's guard lets it run in the present state; false for a number that is no
// command of the program.
bool CommandAllowed(int command);
// Whether a macro may start now, a menu item's or a dropped file's: no playback, no scramble,
// not in construct mode.
bool MacroAllowed();

// Runs one command; a command whose guard fails does nothing at all. Returns false for a
// number that is no command of the program, which the caller passes on.
bool DispatchCommand(int command);

} // namespace tesseron
