// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/random.h"

#include <ctime>

namespace tesseron {

namespace {
std::uint32_t RandomState = 1;
}

void SeedRandom(std::uint32_t seed) { RandomState = seed; }

std::uint32_t ClockSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

int Rand() {
    // Unsigned arithmetic wraps modulo 2^32, and bits 16..30 form the result. State 1 becomes
    // 2745024, which returns 41.
    RandomState = RandomState * 214013u + 2531011u;
    return static_cast<int>((RandomState >> 16) & RandMax);
}

} // namespace tesseron
