// SPDX-License-Identifier: GPL-3.0-or-later
// Macros: one .mac file through ReadMacro, AddMacro and StartMacro; or a Macro folder of files
// 1.mac to 16.mac with gaps through LoadMacros, as start-up reads it.
//
// The input's first byte chooses: even, the rest is one file. Odd, the next two bytes say which
// of the sixteen files exist (bit k for k+1.mac), the fourth which macro to play, and the rest,
// split at NUL bytes, are the files' contents in order.
//
// Properties: the table holds the files from 1.mac up to the first gap, each with its title
// (the first line, at most 511 characters, never half of one) and moves as the reader read
// them, one after the other in the move buffer; the menu gets those titles and loses the other
// items; the macro played fills the queue within its room with move codes or resets, and the
// cube keeps its colours 0..5 to the end.

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "base/platform.h"
#include "base/program_folder.h"
#include "fuzz_support.h"
#include "input/pointer.h"
#include "model/history.h"
#include "render/faces_in_view.h"
#include "ui/commands.h"
#include "ui/macro_files.h"

namespace {

using namespace tesseron;
using tesseron::fuzz::CheckFaceletColours;
using tesseron::fuzz::CheckPlaybackQueue;
using tesseron::fuzz::FirstLine;
using tesseron::fuzz::PlayToTheEnd;
using tesseron::fuzz::ScratchFolder;
using tesseron::fuzz::WriteScratchFile;

// The macro menu as LoadMacros leaves it.
class MenuPlatform : public HeadlessPlatform {
  public:
    std::array<std::optional<std::string>, MacroSlots> Texts;
    std::array<bool, MacroSlots> Removed{};
    void SetMenuItemText(int command, const std::string& text) override {
        const int k = command - CommandMacroFirst;
        FUZZ_CHECK(k >= 0 && k < MacroSlots);
        Texts[k] = text;
    }
    void RemoveMenuItem(int command) override {
        const int k = command - CommandMacroFirst;
        FUZZ_CHECK(k >= 0 && k < MacroSlots);
        Removed[k] = true;
    }
};

int Characters(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

void CheckTitle(const std::string& title, std::string_view file) {
    const std::string_view line = FirstLine(file);
    FUZZ_CHECK(line.substr(0, title.size()) == title);
    FUZZ_CHECK(Characters(title) <= MacroTitleRoom);
    if (Characters(line) <= MacroTitleRoom) FUZZ_CHECK(title == line);
    // Never half a character: what follows the title starts one.
    if (title.size() < line.size())
        FUZZ_CHECK((static_cast<unsigned char>(line[title.size()]) & 0xc0) != 0x80);
}

// Plays macro k of the table at the view at rest.
void PlayMacro(int k) {
    const MacroEntry entry = MacroTable.Entries[k];
    ShowFacesOfTheStartView();
    StartMacro(k);
    CheckPlaybackQueue();
    const PlaybackQueueState& q = PlaybackQueue;
    FUZZ_CHECK(q.PlaybackLength == std::min(entry.Length, PlaybackRoom));
    for (int i = 0; i < q.PlaybackLength; ++i) {
        const int code = q.Entries[i];
        FUZZ_CHECK(code >= -1 && code <= 17);
        FUZZ_CHECK(code == MapViewMove(MacroTable.MoveBytes[entry.Offset + i]));
    }
    PlayToTheEnd();
    CheckFaceletColours();
}

void OneFile(std::string_view file) {
    const std::string path = WriteScratchFile("one.mac", file);
    const std::optional<MacroContents> macro = ReadMacro(path);
    FUZZ_CHECK(macro.has_value());
    FUZZ_CHECK(macro->Moves.size() <= static_cast<std::size_t>(PlaybackRoom));
    CheckTitle(macro->Title, file);
    ResetMacroTable();
    FUZZ_CHECK(AddMacro(*macro));
    FUZZ_CHECK(MacroTable.Count == 1 && MacroTable.Titles[0] == macro->Title);
    PlayMacro(0);
}

const std::string& MacroFolder() {
    static const std::string folder = [] {
        const std::string path = ScratchFolder() + MacroFolderName;
        FUZZ_CHECK(mkdir(path.c_str(), 0700) == 0);
        return path + "/";
    }();
    return folder;
}

void Folder(std::uint16_t present, int pick, std::string_view rest) {
    std::array<std::string_view, MacroSlots> contents{};
    for (int k = 0; k < MacroSlots && !rest.empty(); ++k) {
        const std::size_t nul = rest.find('\0');
        contents[k] = rest.substr(0, nul);
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }
    MacroFolder();
    int expected = 0;
    for (int k = 0; k < MacroSlots; ++k) {
        const std::string name =
            std::string(MacroFolderName) + "/" + std::to_string(k + 1) + ".mac";
        if (present & (1u << k))
            WriteScratchFile(name, contents[k]);
        else
            std::remove((ScratchFolder() + name).c_str());
        if (expected == k && (present & (1u << k))) ++expected;
    }

    MenuPlatform menu;
    ScopedPlatform installed(menu);
    SetProgramFolder(ScratchFolder());
    LoadMacros();

    const MacroTableState& t = MacroTable;
    FUZZ_CHECK(t.Count == expected && MacroCount() == expected);
    FUZZ_CHECK(t.MoveBytes.size() % MacroBufferStep == 0);
    std::int32_t offset = 0;
    for (int k = 0; k < t.Count; ++k) {
        const std::optional<MacroContents> macro =
            ReadMacro(MacroFolder() + std::to_string(k + 1) + ".mac");
        FUZZ_CHECK(macro.has_value());
        CheckTitle(t.Titles[k], contents[k]);
        FUZZ_CHECK(t.Titles[k] == macro->Title);
        FUZZ_CHECK(menu.Texts[k] == macro->Title && !menu.Removed[k]);
        const MacroEntry& e = t.Entries[k];
        FUZZ_CHECK(e.Offset == offset &&
                   e.Length == static_cast<std::int32_t>(macro->Moves.size()));
        FUZZ_CHECK(static_cast<std::size_t>(e.Offset + e.Length) <= t.MoveBytes.size());
        FUZZ_CHECK(
            std::equal(macro->Moves.begin(), macro->Moves.end(), t.MoveBytes.begin() + e.Offset));
        offset += e.Length;
    }
    for (int k = t.Count; k < MacroSlots; ++k) FUZZ_CHECK(!menu.Texts[k] && menu.Removed[k]);
    if (t.Count == MacroSlots) {
        const MacroTableState full = t;
        FUZZ_CHECK(!AddMacro(MacroContents{"one more", {1, 2, 3}}));
        FUZZ_CHECK(MacroTable == full);
    }
    if (t.Count > 0) PlayMacro(pick % t.Count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ResetCoreState();
    if ((data[0] & 1) == 0) {
        OneFile(fuzz::AsText(data + 1, size - 1));
        return 0;
    }
    if (size < 4) return 0;
    const auto present = static_cast<std::uint16_t>(data[1] | data[2] << 8);
    Folder(present, data[3], fuzz::AsText(data + 4, size - 4));
    return 0;
}
