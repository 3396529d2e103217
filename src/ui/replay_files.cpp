// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the folders; writing; reading; the commands.

#include "ui/replay_files.h"

#include <cerrno>
#include <filesystem>

#include "animation/playback.h"
#include "animation/turn.h"
#include "base/atomic_file.h"
#include "base/platform.h"
#include "base/program_folder.h"
#include "base/text_file.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/projection.h"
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

std::vector<FileDialogPlace> ReplayPlaces() {
    const std::string user = UserDataFolder() + ReplayFolderName;
    const std::string shipped = ShippedFolder() + ReplayFolderName;
    std::vector<FileDialogPlace> places;
    const auto offer = [&places](const char* name, const std::string& folder) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) places.push_back({name, folder});
    };
    if (user == shipped) {
        offer("Replays", user);
    } else {
        offer("Your replays", user);
        offer("Example replays", shipped);
    }
    return places;
}

std::string WithReplayExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart == path.size() || path.find('.', nameStart) != std::string::npos) return path;
    return path + "." + ReplayExtension;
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

std::string DescribeProblem(const ReplayProblem& problem) {
    if (problem.Error != 0) return ErrorText(problem.Error);
    // Enough of the line to recognise it, cut before a character's continuation bytes.
    constexpr std::size_t Shown = 40;
    std::string text = problem.Text;
    if (text.size() > Shown) {
        std::size_t end = Shown - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
        text = text.substr(0, end) + "\xe2\x80\xa6"; // an ellipsis
    }
    return "Not a replay: line " + std::to_string(problem.Line) + " holds no number: \"" + text +
           "\"";
}

std::string CannotOpenText(const std::string& path, const std::string& reason) {
    return "Cannot open file\n" + path + "\n" + reason;
}

namespace {

// Words where a number belongs make a file no replay; blanks alone read as 0, as they always did.
bool IsNumberOrBlank(std::string_view line) {
    return HoldsNumber(line) || line.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

std::optional<ReplayContents> ReadReplay(const std::string& path, ReplayProblem* problem) {
    LineReader reader(path);
    ReplayProblem found;
    const auto refuse = [&]() -> std::optional<ReplayContents> {
        if (problem) *problem = std::move(found);
        return std::nullopt;
    };
    if (!reader.IsOpen()) {
        found.Error = reader.Error();
        return refuse();
    }
    ReplayContents replay;
    for (int lineNumber = 0;; ++lineNumber) {
        const char* line = reader.Next();
        if (!line) break;
        if (!*line) continue; // an empty line still counts as a line
        if (replay.Entries.size() == PlaybackRoom) break;
        const std::int8_t entry = LowByte(ReadNumber(line));
        ColourLine colours;
        const bool colourLine = lineNumber == 0 && entry != -1 && ParseColourLine(line, colours);
        if (!colourLine && !IsNumberOrBlank(line)) {
            found.Line = reader.LineNumber();
            found.Text = line;
            return refuse();
        }
        if (lineNumber == 0 && entry != -1) {
            // The start position; a line that is none starts from the solved cube instead.
            if (colourLine)
                replay.StartColours = colours;
            else
                replay.Entries.push_back(-1);
            continue;
        }
        replay.Entries.push_back(entry);
    }
    if (reader.Failed()) {
        found.Error = reader.Error() != 0 ? reader.Error() : EIO;
        return refuse();
    }
    return replay;
}

bool LoadReplayFile(const std::string& path, ReplayProblem* problem) {
    const std::optional<ReplayContents> replay = ReadReplay(path, problem);
    if (!replay) return false;
    StartReplay(*replay);
    return true;
}

void StartReplay(const ReplayContents& replay) {
    // A turn still running counts as made, as a save counts it, and never lands on the loaded cube.
    if (IsMoveCode(Animation.TurnCode)) {
        InvalidateCubeExtent(); // with the turning layer's picture
        FinishTurn();
    }
    if (replay.StartColours) SetCubeColours(*replay.StartColours);
    ClearHistory();
    StartPlayback(replay.Entries.data(), static_cast<int>(replay.Entries.size()));
    // Left without construct mode's own checks.
    DropConstructMode();
    // Otherwise the playback's first tick repaints.
    if (PlaybackQueue.PlaybackLength == 0) {
        ThePlatform().InvalidateAll();
        ThePlatform().UpdateWindow();
    }
}

void SaveReplay() {
    const std::string answer = ThePlatform().AskSaveFileName(
        {ReplayFilter, ReplaySaveFolder(), ReplayPlaces(), ReplayExtension});
    if (answer.empty()) return;
    const std::string path = WithReplayExtension(answer);
    // Made after the dialog: turns went on behind it.
    const WriteOutcome outcome = WriteFileAtomically(path, ReplayText());
    if (outcome.Status != WriteStatus::Written) {
        ThePlatform().ShowWarning(
            CannotOpenText(path, outcome.Error ? ErrorText(outcome.Error) : outcome.Reason),
            "Error");
        return;
    }
    ThePlatform().ShowMessage("Replay saved successfully!", "Cube");
}

void LoadReplay() {
    const std::string path =
        ThePlatform().AskOpenFileName({ReplayFilter, ReplayFolder(), ReplayPlaces(), {}});
    if (path.empty()) return;
    ReplayProblem problem;
    if (!LoadReplayFile(path, &problem))
        ThePlatform().ShowWarning(CannotOpenText(path, DescribeProblem(problem)), "Error");
}

} // namespace tesseron
