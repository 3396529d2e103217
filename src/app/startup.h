// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and shut-down of the program's state, in the order the program relies on. The Qt
// shell calls these around creating its window; tesseron-cli, the benchmarks and the tests
// start from the same ResetCoreState. User-interface thread only.

#include <cstdint>
#include <string>

#include "base/program_folder.h"

namespace tesseron {

// Finds the program folder from the executable's path: everything up to and including the last
// '/' (searched from the second character on; "/" for a program in the root folder).
std::string ProgramFolderOf(const std::string& executablePath);

// Every piece of the core's global state at its start value: no settings read yet (the
// defaults hold), the generator at its first seed, the identity view, the lattice built and the
// cube solved with an empty history; no drawing objects, no fit, no program folder (and the
// portable layout), and no writer of the settings file for the option dialogs.
void ResetCoreState();

// The program's start-up: ResetCoreState, then the program folder and the layout of the files
// (portable unless given; ChooseFileFolders decides it for the program), the generator seeded,
// the settings file read, and its writer given to the option dialogs.
void InitialiseState(const std::string& programFolder, std::uint32_t seed,
                     const FileFoldersState& folders = {});

// Once the window exists and has its size: the pens and brushes, the prepared vertices, the
// first fit and the slider layout; then, with its menu there, the macros (from
// MacroSourceFolder).
void StartView();

// After the loop: releases what start-up made (the drawing objects, the macro table).
void ShutDown();

} // namespace tesseron
