// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file dropped on the window: a replay (.tsn) loads and plays as Load replay loads it, a macro
// (.mac) is read from where it lies and played once as a Macro menu item plays, the menu left as
// it is. A drop obeys the guard of the command it stands for. User-interface thread only.

#include <string>

namespace tesseron {

enum class DroppedKind { None, Replay, Macro };

// What a file's name makes of it: its extension, in any case.
DroppedKind DroppedFileKind(const std::string& path);

// Whether a drop of this file would be taken now: a replay or macro whose command is allowed.
bool DropAllowed(const std::string& path);

// Loads or plays a dropped file. False when it is neither a replay nor a macro, or its command
// is refused now; then nothing changed. A file that cannot be read is taken, and warned of as
// Load replay warns.
bool OpenDroppedFile(const std::string& path);

} // namespace tesseron
