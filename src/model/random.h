// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's pseudo-random generator, seeded once at start-up. Scrambles draw from it.

#include <cstdint>

namespace tesseron {

constexpr int RandMax = 0x7fff;

void SeedRandom(std::uint32_t seed);
// Whole seconds since 1970-01-01 UTC, low 32 bits: the start-up seed.
std::uint32_t ClockSeed();
// 0..RandMax, the classic linear congruential sequence.
int Rand();

} // namespace tesseron
