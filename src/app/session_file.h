// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The session file: what the user was doing, kept between runs so that the program comes back
// as it was left.
//
// "Tesseron.session" in UserDataFolder() (base/program_folder.h) holds the cube's colours, the
// history with its position, the view (the matrix and the three slider angles) and the key
// layout, as a small versioned text:
//
//   Tesseron session 1
//   Colours=<54 colour indices 0..5>
//   History=<0..1024 move codes 0..17, comma-separated>
//   Position=<0..the number of history entries>
//   View=<the nine entries of ViewMatrix, row by row, each as it round-trips>
//   Sliders=<top, left and right slider angles, -180..180>
//   KeyLayout=<0, 1 or 2>
//
// Every line ends in '\n', every key comes once and in this order, and nothing else is in the
// file. A file that differs in anything (another first line, a missing, repeated, unknown or
// bad value, a view that is no rotation, a line that is too long) is ignored whole: the program
// starts with its defaults. User-interface thread only.
//
// A turn that runs when the session is saved counts as completed: its colours are saved as
// they will be, and the history already holds it (or, for undo, already stands below it). The
// turns a scramble or a playback has still to make are left out. In construct mode nothing is
// saved: the file keeps the session from before.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/notation.h"
#include "render/lattice.h"

namespace tesseron {

constexpr std::string_view SessionFileName = "Tesseron.session";
constexpr std::string_view SessionFirstLine = "Tesseron session 1";

struct SessionData {
    ColourLine Colours{};
    std::vector<std::int8_t> History; // entry 1 first
    int Position = 0;
    Matrix3 View{};
    std::array<double, 3> SliderAngles{}; // top, left, right
    int KeyLayout = 0;
    friend bool operator==(const SessionData&, const SessionData&) = default;
};

// The program's session now, a running turn completed.
SessionData CurrentSession();
// Puts a session back through its owners: the colours, the history and its position, the view
// matrix and the sliders, the key layout. Everything else stays as it is.
void ApplySession(const SessionData& session);

// The file's text for a session, and a session from a text (none when any part is bad).
std::string SessionText(const SessionData& session);
std::optional<SessionData> ParseSession(std::string_view text);

// UserDataFolder() followed by "Tesseron.session".
std::string SessionFilePath();

// The session of the file at `path`, read as the other files are (base/text_file.h: only a
// regular file, lines of bounded length); none when it cannot be read or any part is bad.
std::optional<SessionData> ReadSessionFile(const std::string& path);
// Writes the program's session to `path` with WriteFileAtomically; false when it could not.
bool WriteSessionFile(const std::string& path);

// The program's own: start-up puts the saved session back, exit and the option dialogs' OK save
// it (making the data folder first in the installed layout). Both do nothing with RestoreSession
// 0 (the file is then left as it is) or without a program folder (the command-line tool,
// benchmarks); saving does nothing in construct mode. False when nothing was put back or saved.
bool RestoreSavedSession();
bool SaveSession();

} // namespace tesseron
