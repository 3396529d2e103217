// Sections: reading lines and numbers; replay files; macros.

#include "ui/files.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "animation/playback.h"
#include "animation/turn.h"
#include "base/atomic_file.h"
#include "base/platform.h"
#include "base/program_folder.h"
#include "base/text_file.h"
#include "input/stylus.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "ui/commands.h"
#include "ui/construct.h"

namespace tesseron {

MacroTableState MacroTable;

namespace {

// --- Reading lines and numbers ---

// One file read line by line through the fixed buffer, as fgets reads it: a line longer than
// the buffer arrives in pieces. Only a regular file is opened, and it ends after the line that
// reaches TextFileReadLimit: empty lines, which count for no entry, cannot keep it going.
class LineReader {
  public:
    explicit LineReader(const std::string& path) : file_(path) {}

    bool IsOpen() const { return file_.IsOpen(); }
    // The next line, cut at its first control character (its line end at the latest); nullptr
    // at the end of the file, past the limit or on a read error.
    const char* Next() {
        if (!file_.ReadLine(line_, sizeof line_)) return nullptr;
        for (char* c = line_; *c; ++c)
            if (static_cast<unsigned char>(*c) < 0x20) {
                *c = 0;
                break;
            }
        return line_;
    }
    // A read failed: the file is not read at all.
    bool Failed() const { return file_.Failed(); }

  private:
    TextFileReader file_;
    char line_[LineBufferSize] = {};
};

// atoi: blanks (the only ones a cut line can hold), an optional sign, then digits up to the
// first other character; no digits read as 0. A number beyond the int range, which atoi leaves
// undefined, reads as the nearest int.
int ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

// Entries are single signed bytes: the number's low byte.
std::int8_t LowByte(int value) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xff));
}

// --- Replay files ---

std::string FormatReplay(const FaceletArray& start, const MoveHistoryState& history, int count) {
    std::string text = FormatColourLine(start) + "\n";
    for (int k = 1; k <= count; ++k) text += std::to_string(history.Entries[k]) + "\n";
    return text;
}

// --- Macros ---

// The first MacroTitleRoom characters of a UTF-8 title, never half a character.
std::string TitleOf(std::string_view text) {
    int characters = 0;
    std::size_t end = 0;
    for (; end < text.size(); ++end) {
        const bool startsCharacter = (static_cast<unsigned char>(text[end]) & 0xc0) != 0x80;
        if (startsCharacter && ++characters > MacroTitleRoom) break;
    }
    return std::string(text.substr(0, end));
}

} // namespace

// --- Replay files ---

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
    if (replay->StartColours) SetColours(Facelets, *replay->StartColours);
    ClearHistory();
    StartPlayback(replay->Entries.data(), static_cast<int>(replay->Entries.size()));
    // Left without construct mode's own checks: removed cubies stay removed.
    Construct.ConstructMode = 0;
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

// --- Macros ---

std::optional<MacroContents> ReadMacro(const std::string& path) {
    LineReader reader(path);
    if (!reader.IsOpen()) return std::nullopt;
    MacroContents macro;
    if (const char* title = reader.Next()) macro.Title = TitleOf(title);
    while (const char* line = reader.Next()) {
        if (!*line) continue;
        if (macro.Moves.size() == PlaybackRoom) break;
        macro.Moves.push_back(LowByte(ReadNumber(line)));
    }
    if (reader.Failed()) return std::nullopt;
    return macro;
}

bool AddMacro(const MacroContents& macro) {
    MacroTableState& t = MacroTable;
    if (t.Count >= MacroSlots) return false;
    const MacroEntry previous = t.Count > 0 ? t.Entries[t.Count - 1] : MacroEntry{};
    const std::size_t offset = static_cast<std::size_t>(previous.Offset + previous.Length);
    while (offset + macro.Moves.size() > t.MoveBytes.size())
        t.MoveBytes.resize(t.MoveBytes.size() + MacroBufferStep);
    std::copy(macro.Moves.begin(), macro.Moves.end(),
              t.MoveBytes.begin() + static_cast<std::ptrdiff_t>(offset));
    t.Entries[t.Count] = {static_cast<std::int32_t>(offset),
                          static_cast<std::int32_t>(macro.Moves.size())};
    t.Titles[t.Count] = macro.Title;
    ++t.Count;
    return true;
}

void LoadMacros() {
    MacroTable = MacroTableState{};
    int loaded = 0;
    for (; loaded < MacroSlots; ++loaded) {
        const std::string path =
            MacroSourceFolder() + MacroFolderName + "/" + std::to_string(loaded + 1) + ".mac";
        const std::optional<MacroContents> macro = ReadMacro(path);
        // A gap ends the list: after a missing 3.mac, 4.mac is not looked at.
        if (!macro) break;
        AddMacro(*macro);
        ThePlatform().SetMenuItemText(CommandMacroFirst + loaded, macro->Title);
    }
    for (int k = loaded; k < MacroSlots; ++k) ThePlatform().RemoveMenuItem(CommandMacroFirst + k);
}

int MacroCount() { return MacroTable.Count; }

void StartMacro(int index) {
    const MacroTableState& t = MacroTable;
    if (index < 0 || index >= t.Count) return;
    const MacroEntry& macro = t.Entries[index];
    std::array<std::int8_t, PlaybackRoom> codes{};
    const int count = macro.Length < PlaybackRoom ? macro.Length : PlaybackRoom;
    // All at once with the faces in view now: turning the view during the playback changes
    // nothing that is still to come. Codes outside 0..17 become resets.
    for (int i = 0; i < count; ++i)
        codes[i] = static_cast<std::int8_t>(MapViewMove(t.MoveBytes[macro.Offset + i]));
    StartPlayback(codes.data(), count);
}

} // namespace tesseron
