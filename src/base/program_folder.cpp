// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/program_folder.h"

#include <filesystem>

namespace tesseron {

namespace owned {
// Keeps the writable folder state in one place and gives the rest of the program read-only
// references to it, so changes go through the setters here. ChooseFileFolders only works out a
// value from the disk and its arguments; it takes effect once passed to SetFileFolders. The four
// folder functions look at the stored layout on each call, so they follow a later change.
std::string ProgramFolder;
FileFoldersState FileFolders;
} // namespace owned
const std::string& ProgramFolder = owned::ProgramFolder;
const FileFoldersState& FileFolders = owned::FileFolders;

void SetProgramFolder(const std::string& folder) { owned::ProgramFolder = folder; }

void SetFileFolders(const FileFoldersState& folders) { owned::FileFolders = folders; }

void ResetProgramFolders() {
    owned::ProgramFolder.clear();
    owned::FileFolders = FileFoldersState{};
}

namespace {

namespace fs = std::filesystem;

// `path` lexically normal and ending in '/'.
std::string AsFolder(const fs::path& path) {
    // "/usr/bin/../share/tesseron" becomes "/usr/share/tesseron"; the slash added below lets
    // callers append names directly.
    std::string folder = path.lexically_normal().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool IsFolder(const std::string& path) {
    // The error_code overload does not throw: a missing or unreadable path counts as no folder.
    std::error_code error;
    return fs::is_directory(path, error);
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

FileFoldersState ChooseFileFolders(const std::string& programFolder,
                                   const std::string& shippedFromProgram, const UserFolders& user) {
    FileFoldersState folders;
    // With only one of the two folders present the layout is Installed. The early return leaves
    // the paths empty, which InstalledOr passes over in the portable layout.
    if (IsFolder(programFolder + "Help") && IsFolder(programFolder + "Macro")) return folders;
    folders.Layout = FileLayout::Installed;
    // An absolute second part replaces the first.
    folders.Shipped = AsFolder(fs::path(programFolder) / shippedFromProgram);
    folders.Config = AsFolder(fs::path(user.ConfigHome) / InstalledFolderName);
    folders.UserData = AsFolder(fs::path(user.DataHome) / InstalledFolderName);
    // Needs UserData and Shipped set above.
    folders.Macros = IsFile(folders.UserData + "Macro/1.mac") ? folders.UserData : folders.Shipped;
    return folders;
}

namespace {

std::string InstalledOr(const std::string& folder) {
    return owned::FileFolders.Layout == FileLayout::Installed ? folder : owned::ProgramFolder;
}

} // namespace

std::string SettingsFolder() { return InstalledOr(owned::FileFolders.Config); }
std::string ShippedFolder() { return InstalledOr(owned::FileFolders.Shipped); }
std::string UserDataFolder() { return InstalledOr(owned::FileFolders.UserData); }
std::string MacroSourceFolder() { return InstalledOr(owned::FileFolders.Macros); }

} // namespace tesseron
