#pragma once
// The settings file's reader and writer.
//
// "Tesseron.ini" in the program folder holds "key=value" lines: AStep, HideBars, RotBy (the
// values of base/settings.h) and Color0 to Color8, the entries of the ColourTable
// (render/colours.h). It is read once at start-up and rewritten whole when an option dialog is
// confirmed; never at exit. User-interface thread only.

#include <string>

namespace tesseron {

// ProgramFolder followed by "Tesseron.ini" (a '/' is put between them when the folder lacks
// its final one).
std::string SettingsFilePath();

// Sets Settings and the ColourTable from the file at `path`. Unknown keys, comments and lines
// without '=' are ignored and a repeated key takes its last value; values are stored as read,
// except that an AStep of 0 or less becomes 10.0. A file that cannot be opened or read changes
// nothing and reports nothing.
void ReadSettingsFile(const std::string& path);

// Writes all twelve keys to `path` through a temporary file in the same folder that is renamed
// over it, so the file is either the old one or the complete new one. Returns false, with the
// old file untouched and no temporary file left, when the file could not be written.
bool WriteSettingsFile(const std::string& path);

// The same on SettingsFilePath(): start-up reads, the option dialogs save. A failing save is
// silent; the values in memory hold for the rest of the run.
void ReadSettings();
bool WriteSettings();

} // namespace tesseron
