// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/table_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <limits>

#include "base/atomic_file.h"
#include "base/text_file.h"

namespace tesseron {

// The layout's arrays, for the file's reader and writer only.
struct TableLayoutAccess {
    static const auto& Entries(const TableLayout& layout) { return layout.entries_; }
};

namespace {

constexpr std::size_t MagicSize = 8;
// Magic, version, payload length, checksum: packed as written, without padding.
constexpr std::size_t HeaderSize = MagicSize + sizeof(std::uint32_t) + 2 * sizeof(std::uint64_t);

template <typename T> void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies instead of casting the pointer, because a value may lie unaligned: the 64-bit payload
// length starts at byte 12 of the header.
template <typename T> T Get(const char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Eight bytes, a shorter magic padded with NULs.
std::string MagicOf(const TableFileKind& kind) {
    std::string magic(kind.Magic.substr(0, MagicSize));
    magic.resize(MagicSize, '\0');
    return magic;
}

// The element counts, as the payload begins.
std::string CountsOf(const TableLayout& layout) {
    std::string counts;
    for (const auto& e : TableLayoutAccess::Entries(layout))
        Put(counts, static_cast<std::uint64_t>(e.View(e.Object).Count));
    return counts;
}

std::string_view BytesOf(const void* data, std::size_t size) {
    return {static_cast<const char*>(data), size};
}

// Reads exactly the bytes the pieces ask for, from offset on; false on a short file or an error.
bool ReadFully(int fd, std::vector<iovec> pieces, off_t offset) {
    // Index of the first piece not yet full. The pieces are a copy and are changed as they fill,
    // so the caller's list still describes whole arrays afterwards. An empty list succeeds without
    // a read.
    std::size_t first = 0;
    while (first < pieces.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
        const ssize_t got = ::preadv(fd, pieces.data() + first, count, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        offset += got;
        auto left = static_cast<std::size_t>(got);
        // A read may end inside a piece. With pieces of 10 and 20 bytes and 15 read, the first is
        // passed and the second goes on 5 bytes in, with 15 to come.
        while (first < pieces.size() && left >= pieces[first].iov_len)
            left -= pieces[first++].iov_len;
        if (left > 0) {
            pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + left;
            pieces[first].iov_len -= left;
        }
    }
    return true;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

} // namespace

void AdviseLargePages(void* data, std::size_t bytes) {
    constexpr std::size_t Large = std::size_t{2} << 20;
    if (bytes < Large) return;
    // Only whole 2 MiB blocks inside the array are advised: the start is rounded up, the end down.
    // An array of 6 MiB at address 3 MiB gives the range from 4 to 8 MiB; one of 2 MiB at 1 MiB
    // holds no whole block and gives none.
    const auto first = (reinterpret_cast<std::uintptr_t>(data) + Large - 1) & ~(Large - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(Large - 1);
    // Only a hint: where the kernel has no large pages the array is read as before.
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

std::size_t TableLayout::Bytes() const {
    std::size_t bytes = 0;
    for (const Entry& e : entries_) bytes += e.View(e.Object).Count * e.ElementSize;
    return bytes;
}

// Completes a word left over from earlier calls, hashes whole words straight from the input, then
// keeps the tail for the next call. Pieces of 5 and 6 bytes give one word and 3 pending bytes,
// just as one piece of 11 would.
void WordChecksum::Add(const void* data, std::size_t size) {
    if (size == 0) return; // an empty array's data may be null
    constexpr std::uint64_t Prime = 0x100000001b3ULL;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // pendingSize_ is below 8 here; the bound lets the optimiser see that no write leaves pending_.
    while (pendingSize_ > 0 && pendingSize_ < sizeof pending_ && size > 0) {
        pending_[pendingSize_++] = *bytes++;
        --size;
        if (pendingSize_ == 8) {
            hash_ = (hash_ ^ Get<std::uint64_t>(reinterpret_cast<const char*>(pending_))) * Prime;
            pendingSize_ = 0;
        }
    }
    std::uint64_t h = hash_;
    for (; size >= 8; bytes += 8, size -= 8)
        h = (h ^ Get<std::uint64_t>(reinterpret_cast<const char*>(bytes))) * Prime;
    hash_ = h;
    // Fewer than 8 bytes are left here, and none if pending_ is still partly filled, so the copy
    // fits.
    std::memcpy(pending_ + pendingSize_, bytes, size);
    pendingSize_ += size;
}

// Mixes the pending bytes into a copy of the hash, so more data can still be added afterwards.
std::uint64_t WordChecksum::Value() const {
    std::uint64_t h = hash_;
    for (std::size_t i = 0; i < pendingSize_; ++i) h = (h ^ pending_[i]) * 0x100000001b3ULL;
    return h;
}

// Sums the counts, then the arrays, in the order ReadTableFile does; if the two differed, written
// files would fail its last check.
std::uint64_t PayloadChecksum(const TableLayout& layout) {
    WordChecksum sum;
    const std::string counts = CountsOf(layout);
    sum.Add(counts.data(), counts.size());
    for (const auto& e : TableLayoutAccess::Entries(layout)) {
        const auto view = e.View(e.Object);
        sum.Add(view.Data, view.Count * e.ElementSize);
    }
    return sum.Value();
}

bool ReadTableFile(const std::string& path, const TableFileKind& kind, TableLayout& layout) {
    const auto& entries = TableLayoutAccess::Entries(layout);
    const Descriptor fd(OpenRegularFile(path));
    struct stat status;
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0) return false;
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    const std::size_t countsSize = entries.size() * sizeof(std::uint64_t);
    // Also keeps the unsigned subtractions below from wrapping.
    if (fileSize < HeaderSize + countsSize) return false;

    // The header and the counts in one read: what is left must be exactly the arrays they give.
    std::string head(HeaderSize + countsSize, '\0');
    if (!ReadFully(fd.Get(), {{head.data(), head.size()}}, 0)) return false;
    if (head.compare(0, MagicSize, MagicOf(kind)) != 0 ||
        Get<std::uint32_t>(head.data() + MagicSize) != kind.Version ||
        Get<std::uint64_t>(head.data() + MagicSize + 4) != fileSize - HeaderSize)
        return false;
    const auto checksum = Get<std::uint64_t>(head.data() + MagicSize + 12);
    // Tested before an array is resized, so a file of other tables costs only the read of its
    // head. The stored value says nothing yet about the arrays' bytes, whose own sum is compared
    // at the end.
    if (checksum != kind.Signature) return false;

    std::uint64_t left = fileSize - HeaderSize - countsSize;
    std::vector<std::uint64_t> counts(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        counts[i] = Get<std::uint64_t>(head.data() + HeaderSize + i * sizeof(std::uint64_t));
        // Compared by division: the file's own length bounds what is allocated, and a count
        // whose bytes would overflow is simply too large.
        if (counts[i] > left / entries[i].ElementSize) return false;
        // With 100 bytes left and elements of 8, a count of 12 passes and leaves 4, while 13 is
        // refused, so this cannot wrap.
        left -= counts[i] * entries[i].ElementSize;
    }
    if (left != 0) return false;

    std::vector<iovec> pieces;
    WordChecksum sum;
    sum.Add(head.data() + HeaderSize, countsSize);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // Resize of a single value ignores the count and returns the value's own address, so a
        // larger count would make the read run past it.
        if (e.Single && counts[i] != 1) return false;
        void* data = e.Resize(e.Object, static_cast<std::size_t>(counts[i]));
        // Empty arrays get no piece: if all were empty, ReadFully would read 0 bytes and take that
        // for a short file.
        if (counts[i] > 0)
            pieces.push_back({data, static_cast<std::size_t>(counts[i]) * e.ElementSize});
    }
    if (!ReadFully(fd.Get(), pieces, static_cast<off_t>(HeaderSize + countsSize))) return false;
    for (const iovec& piece : pieces) sum.Add(piece.iov_base, piece.iov_len);
    return sum.Value() == checksum;
}

bool WriteTableFile(const std::string& path, const TableFileKind& kind, const TableLayout& layout) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) return false;
    const std::string counts = CountsOf(layout);
    std::uint64_t payload = counts.size();
    for (const auto& e : TableLayoutAccess::Entries(layout))
        payload += e.View(e.Object).Count * e.ElementSize;
    std::string header = MagicOf(kind);
    Put(header, kind.Version);
    // Put writes as many bytes as its argument's type has, so payload must stay 64 bits wide for
    // the reader's offsets to hold.
    Put(header, payload);
    Put(header, PayloadChecksum(layout));
    // The parts are views, not copies: header and counts must be complete by now and stay
    // unchanged until the file is written.
    std::vector<std::string_view> parts{header, counts};
    for (const auto& e : TableLayoutAccess::Entries(layout)) {
        const auto view = e.View(e.Object);
        if (view.Count > 0) parts.push_back(BytesOf(view.Data, view.Count * e.ElementSize));
    }
    return WriteFileAtomically(path, parts).Status == WriteStatus::Written;
}

} // namespace tesseron
