// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replay files (.tsn): saving and loading a session. User-interface thread only.
//
// A replay is the 54 colour indices of the start position separated by commas, then one move code
// per line (ui/file_lines.h says how lines and numbers are read). A first line that is no colour
// line starts from the solved cube, an empty one from the present position; -1 further down
// resets the cube to solved. A file with a line that holds no number at all (words, a title)
// is no replay and is refused; blanks alone and empty lines are no such line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "model/notation.h"

namespace tesseron {

constexpr const char* ReplayFilter = "Replay Files (*.tsn)";
constexpr const char* ReplayExtension = "tsn";
constexpr const char* ReplayFolderName = "Replay";

// The folder the open dialog starts in. Portable: Replay beside the program, or the program
// folder itself when there is none. Installed: the user's Replay folder, or the shipped one
// until the user has one.
std::string ReplayFolder();
// The folder the save dialog starts in: ReplayFolder(), the user's Replay folder made first in
// the installed layout (the first save makes it).
std::string ReplaySaveFolder();
// The folders both dialogs offer in their side bar, those that exist: the user's Replay folder
// ("Your replays") and the shipped one ("Example replays"), or the one Replay folder of the
// portable layout ("Replays").
std::vector<FileDialogPlace> ReplayPlaces();

// The name a replay is saved under: ".tsn" added when the file's name has no '.' at all, as
// the file dialog adds it, so that the open dialog lists it.
std::string WithReplayExtension(const std::string& path);

// The replay file of the present history: the position it started from and its moves up to
// HistoryPosition, so that playing it ends where the cube is now. A turn still animating counts
// as done.
std::string ReplayText();

// The reading of a replay's first line as a colour line: pieces between commas read by atoi
// (a comma as the first character separates nothing). Valid with exactly 54 pieces, each 0..5;
// only then are the colours filled. Lenient where notation.h's strict reading is not, because
// files made by hand load as they always did.
bool ParseColourLine(std::string_view text, ColourLine& colours);

// Why a file gave no replay: it could not be opened or read (Error), or a line holds no number.
struct ReplayProblem {
    int Error = 0;    // an errno value, or NotRegularFile (base/text_file.h); 0 for a bad line
    int Line = 0;     // the first line that holds no number, counted from 1 as an editor does
    std::string Text; // that line as read, cut at its first control character
};
// What a message says of it: the system's text, or the bad line, shortened.
std::string DescribeProblem(const ReplayProblem& problem);
// The message of a file that cannot be saved or loaded: "Cannot open file", then the file's
// name and the reason.
std::string CannotOpenText(const std::string& path, const std::string& reason);

struct ReplayContents {
    // The playback queue it makes, at most PlaybackRoom entries: the rest of a longer file is
    // not read.
    std::vector<std::int8_t> Entries;
    // Set when the first line is a valid colour line.
    std::optional<ColourLine> StartColours;
};

// Reads a replay file; nullopt when it cannot be opened or read, or is no replay (then
// `problem`, when given, says why).
std::optional<ReplayContents> ReadReplay(const std::string& path, ReplayProblem* problem = nullptr);

// Loads a replay into the live cube and starts playing it: the start colours, an empty
// history, construct mode left. False when the file cannot be read or is no replay; then
// nothing changed.
bool LoadReplayFile(const std::string& path, ReplayProblem* problem = nullptr);
// The same with a replay in hand (a pasted position is one without entries).
void StartReplay(const ReplayContents& replay);

// Save replay and Load replay, with the file dialogs and their messages.
void SaveReplay();
void LoadReplay();

} // namespace tesseron
