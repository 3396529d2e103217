#pragma once
// The files in which the solver keeps its tables between runs: a magic word of eight bytes, the
// format version, the payload's length and its checksum, then the payload. A file that does not
// read back exactly (a damaged or cut-off one, or one of another version) is not used, and the
// tables are built afresh and written again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesseron {

// FNV-1a over 64-bit words, the tail bytewise: it finds a damaged file, not an attacker.
std::uint64_t TableChecksum(std::string_view bytes);

// The whole file for the payload.
std::string TableFileBytes(std::string_view magic, std::uint32_t version, std::string_view payload);

// The payload of the file when its magic, version, length and checksum all hold.
std::optional<std::string> ReadTableFile(const std::string& path, std::string_view magic,
                                         std::uint32_t version);

// Makes the file's folder when missing and writes the bytes atomically; false when it cannot,
// which costs the next start its build, nothing more.
bool WriteTableFile(const std::string& path, const std::string& bytes);

} // namespace tesseron
