// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program folder and where the program's files are.
//
// ProgramFolder is the executable's folder, ending in '/'. Beside it, in the portable layout
// (a build folder, an unpacked copy), lie Tesseron.ini, Help/, Macro/ and Replay/. An installed
// copy has no Help/ and Macro/ beside it: its shipped files lie in ../share/tesseron/ and the
// user's own in the XDG folders. Which layout applies is decided once by start-up
// (ChooseFileFolders); the folder functions below are what every file's path is built from.

#include <string>

namespace tesseron {

extern const std::string& ProgramFolder;

enum class FileLayout { Portable, Installed };

// The folders of the installed layout, each ending in '/'; the portable layout uses none of
// them.
struct FileFoldersState {
    FileLayout Layout = FileLayout::Portable;
    std::string Shipped;  // Help/, Macro/ and Replay/ as installed: <prefix>/share/tesseron/
    std::string Config;   // Tesseron.ini: ~/.config/tesseron/
    std::string UserData; // the user's Replay/ and Macro/: ~/.local/share/tesseron/
    std::string Macros;   // the folder whose Macro/ is read: UserData or Shipped
    friend bool operator==(const FileFoldersState&, const FileFoldersState&) = default;
};

// Both read anywhere; set only by start-up (InitialiseState) or a tool, through these.
extern const FileFoldersState& FileFolders;
void SetProgramFolder(const std::string& folder);
void SetFileFolders(const FileFoldersState& folders);
// No program folder, the portable layout: the start value.
void ResetProgramFolders();

// The user's folders as the platform names them, with or without a final '/': the base of the
// configuration files (~/.config) and of the data files (~/.local/share).
struct UserFolders {
    std::string ConfigHome;
    std::string DataHome;
};

// The name the installed program's folders carry, below the platform's folders and below
// <prefix>/share.
constexpr const char* InstalledFolderName = "tesseron";

// The layout for an executable in `programFolder` (ending in '/'): portable when Help/ and
// Macro/ are folders beside it, else installed with the shipped files in `shippedFromProgram`
// (a path relative to the program folder, "../share/tesseron" for the usual prefix; an
// absolute one is taken as it is) and the user's files below `user`; the user's Macro/ counts
// once it holds a 1.mac. Paths are made lexically normal; nothing is created.
FileFoldersState ChooseFileFolders(const std::string& programFolder,
                                   const std::string& shippedFromProgram, const UserFolders& user);

// The folders every path is built from, each the ProgramFolder in the portable layout.
// Tesseron.ini's folder.
std::string SettingsFolder();
// The folder that holds the shipped Help/ and Replay/.
std::string ShippedFolder();
// The folder that holds the user's Replay/.
std::string UserDataFolder();
// The folder whose Macro/ is read at start-up.
std::string MacroSourceFolder();

} // namespace tesseron
