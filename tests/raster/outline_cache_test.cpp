// SPDX-License-Identifier: GPL-3.0-or-later
// The outlines' blend into the back buffer: the one several pixels at a time against the one a
// pixel at a time.

#include "raster/outline_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace tesseron {
namespace {

// The blend several pixels at a time gives exactly the pixels of the one a pixel at a time:
// random colours under and over, random coverage with runs of full and of the extremes, every
// length up to a few vectors and every start within one (each lane, each tail).
TEST(OutlineCache, BlendingCoverageInBlocksMatchesPixelByPixel) {
    std::mt19937 random(22);
    std::uniform_int_distribution<std::uint32_t> word;
    std::uniform_int_distribution<int> byte(1, 255), kind(0, 3);
    for (int trial = 0; trial < 400; ++trial) {
        const std::uint32_t pixel = 0xff000000u | word(random);
        std::vector<std::uint32_t> under(48);
        // The back buffer's pixels are opaque; others are made opaque as the scalar blend does.
        for (std::uint32_t& u : under)
            u = trial % 4 == 0 ? word(random) : 0xff000000u | word(random);
        std::vector<std::uint8_t> cover(48);
        for (std::uint8_t& c : cover) {
            const int k = kind(random);
            c = static_cast<std::uint8_t>(k == 0   ? 255
                                          : k == 1 ? (trial % 2 ? 1 : 254)
                                                   : byte(random));
        }
        if (trial % 5 == 0) std::fill(cover.begin() + 4, cover.begin() + 12, std::uint8_t{255});
        for (int start = 0; start < 8; ++start)
            for (int count = 0; start + count <= 40; ++count) {
                std::vector<std::uint32_t> expected = under, got = under;
                BlendCoverageScalar(expected.data() + start, cover.data() + start, count, pixel);
                BlendCoverage(got.data() + start, cover.data() + start, count, pixel);
                ASSERT_EQ(got, expected)
                    << "trial " << trial << " start " << start << " count " << count;
            }
    }
    // The arithmetic at its ends: every coverage over black and white, both ways.
    std::vector<std::uint8_t> all(255);
    for (int a = 1; a <= 255; ++a) all[a - 1] = static_cast<std::uint8_t>(a);
    for (std::uint32_t over : {0xff000000u, 0xffffffffu, 0xff00ff00u})
        for (std::uint32_t below : {0xff000000u, 0xffffffffu, 0xffff00ffu}) {
            std::vector<std::uint32_t> expected(255, below), got(255, below);
            BlendCoverageScalar(expected.data(), all.data(), 255, over);
            BlendCoverage(got.data(), all.data(), 255, over);
            EXPECT_EQ(got, expected);
        }
}

} // namespace
} // namespace tesseron
