#pragma once
// Replay files and macros: saving and loading a session, and the macros read from the files
// beside the program (or, installed, in the folders of base/program_folder.h). User-interface
// thread only.
//
// Both are text, one decimal number per line, read as atoi reads it and kept as a signed byte
// (256 reads as 0, 255 as -1). Lines are read through a buffer of LineBufferSize bytes, so a
// longer line arrives as several lines; each is cut at its first control character. Only a
// regular file is read (a folder, a named pipe or a device such as /dev/zero cannot be opened),
// and reading stops after the line that reaches its first MiB (TextFileReadLimit in
// base/text_file.h).
//
// Replay file (.tsn): the 54 colour indices of the start position separated by commas, then one
// move code per line. A first line that is no colour line starts from the solved cube, an empty
// one from the present position; -1 further down resets the cube to solved.
//
// Macro file (Macro/1.mac .. Macro/16.mac, base/program_folder.h says where): a title line, then
// one view-relative move code per line; any number outside 0..17 is a reset to solved, empty lines
// are skipped.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/notation.h"

namespace tesseron {

constexpr int LineBufferSize = 1032;
constexpr const char* ReplayFilter = "Replay Files (*.tsn)";
constexpr const char* ReplayFolderName = "Replay";
constexpr const char* MacroFolderName = "Macro";

// --- Replay files ---

// The folder the open dialog starts in. Portable: Replay beside the program, or the program
// folder itself when there is none. Installed: the user's Replay folder, or the shipped one
// until the user has one.
std::string ReplayFolder();
// The folder the save dialog starts in: ReplayFolder(), the user's Replay folder made first in
// the installed layout (the first save makes it).
std::string ReplaySaveFolder();

// The replay file of the present history: the position it started from and its moves up to
// HistoryPosition, so that playing it ends where the cube is now. A turn still animating counts
// as done.
std::string ReplayText();

// The reading of a replay's first line as a colour line: pieces between commas read by atoi
// (a comma as the first character separates nothing). Valid with exactly 54 pieces, each 0..5;
// only then are the colours filled. Lenient where notation.h's strict reading is not, because
// files made by hand load as they always did.
bool ParseColourLine(std::string_view text, ColourLine& colours);

struct ReplayContents {
    // The playback queue it makes, at most PlaybackRoom entries: the rest of a longer file is
    // not read.
    std::vector<std::int8_t> Entries;
    // Set when the first line is a valid colour line.
    std::optional<ColourLine> StartColours;
};

// Reads a replay file; nullopt when it cannot be opened or read.
std::optional<ReplayContents> ReadReplay(const std::string& path);

// Loads a replay into the live cube and starts playing it: the start colours, an empty
// history, construct mode left. False when the file cannot be read; then nothing changed.
bool LoadReplayFile(const std::string& path);

// Commands 6008 and 6009, with the file dialogs and their messages.
void SaveReplay();
void LoadReplay();

// --- Macros ---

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

extern MacroTableState MacroTable;

struct MacroContents {
    std::string Title; // UTF-8, at most MacroTitleRoom characters
    // View-relative codes as stored, at most PlaybackRoom: the rest of a longer file is not read.
    std::vector<std::int8_t> Moves;
};

// Reads a macro file; nullopt when it cannot be opened or read.
std::optional<MacroContents> ReadMacro(const std::string& path);

// Appends a macro to the table; false when all slots are taken.
bool AddMacro(const MacroContents& macro);

// Start-up: Macro/1.mac onwards from MacroSourceFolder() into the table and the titles into the
// menu, up to the first file missing; the menu items from there on are removed.
void LoadMacros();

// How many macros were loaded at start-up (the menu's items 6011 onwards).
int MacroCount();
// Command 6011 + index: plays the macro, translated once, now, for the faces in view.
void StartMacro(int index);

} // namespace tesseron
