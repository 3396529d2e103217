// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files in which the solver keeps its tables between runs, and the one way of loading a set
// of tables: read from its file, or else built and written there for the next time.
//
// A file is a header (a magic word of eight bytes, the format version, the payload's length and
// its checksum) and the payload: the element count of each of the tables' arrays, then the
// arrays' elements, in the order the tables describe themselves (TableLayout), all in this
// machine's own layout; the file is a cache of what this build made, never carried elsewhere.
//
// A file is used only when it reads back exactly and its checksum is the signature of the tables
// this program builds: each set keeps that signature in its source beside the version, and a
// test builds the tables afresh and compares. So a changed builder can never be served the old
// tables from a user's cache: its test fails until the signature is renewed, and with a new
// signature every older file is turned down. A file that is missing, cut off, longer, damaged,
// of another version or of other tables is not used, and the tables are built afresh.
//
// Reading costs one read of the counts and one of the arrays, straight into the arrays the
// search uses, so no second copy of the tables is ever held.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tesseron {

// What a file must be to hold one set of tables.
struct TableFileKind {
    std::string_view Magic; // eight bytes
    std::uint32_t Version = 0;
    std::uint64_t Signature = 0; // the payload checksum of the tables this program builds
};

// Asks the kernel to back a large array not yet touched with large pages where it can: reading a
// table file then costs a few hundred page faults instead of tens of thousands.
void AdviseLargePages(void* data, std::size_t bytes);

// The arrays of a set of tables in file order. A set describes itself once, and the same
// description writes it and reads it back; a single value counts as an array of one.
class TableLayout {
  public:
    template <typename T> void Add(std::vector<T>& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        entries_.push_back({&v, sizeof(T), false,
                            [](void* a, std::size_t n) {
                                auto& w = *static_cast<std::vector<T>*>(a);
                                if (w.capacity() < n) {
                                    w.reserve(n);
                                    AdviseLargePages(w.data(), n * sizeof(T));
                                }
                                w.resize(n);
                                return static_cast<void*>(w.data());
                            },
                            [](const void* a) {
                                const auto& w = *static_cast<const std::vector<T>*>(a);
                                return Span{w.data(), w.size()};
                            }});
    }
    template <typename T> void AddValue(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        entries_.push_back({&value, sizeof(T), true, [](void* a, std::size_t) { return a; },
                            [](const void* a) {
                                return Span{a, 1};
                            }});
    }

    // The bytes of all the arrays, as they are held in memory.
    std::size_t Bytes() const;

  private:
    friend struct TableLayoutAccess;
    struct Span {
        const void* Data;
        std::size_t Count;
    };
    struct Entry {
        void* Object;
        std::size_t ElementSize;
        bool Single;                                      // a value, not a vector
        void* (*Resize)(void* object, std::size_t count); // a single value: count is 1
        Span (*View)(const void* object);
    };
    std::vector<Entry> entries_;
};

// FNV-1a over 64-bit words, the tail bytewise, fed in pieces: it finds a damaged file, not an
// attacker. The pieces' boundaries do not change the value.
class WordChecksum {
  public:
    void Add(const void* data, std::size_t size);
    std::uint64_t Value() const;

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
    unsigned char pending_[8]{};
    std::size_t pendingSize_ = 0;
};

// The checksum of the payload the tables would be written as: for a set built afresh, its
// signature.
std::uint64_t PayloadChecksum(const TableLayout& layout);

// Fills the layout's arrays from the file; false when it is not a file of this kind holding
// these tables (the arrays then hold nothing of use). Opens nothing but a regular file, and
// allocates only what the file's own length holds.
bool ReadTableFile(const std::string& path, const TableFileKind& kind, TableLayout& layout);

// Makes the file's folder when missing and writes the tables atomically; false when it cannot,
// which costs the next start its build, nothing more.
bool WriteTableFile(const std::string& path, const TableFileKind& kind, const TableLayout& layout);

// --- Loading a set of tables ---

enum class TableSource { Built, BuiltAndCached, ReadFromCache };
struct TableFigures {
    double Ms = 0; // building, or reading the cache
    std::size_t Bytes = 0;
    TableSource Source = TableSource::Built;
};

// ReadOnly never builds: for a start-up that only takes what is already cached.
enum class TableLoad { ReadOnly, ReadOrBuild };

template <typename T> struct LoadedTables {
    std::shared_ptr<const T> Tables; // null when not read (ReadOnly) or the build abandoned
    TableFigures Figures;
};

// The payload checksum of a set of tables (T as LoadTables has it): for a set built afresh, its
// signature.
template <typename T> std::uint64_t ChecksumOfTables(const T& tables) {
    TableLayout layout;
    // Describe serves the reader too, so it takes the tables as writable; here they are only read.
    const_cast<T&>(tables).Describe(layout);
    return PayloadChecksum(layout);
}

// Thrown out of a build once its abandon flag is set, and caught by LoadTables: a build is
// abandoned only when nobody will use its tables (the program ends), so it leaves at once from
// wherever it is.
struct TableBuildAbandoned {};

// What a build polls in its long loops.
class BuildAbandon {
  public:
    explicit BuildAbandon(const std::atomic<bool>* flag) : flag_(flag) {}
    void Poll() const {
        if (flag_ && flag_->load(std::memory_order_acquire)) throw TableBuildAbandoned{};
    }

  private:
    const std::atomic<bool>* flag_;
};

// Reads the tables from cacheFile (none when empty) or, with ReadOrBuild, builds them with
// build(abandon) (a std::unique_ptr<T>) and writes them there when they carry the signature.
// T has a member Describe(TableLayout&) listing its arrays in file order. finish(T&) is given
// the tables read or built before they are handed out (what they hold besides their file).
template <typename T, typename Build, typename Finish>
LoadedTables<T> LoadTables(const std::string& cacheFile, const TableFileKind& kind, TableLoad mode,
                           const std::atomic<bool>* abandon, Build build, Finish finish) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const auto ms = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    };
    if (!cacheFile.empty()) {
        auto read = std::make_unique<T>();
        TableLayout layout;
        read->Describe(layout);
        if (ReadTableFile(cacheFile, kind, layout)) {
            const std::size_t bytes = layout.Bytes();
            finish(*read);
            return {std::move(read), {ms(), bytes, TableSource::ReadFromCache}};
        }
    }
    if (mode == TableLoad::ReadOnly) return {};
    std::unique_ptr<T> built;
    try {
        built = build(BuildAbandon(abandon));
    } catch (const TableBuildAbandoned&) {
        return {};
    }
    TableLayout layout;
    built->Describe(layout);
    TableFigures figures{ms(), layout.Bytes(), TableSource::Built};
    // Tables without the signature would be turned down when read: not worth the write.
    if (!cacheFile.empty() && PayloadChecksum(layout) == kind.Signature &&
        WriteTableFile(cacheFile, kind, layout))
        figures.Source = TableSource::BuiltAndCached;
    finish(*built);
    return {std::move(built), figures};
}

template <typename T, typename Build>
LoadedTables<T> LoadTables(const std::string& cacheFile, const TableFileKind& kind, TableLoad mode,
                           const std::atomic<bool>* abandon, Build build) {
    return LoadTables<T>(cacheFile, kind, mode, abandon, build, [](T&) {});
}

} // namespace tesseron
