// SPDX-License-Identifier: GPL-3.0-or-later
// The search asked to stop from another thread, as the solver engine asks it (with the other
// cross-thread tests, under ThreadSanitizer too).

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "model/facelet.h"
#include "solver/search.h"
#include "support/colour_fixtures.h"

namespace tesseron {
namespace {

TEST(SearchStop, AStopRequestFromAnotherThreadEndsALongSearch) {
    // One sticker changed: the program takes the reference's way, thirteen million sequences.
    std::mt19937 random(40);
    ColourSnapshot start = test::After(test::RandomCodes(random, 40));
    start[0] = static_cast<std::int8_t>((start[0] + 1) % FaceCount);
    std::atomic<bool> stop{false}, atLengthFive{false};
    std::vector<int> lengths, firstMovesAtFive;
    const SearchProgress progress{[&](int length) {
                                      lengths.push_back(length);
                                      if (length != 5) return;
                                      atLengthFive = true;
                                      atLengthFive.notify_one();
                                      stop.wait(false);
                                  },
                                  [&](int move) {
                                      if (lengths.back() == 5) firstMovesAtFive.push_back(move);
                                  }};
    SearchResult result;
    std::thread searching([&] { result = FindSolution(start, &stop, &progress); });
    atLengthFive.wait(false);
    stop = true;
    stop.notify_one();
    searching.join();
    EXPECT_EQ(result.Outcome, SearchOutcome::Stopped);
    EXPECT_TRUE(result.Moves.empty());
    EXPECT_EQ(lengths, (std::vector<int>{1, 2, 3, 4, 5}));
    // Noticed within the sequences that begin with move 0, some 55000 at this length.
    EXPECT_EQ(firstMovesAtFive, std::vector<int>{0});
}

} // namespace
} // namespace tesseron
