// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's table cache on a small stand-in set of tables, through the same code the searches'
// tables go through: what is read back, what is turned down and built afresh, what is never
// written, and a build given up.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "solver/table_file.h"
#include "support/table_cache_fixture.h"

namespace tesseron {
namespace {

// Arrays of several element sizes, a single value, an empty array, and lengths that are no
// multiple of eight, as the searches' tables have.
struct StandIn {
    std::vector<std::uint16_t> Words;
    std::int32_t Size = 0;
    std::vector<std::uint8_t> Bytes;
    std::vector<std::uint64_t> None;

    void Describe(TableLayout& layout) {
        layout.Add(Words);
        layout.AddValue(Size);
        layout.Add(Bytes);
        layout.Add(None);
    }
};

std::unique_ptr<StandIn> MakeStandIn(std::uint32_t seed, std::size_t bytes = 333) {
    auto t = std::make_unique<StandIn>();
    std::mt19937 random(seed);
    t->Words.resize(1001);
    for (auto& w : t->Words) w = static_cast<std::uint16_t>(random());
    t->Size = static_cast<std::int32_t>(random());
    t->Bytes.resize(bytes);
    for (auto& b : t->Bytes) b = static_cast<std::uint8_t>(random());
    return t;
}

bool SameTables(const StandIn& a, const StandIn& b) {
    return a.Words == b.Words && a.Size == b.Size && a.Bytes == b.Bytes && a.None == b.None;
}

class TableCache : public test::TableCacheTest {
  protected:
    TableCache() : kind_{"TSNSTAND", 7, ChecksumOfTables(*MakeStandIn(1))} {}

    LoadedTables<StandIn> Load(TableLoad mode = TableLoad::ReadOrBuild) {
        return LoadTables<StandIn>(file_, kind_, mode, nullptr, [this](const BuildAbandon&) {
            ++builds_;
            return MakeStandIn(1);
        });
    }

    TableFileKind kind_;
    int builds_ = 0;
};

TEST_F(TableCache, WrittenOnceThenReadBackWithoutABuild) {
    const LoadedTables<StandIn> built = Load();
    EXPECT_EQ(built.Figures.Source, TableSource::BuiltAndCached);
    EXPECT_EQ(built.Figures.Bytes, 1001u * 2 + 4 + 333);
    const LoadedTables<StandIn> read = Load();
    EXPECT_EQ(read.Figures.Source, TableSource::ReadFromCache);
    EXPECT_EQ(builds_, 1);
    ASSERT_NE(read.Tables, nullptr);
    EXPECT_TRUE(SameTables(*read.Tables, *MakeStandIn(1)));
    EXPECT_EQ(read.Figures.Bytes, built.Figures.Bytes);
}

// The header is the magic (8 bytes), the version (4), the payload's length (8) and its checksum
// (8); the payload begins with the four counts (8 each), then the arrays.
constexpr std::size_t Header = 28, Counts = 32;

TEST_F(TableCache, WhatIsNotTheseTablesIsTurnedDownThenBuiltAndWrittenAgain) {
    Load();
    const std::string good = Bytes();
    ASSERT_EQ(good.size(), Header + Counts + 1001 * 2 + 4 + 333);

    const auto flipped = [&](std::size_t at) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x10);
        return bad;
    };
    const auto withVersion = [&](std::uint32_t version) {
        std::string bad = good;
        std::memcpy(bad.data() + 8, &version, sizeof version);
        return bad;
    };
    // A payload of other tables, whole and with its own right checksum: not the signature.
    std::string other;
    {
        const std::string keep = file_;
        file_ = folder_ + "/other.bin";
        TableLayout layout;
        auto t = MakeStandIn(2);
        t->Describe(layout);
        std::filesystem::create_directories(folder_);
        ASSERT_TRUE(WriteTableFile(file_, kind_, layout));
        other = Bytes();
        file_ = keep;
    }
    // The first count made huge, with the header still claiming the signature: the reader must
    // not believe it (nor allocate for it).
    std::string huge = good;
    const std::uint64_t count = std::uint64_t{1} << 62;
    std::memcpy(huge.data() + Header, &count, sizeof count);

    const struct {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"a byte of the magic", flipped(0)},
        {"an older version", withVersion(6)},
        {"a newer version", withVersion(8)},
        {"a changed length", flipped(12)},
        {"a changed checksum", flipped(20)},
        {"the first count", flipped(Header)},
        {"the first array's first byte", flipped(Header + Counts)},
        {"a byte in the middle", flipped(good.size() / 2)},
        {"the last byte", flipped(good.size() - 1)},
        {"cut off by a byte", good.substr(0, good.size() - 1)},
        {"cut off after the header", good.substr(0, Header)},
        {"a byte too many", good + "x"},
        {"an empty file", std::string()},
        {"other tables", other},
        {"a count beyond the file", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Write(c.Bytes);
        StandIn t;
        TableLayout layout;
        t.Describe(layout);
        EXPECT_FALSE(ReadTableFile(file_, kind_, layout));
        // Read-only, nothing is made and the file stays as it is.
        EXPECT_EQ(Load(TableLoad::ReadOnly).Tables, nullptr);
        EXPECT_EQ(Bytes(), c.Bytes);
        const int before = builds_;
        const LoadedTables<StandIn> again = Load();
        EXPECT_EQ(again.Figures.Source, TableSource::BuiltAndCached);
        EXPECT_EQ(builds_, before + 1);
        EXPECT_TRUE(Bytes() == good);
    }
}

// The checksum reads the payload a word at a time and its last bytes one by one, so a flipped
// bit is looked for at both ends: in each of the first array's first eight bytes and of the
// payload's last sixteen, for payloads that leave every remainder of eight at the end.
TEST_F(TableCache, DamageInThePayloadsLastBytesIsCaughtAsSurelyAsAtItsStart) {
    for (std::size_t bytes = 330; bytes < 338; ++bytes) {
        const std::size_t payload = Counts + 1001 * 2 + 4 + bytes;
        SCOPED_TRACE("a payload of " + std::to_string(payload) + " bytes, " +
                     std::to_string(payload % 8) + " past its last whole word");
        const TableFileKind kind{"TSNSTAND", 7, ChecksumOfTables(*MakeStandIn(1, bytes))};
        int builds = 0;
        const auto load = [&] {
            return LoadTables<StandIn>(file_, kind, TableLoad::ReadOrBuild, nullptr,
                                       [&](const BuildAbandon&) {
                                           ++builds;
                                           return MakeStandIn(1, bytes);
                                       })
                .Figures.Source;
        };
        std::filesystem::remove(file_);
        ASSERT_EQ(load(), TableSource::BuiltAndCached);
        const std::string good = Bytes();
        ASSERT_EQ(good.size(), Header + payload);

        std::vector<std::size_t> damaged;
        for (std::size_t i = 0; i < 8; ++i) damaged.push_back(Header + Counts + i);
        for (std::size_t i = 16; i > 0; --i) damaged.push_back(good.size() - i);
        for (const std::size_t at : damaged) {
            const std::size_t fromEnd = good.size() - at;
            SCOPED_TRACE(at < good.size() - 16 ? "byte " + std::to_string(at - Header - Counts) +
                                                     " of the first array"
                                               : std::to_string(fromEnd) + " from the end");
            std::string bad = good;
            bad[at] = static_cast<char>(bad[at] ^ (1 << (at % 8)));
            Write(bad);
            StandIn t;
            TableLayout layout;
            t.Describe(layout);
            EXPECT_FALSE(ReadTableFile(file_, kind, layout));
            const int before = builds;
            EXPECT_EQ(load(), TableSource::BuiltAndCached);
            EXPECT_EQ(builds, before + 1);
            EXPECT_TRUE(Bytes() == good);
        }
    }
}

TEST_F(TableCache, ItsFolderIsMadeAndWhereNoFileCanBeOnlyTheBuildIsPaid) {
    file_ = folder_ + "/made/on/demand/tables.bin";
    EXPECT_EQ(Load().Figures.Source, TableSource::BuiltAndCached);
    EXPECT_EQ(Load().Figures.Source, TableSource::ReadFromCache);
    // A file where the folder should be, a folder and a named pipe where the file should be: none
    // is read (the pipe would wait for a writer), the tables are only built.
    std::ofstream(folder_ + "/file") << "x";
    std::filesystem::create_directories(folder_ + "/folder");
    ASSERT_EQ(::mkfifo((folder_ + "/pipe").c_str(), 0600), 0);
    for (const char* name : {"/file/tables.bin", "/folder", "/pipe"}) {
        SCOPED_TRACE(name);
        file_ = folder_ + name;
        const LoadedTables<StandIn> t = Load();
        EXPECT_EQ(t.Figures.Source, TableSource::Built);
        ASSERT_NE(t.Tables, nullptr);
    }
}

TEST_F(TableCache, TablesWithoutTheSignatureOfTheirSourceAreNeverWritten) {
    // As after a change to a builder whose source kept the old signature.
    kind_.Signature ^= 1;
    const LoadedTables<StandIn> built = Load();
    EXPECT_EQ(built.Figures.Source, TableSource::Built);
    ASSERT_NE(built.Tables, nullptr);
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(TableCache, AnAbandonedBuildGivesNothingAndWritesNothing) {
    std::atomic<bool> abandon{false};
    int polls = 0;
    const LoadedTables<StandIn> t = LoadTables<StandIn>(file_, kind_, TableLoad::ReadOrBuild,
                                                        &abandon, [&](const BuildAbandon& check) {
                                                            for (;; ++polls) {
                                                                if (polls == 3) abandon.store(true);
                                                                check.Poll();
                                                            }
                                                            return MakeStandIn(1);
                                                        });
    EXPECT_EQ(t.Tables, nullptr);
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST(WordChecksum, IsTheSameHoweverTheBytesArePieced) {
    std::mt19937 random(5);
    std::string bytes(1000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    WordChecksum whole;
    whole.Add(bytes.data(), bytes.size());
    for (int trial = 0; trial < 50; ++trial) {
        WordChecksum pieced;
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t n = std::min<std::size_t>(random() % 20, bytes.size() - at);
            pieced.Add(bytes.data() + at, n);
            at += n;
        }
        EXPECT_EQ(pieced.Value(), whole.Value());
    }
    WordChecksum changed;
    bytes[999] ^= 1;
    changed.Add(bytes.data(), bytes.size());
    EXPECT_NE(changed.Value(), whole.Value());
}

} // namespace
} // namespace tesseron
