// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder of the test's own for a solver table file, gone afterwards; the file's bytes read and
// written whole.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace tesseron::test {

class TableCacheTest : public ::testing::Test {
  protected:
    std::string Bytes() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& bytes) const {
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes;
    }

    TempFolder temp_{"table-cache"};
    // Not made here: the cache makes its folder when it writes.
    std::string folder_ = temp_.Path("cache"), file_ = folder_ + "/tables.bin";
};

} // namespace tesseron::test
