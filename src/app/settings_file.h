// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's reader and writer.
//
// "Tesseron.ini" in SettingsFolder() (base/program_folder.h) holds "key=value" lines: the six
// values of base/settings.h and Color0 to Color8, the entries of the ColourTable
// (render/colours.h). It is read once at start-up and rewritten whole when an option
// dialog is confirmed or the move list is shown or hidden; never at exit. User-interface thread
// only.

#include <string>

namespace tesseron {

// SettingsFolder() followed by "Tesseron.ini" (a '/' is put between them when the folder lacks
// its final one).
std::string SettingsFilePath();

// Sets Settings and the ColourTable from the file at `path`. Unknown keys and comments are
// ignored, and so is a line without '=', except a last one with no line end: that is a key with
// an empty value. A repeated key takes its last value; values are stored as read, except that
// an animation step of 0 or less becomes 10.0, one above 0 but below 0.5 becomes 0.5, and one
// above 1e9 (one that overflows to infinity included) becomes 1e9, and a thread count below 0
// becomes 0 (all the cores) and one above 256 becomes 256, so that the file it is written back
// to reads the same. A file that cannot be opened or read changes nothing and
// reports nothing; so does anything that is no regular file (a folder, a named pipe, a device
// such as /dev/zero).
// Reading stops after the line that reaches the first MiB (TextFileReadLimit in
// base/text_file.h): the rest of a larger file is ignored.
void ReadSettingsFile(const std::string& path);

// Writes all fifteen keys (RestoreSession, MoveList and Threads last) to `path` with
// WriteFileAtomically (base/atomic_file.h), so the file is either the old one or the complete new
// one; a link is written through and the file keeps its permission bits. Returns false, with the
// old file untouched and no temporary file left, when the file could not be written, a read-only
// file included.
bool WriteSettingsFile(const std::string& path);

// The same on SettingsFilePath(): start-up reads, the option dialogs save (making the settings
// folder first in the installed layout). A failing save is silent; the values in memory hold
// for the rest of the run.
void ReadSettings();
bool WriteSettings();

} // namespace tesseron
