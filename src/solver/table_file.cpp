#include "solver/table_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/atomic_file.h"

namespace tesseron {

namespace {

constexpr std::size_t MagicSize = 8;
constexpr std::size_t HeaderSize = MagicSize + sizeof(std::uint32_t) + 2 * sizeof(std::uint64_t);

template <typename T> void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T> T Get(std::string_view bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

} // namespace

std::uint64_t TableChecksum(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) h = (h ^ Get<std::uint64_t>(bytes, i)) * 0x100000001b3ULL;
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ULL;
    return h;
}

std::string TableFileBytes(std::string_view magic, std::uint32_t version,
                           std::string_view payload) {
    std::string file(magic.substr(0, MagicSize));
    file.resize(MagicSize, '\0');
    Put(file, version);
    Put(file, static_cast<std::uint64_t>(payload.size()));
    Put(file, TableChecksum(payload));
    file.append(payload);
    return file;
}

std::optional<std::string> ReadTableFile(const std::string& path, std::string_view magic,
                                         std::uint32_t version) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string_view bytes(file);
    if (bytes.size() < HeaderSize || bytes.substr(0, MagicSize) != magic.substr(0, MagicSize) ||
        Get<std::uint32_t>(bytes, MagicSize) != version ||
        Get<std::uint64_t>(bytes, MagicSize + 4) != bytes.size() - HeaderSize ||
        Get<std::uint64_t>(bytes, MagicSize + 12) != TableChecksum(bytes.substr(HeaderSize)))
        return std::nullopt;
    file.erase(0, HeaderSize);
    return file;
}

bool WriteTableFile(const std::string& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return !error && WriteFileAtomically(path, bytes).Status == WriteStatus::Written;
}

} // namespace tesseron
