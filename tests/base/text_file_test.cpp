// SPDX-License-Identifier: GPL-3.0-or-later
// The bounded reader: the line that reaches the file's first TextFileReadLimit bytes is the last
// one read, whole, wherever in it the bound falls.

#include "base/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tesseron {
namespace {

constexpr auto Limit = static_cast<std::size_t>(TextFileReadLimit);

// Lines of a thousand bytes, their line ends included, the last one shorter so that together
// they are `bytes` long.
std::vector<std::string> FillingLines(std::size_t bytes) {
    std::vector<std::string> lines;
    for (std::size_t left = bytes; left > 0;) {
        const std::size_t length = left < 1000 ? left : 1000;
        lines.push_back(std::string(length - 1, 'x') + "\n");
        left -= length;
    }
    return lines;
}

TEST(TextFileReader, TheLineThatReachesTheBoundIsTheLastOneRead) {
    // The file: lines filling `Filling` bytes, then the two-byte lines A, B, C and D.
    const struct {
        const char* What;
        std::size_t Filling;
        std::vector<std::string> Read; // of A, B, C and D
    } cases[] = {
        {"B ends exactly at the bound", Limit - 4, {"A\n", "B\n"}},
        {"A ends a byte before the bound, B crosses it", Limit - 3, {"A\n", "B\n"}},
        {"A ends exactly at the bound", Limit - 2, {"A\n"}},
        {"A ends a byte past the bound", Limit - 1, {"A\n"}},
        {"the filling ends exactly at the bound", Limit, {}},
        {"the filling ends a byte past the bound", Limit + 1, {}},
    };
    const test::TempFolder folder("text-file");
    const std::string path = folder.Path("lines");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<std::string> filling = FillingLines(c.Filling);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            for (const std::string& line : filling) out << line;
            out << "A\nB\nC\nD\n";
        }
        TextFileReader reader(path);
        ASSERT_TRUE(reader.IsOpen());
        std::vector<std::string> read;
        char buffer[4096];
        while (const char* line = reader.ReadLine(buffer, sizeof buffer)) read.push_back(line);
        EXPECT_FALSE(reader.Failed());
        ASSERT_GE(read.size(), filling.size());
        const auto after = read.begin() + static_cast<std::ptrdiff_t>(filling.size());
        EXPECT_TRUE(std::equal(read.begin(), after, filling.begin())) << "a filling line changed";
        EXPECT_EQ(std::vector<std::string>(after, read.end()), c.Read);
        // Asked again, the reader stays at its end.
        EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), nullptr);
    }
}

} // namespace
} // namespace tesseron
