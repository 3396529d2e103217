// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the folders; writing; reading; the commands.

#include "ui/replay_files.h"

#include <filesystem>

#include "animation/playback.h"
#include "animation/turn.h"
#include "base/atomic_file.h"
#include "base/platform.h"
#include "base/program_folder.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "ui/construct.h"
#include "ui/file_lines.h"

namespace tesseron {

namespace {

std::string FormatReplay(const FaceletArray& start, const MoveHistoryState& history, int count) {
    std::string text = FormatColourLine(start) + "\n";
    for (int k = 1; k <= count; ++k) text += std::to_string(history.Entries[k]) + "\n";
    return text;
}

} // namespace

std::string ReplayFolder() {
    std::error_code error;
    const std::string folder = UserDataFolder() + ReplayFolderName;
    if (std::filesystem::is_directory(folder, error)) return folder;
    // Until the user has one: the shipped examples of an installed copy.
    return FileFolders.Layout == FileLayout::Installed ? ShippedFolder() + ReplayFolderName
                                                       : ProgramFolder;
}

std::string ReplaySaveFolder() {
    if (FileFolders.Layout == FileLayout::Installed) {
        std::error_code ignored;
        std::filesystem::create_directories(UserDataFolder() + ReplayFolderName, ignored);
    }
    return ReplayFolder();
}

std::string ReplayText() {
    const MoveHistoryState& h = MoveHistory;
    // Back from the present position to the start: the turn still animating is already in
    // the history but not yet in the colours.
    FaceletArray start = Facelets;
    if (IsMoveCode(Animation.TurnCode)) ApplyMove(start, Animation.TurnCode);
    for (int k = h.HistoryPosition; k >= 1; --k) ApplyMove(start, InverseMove(h.Entries[k]));
    return FormatReplay(start, h, h.HistoryPosition);
}

bool ParseColourLine(std::string_view text, ColourLine& colours) {
    ColourLine values{};
    int pieces = 0;
    bool valid = true;
    std::size_t start = 0;
    for (;;) {
        // The first piece may begin with a comma; it then reads as 0.
        const std::size_t comma = text.find(',', start == 0 ? 1 : start);
        const std::string_view piece = comma == std::string_view::npos
                                           ? text.substr(start)
                                           : text.substr(start, comma - start);
        const int value = ReadNumber(piece);
        if (value < 0 || value > 5) valid = false;
        if (pieces < FaceletCount) values[pieces] = static_cast<std::int8_t>(value);
        ++pieces;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (!valid || pieces != FaceletCount) return false;
    colours = values;
    return true;
}

std::optional<ReplayContents> ReadReplay(const std::string& path) {
    LineReader reader(path);
    if (!reader.IsOpen()) return std::nullopt;
    ReplayContents replay;
    for (int lineNumber = 0;; ++lineNumber) {
        const char* line = reader.Next();
        if (!line) break;
        if (!*line) continue; // an empty line still counts as a line
        if (replay.Entries.size() == PlaybackRoom) break;
        const std::int8_t entry = LowByte(ReadNumber(line));
        if (lineNumber == 0 && entry != -1) {
            // The start position; a line that is none starts from the solved cube instead.
            ColourLine colours;
            if (ParseColourLine(line, colours))
                replay.StartColours = colours;
            else
                replay.Entries.push_back(-1);
            continue;
        }
        replay.Entries.push_back(entry);
    }
    if (reader.Failed()) return std::nullopt;
    return replay;
}

bool LoadReplayFile(const std::string& path) {
    const std::optional<ReplayContents> replay = ReadReplay(path);
    if (!replay) return false;
    if (replay->StartColours) SetCubeColours(*replay->StartColours);
    ClearHistory();
    StartPlayback(replay->Entries.data(), static_cast<int>(replay->Entries.size()));
    // Left without construct mode's own checks: removed cubies stay removed.
    DropConstructMode();
    // Otherwise the playback's first tick repaints.
    if (PlaybackQueue.PlaybackLength == 0) {
        ThePlatform().InvalidateAll();
        ThePlatform().UpdateWindow();
    }
    return true;
}

void SaveReplay() {
    const std::string path = ThePlatform().AskSaveFileName(ReplayFilter, ReplaySaveFolder());
    if (path.empty()) return;
    // Made after the dialog: turns went on behind it.
    const WriteOutcome outcome = WriteFileAtomically(path, ReplayText());
    if (outcome.Status != WriteStatus::Written) {
        ThePlatform().ShowMessage("Cannot open file", "Error");
        return;
    }
    ThePlatform().ShowMessage("Replay saved succesfully!", "Cube");
}

void LoadReplay() {
    const std::string path = ThePlatform().AskOpenFileName(ReplayFilter, ReplayFolder());
    if (path.empty()) return;
    if (!LoadReplayFile(path)) ThePlatform().ShowMessage("Cannot open file", "Error");
}

} // namespace tesseron
