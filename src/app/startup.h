#pragma once
// Start-up and shut-down of the program's state, in the order the program relies on. The Qt
// shell calls these around creating its window.

#include <cstdint>
#include <string>

namespace tesseron {

// Finds the program folder from the executable's path: everything up to and including the last
// '/' (searched from the second character on; "/" for a program in the root folder).
std::string ProgramFolderOf(const std::string& executablePath);

// Every piece of global state gets its initial value; the generator is seeded; the settings
// file in the program folder is read; the lattice is built and the cube reset to solved.
void InitialiseState(const std::string& programFolder, std::uint32_t seed);

// Once the window exists and has its size: the pens and brushes, the prepared vertices and the
// first fit.
void StartView();

// After the loop: releases what start-up made.
void ShutDown();

} // namespace tesseron
