// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: failing a property, a scratch folder of the process's own for the
// readers that take a path, and the checks on the cube and the playback queue that every target
// makes after its reader ran.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tesseron::fuzz {

// Prints the property and where it is checked, then aborts: libFuzzer keeps the input as a
// crash, and the corpus replay fails.
[[noreturn]] void Fail(const char* property, const char* file, int line);

#define FUZZ_CHECK(property)                                                                       \
    ((property) ? static_cast<void>(0) : ::tesseron::fuzz::Fail(#property, __FILE__, __LINE__))

// The input as text.
std::string_view AsText(const std::uint8_t* data, std::size_t size);

// The first line as the readers see it: one line buffer's worth (ui/files.h), cut at the first
// control character.
std::string_view FirstLine(std::string_view text);

// A folder made once per process under $TMPDIR (or /tmp) and removed at its normal exit; the
// path ends with '/'.
const std::string& ScratchFolder();

// Replaces ScratchFolder() + name with the bytes; returns the path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// The whole file; aborts when it cannot be read, since the targets only read what they wrote.
std::string ReadWholeFile(const std::string& path);

// Every facelet of the live cube holds a face colour 0..5 or the interior colour 8.
void CheckFaceletColours();

// The playback queue within its room: length at most PlaybackRoom, the index within the
// length, the active flag 0 or 1. A write past the entries lands in these fields (they follow
// the entries in the same object), and the fuzz build checks every index into the entries.
void CheckPlaybackQueue();

// The timer's work without the timer, as tesseron-cli play does it: each queue entry in turn,
// each turn carried to its end at once. Checks the queue on every step and that the playback
// ends within its entries.
void PlayToTheEnd();

} // namespace tesseron::fuzz
