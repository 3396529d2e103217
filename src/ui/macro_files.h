// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Macros: the files beside the program (or, installed, in the folders of base/program_folder.h),
// read at start-up into the Macro menu, and played for the faces in view. User-interface thread
// only.
//
// A macro file (Macro/1.mac .. Macro/16.mac) is a title line, then one view-relative move code per
// line (ui/file_lines.h says how lines and numbers are read); any number outside 0..17 is a reset
// to solved, empty lines are skipped.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tesseron {

constexpr const char* MacroFolderName = "Macro";

constexpr int MacroSlots = 16;
constexpr int MacroBufferStep = 2048;
// Characters of a title that the menu shows.
constexpr int MacroTitleRoom = 511;

struct MacroEntry {
    std::int32_t Offset = 0; // into MoveBytes
    std::int32_t Length = 0;
    friend bool operator==(const MacroEntry&, const MacroEntry&) = default;
};

struct MacroTableState {
    int Count = 0; // macros loaded, from 1.mac on without a gap
    // The moves of all macros one after the other; grows in steps of MacroBufferStep.
    std::vector<std::int8_t> MoveBytes;
    std::array<MacroEntry, MacroSlots> Entries{};
    std::array<std::string, MacroSlots> Titles{};
    friend bool operator==(const MacroTableState&, const MacroTableState&) = default;
};

// Read anywhere; changed only by the functions here.
extern const MacroTableState& MacroTable;
// No macro: the start value, and what the program's end leaves.
void ResetMacroTable();

struct MacroContents {
    std::string Title; // UTF-8, at most MacroTitleRoom characters
    // View-relative codes as stored, at most PlaybackRoom: the rest of a longer file is not read.
    std::vector<std::int8_t> Moves;
};

// Reads a macro file; nullopt when it cannot be opened or read (then `error`, when given, holds
// an errno value or NotRegularFile, base/text_file.h).
std::optional<MacroContents> ReadMacro(const std::string& path, int* error = nullptr);

// Appends a macro to the table; false when all slots are taken.
bool AddMacro(const MacroContents& macro);

// Start-up: Macro/1.mac onwards from MacroSourceFolder() into the table and the titles into the
// menu, up to the first file missing; the menu items from there on are removed.
void LoadMacros();

// How many macros were loaded at start-up (the Macro menu's items).
int MacroCount();
// The Macro menu's item `index`: plays the macro, translated once, now, for the faces in view.
void StartMacro(int index);
// Plays view-relative moves as a macro plays them, the Macro menu left as it is.
void PlayMacroMoves(const std::vector<std::int8_t>& moves);

} // namespace tesseron
