#pragma once
// A folder of the test's own for a solver table file, gone afterwards; the file's bytes read and
// written whole.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tesseron::test {

class TableCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Of this process alone: another run of the suite may be at the same test. Not made
        // here: the cache makes its folder when it writes.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = ::testing::TempDir() + "table_cache_" + info->test_suite_name() + "_" +
                  info->name() + "_" + std::to_string(getpid());
        std::filesystem::remove_all(folder_);
        file_ = folder_ + "/tables.bin";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Bytes() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& bytes) const {
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string folder_, file_;
};

} // namespace tesseron::test
