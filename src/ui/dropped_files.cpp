// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dropped_files.h"

#include <cctype>
#include <optional>

#include "base/platform.h"
#include "base/text_file.h"
#include "ui/commands.h"
#include "ui/macro_files.h"
#include "ui/replay_files.h"

namespace tesseron {

namespace {

// Only the text is lowered, so the ending must be given in lower case. The size check keeps the
// index below from wrapping, and the cast is needed because tolower is undefined for negative
// values other than EOF.
bool EndsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

} // namespace

DroppedKind DroppedFileKind(const std::string& path) {
    if (EndsWithNoCase(path, ".tsn")) return DroppedKind::Replay;
    if (EndsWithNoCase(path, ".mac")) return DroppedKind::Macro;
    return DroppedKind::None;
}

// Asks the same guards as the menu, so a drop cannot start a playback that the menu would refuse
// at that moment.
bool DropAllowed(const std::string& path) {
    switch (DroppedFileKind(path)) {
    case DroppedKind::Replay: return CommandAllowed(CommandLoadReplay);
    case DroppedKind::Macro: return MacroAllowed();
    case DroppedKind::None: break;
    }
    return false;
}

bool OpenDroppedFile(const std::string& path) {
    // Past this point the kind is Replay or Macro, so what is not a replay is read as a macro.
    if (!DropAllowed(path)) return false;
    if (DroppedFileKind(path) == DroppedKind::Replay) {
        ReplayProblem problem;
        if (!LoadReplayFile(path, &problem))
            ThePlatform().ShowWarning(CannotOpenText(path, DescribeProblem(problem)), "Error");
        // True even after the warning: the file was taken, though it could not be loaded.
        return true;
    }
    int error = 0;
    const std::optional<MacroContents> macro = ReadMacro(path, &error);
    if (!macro) {
        ThePlatform().ShowWarning(CannotOpenText(path, ErrorText(error)), "Error");
        return true;
    }
    PlayMacroMoves(macro->Moves);
    return true;
}

} // namespace tesseron
