// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/macro_files.h"

#include <algorithm>

#include "animation/playback.h"
#include "base/platform.h"
#include "base/program_folder.h"
#include "input/pointer.h"
#include "model/history.h"
#include "ui/commands.h"
#include "ui/file_lines.h"

namespace tesseron {

namespace owned {
// Loads numbered macro files into one shared table, mirrors their titles in the menu and plays
// stored or given moves. LoadMacros reads each file with ReadMacro and passes the result to
// AddMacro, which packs the moves into one byte buffer. StartMacro and PlayMacroMoves meet in
// PlayViewMoves, which translates the codes for the present view before the playback starts. The
// writable table is owned::MacroTable.
MacroTableState MacroTable;
} // namespace owned
// A read-only name for the same object. Resetting assigns into the object instead of replacing it,
// so this reference stays valid.
const MacroTableState& MacroTable = owned::MacroTable;

void ResetMacroTable() { owned::MacroTable = MacroTableState{}; }

namespace {

// The first MacroTitleRoom characters of a UTF-8 title, never half a character.
std::string TitleOf(std::string_view text) {
    int characters = 0;
    std::size_t end = 0;
    for (; end < text.size(); ++end) {
        // UTF-8 continuation bytes look like 10xxxxxx, so "é" (c3 a9) counts once, at its first
        // byte.
        const bool startsCharacter = (static_cast<unsigned char>(text[end]) & 0xc0) != 0x80;
        // Stops on the first byte of character 512, which leaves end just past the last byte of
        // character 511.
        if (startsCharacter && ++characters > MacroTitleRoom) break;
    }
    return std::string(text.substr(0, end));
}

} // namespace

std::optional<MacroContents> ReadMacro(const std::string& path, int* error) {
    LineReader reader(path);
    if (!reader.IsOpen()) {
        if (error) *error = reader.Error();
        return std::nullopt;
    }
    MacroContents macro;
    // An empty file still gives a macro, with no title and no moves.
    if (const char* title = reader.Next()) macro.Title = TitleOf(title);
    while (const char* line = reader.Next()) {
        if (!*line) continue;
        if (macro.Moves.size() == PlaybackRoom) break;
        macro.Moves.push_back(LowByte(ReadNumber(line)));
    }
    // The loop may also have ended on a read error, and then the moves read so far are dropped.
    if (reader.Failed()) {
        if (error) *error = reader.Error();
        return std::nullopt;
    }
    return macro;
}

bool AddMacro(const MacroContents& macro) {
    MacroTableState& t = owned::MacroTable;
    if (t.Count >= MacroSlots) return false;
    const MacroEntry previous = t.Count > 0 ? t.Entries[t.Count - 1] : MacroEntry{};
    // MoveBytes.size() is the room, not the amount used, so the free place comes from the last
    // entry: offset 10 and length 5 put the next macro at 15.
    const std::size_t offset = static_cast<std::size_t>(previous.Offset + previous.Length);
    // With 2048 bytes, offset 2040 and 20 moves, one step to 4096 is enough. Growing can move the
    // buffer, which is why entries keep offsets and not pointers.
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
    owned::MacroTable = MacroTableState{};
    int loaded = 0;
    for (; loaded < MacroSlots; ++loaded) {
        const std::string path =
            MacroSourceFolder() + MacroFolderName + "/" + std::to_string(loaded + 1) + ".mac";
        const std::optional<MacroContents> macro = ReadMacro(path);
        // A gap ends the list: after a missing 3.mac, 4.mac is not looked at.
        if (!macro) break;
        // Cannot be refused here: the table was emptied above and the loop ends at MacroSlots. So
        // table index and menu command stay in step.
        AddMacro(*macro);
        ThePlatform().SetMenuItemText(CommandMacroFirst + loaded, macro->Title);
    }
    // With three macros loaded, the items of slots 3 to 15 go; with none, all sixteen.
    for (int k = loaded; k < MacroSlots; ++k) ThePlatform().RemoveMenuItem(CommandMacroFirst + k);
}

int MacroCount() { return owned::MacroTable.Count; }

namespace {

void PlayViewMoves(const std::int8_t* moves, int length) {
    std::array<std::int8_t, PlaybackRoom> codes{};
    // Moves beyond the fixed buffer are dropped.
    const int count = length < PlaybackRoom ? length : PlaybackRoom;
    // All at once with the faces in view now: turning the view during the playback changes
    // nothing that is still to come. Codes outside 0..17 become resets.
    for (int i = 0; i < count; ++i) codes[i] = static_cast<std::int8_t>(MapViewMove(moves[i]));
    StartPlayback(codes.data(), count);
}

} // namespace

void StartMacro(int index) {
    const MacroTableState& t = owned::MacroTable;
    // Slots from Count on hold no macro, so their commands do nothing.
    if (index < 0 || index >= t.Count) return;
    const MacroEntry& macro = t.Entries[index];
    PlayViewMoves(t.MoveBytes.data() + macro.Offset, macro.Length);
}

void PlayMacroMoves(const std::vector<std::int8_t>& moves) {
    PlayViewMoves(moves.data(), static_cast<int>(moves.size()));
}

} // namespace tesseron
