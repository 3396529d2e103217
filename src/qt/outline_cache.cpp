// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/outline_cache.h"

#include <cstring>
#include <utility>

namespace tesseron {

namespace {

// Hashes the bit patterns, so 0.0 and -0.0 differ here though they compare equal; such a key just
// misses.
quint64 HashOf(const std::vector<double>& key) {
    quint64 h = 0xcbf29ce484222325ull;
    for (double v : key) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
        // The multiplication carries only upwards, so high bits are folded back into the low ones.
        h ^= h >> 29;
    }
    return h;
}

} // namespace

size_t Outline::Bytes() const {
    return sizeof(Outline) + Key.size() * sizeof(double) + RowRuns.size() * sizeof(int) +
           Runs.size() * sizeof(CoverageRun) + Coverage.size();
}

void OutlineCache::SetRoom(size_t bytes) {
    room_ = bytes;
    newer_.clear();
    older_.clear();
    newerBytes_ = olderBytes_ = 0;
}

// A hit in older_ moves to newer_ through Keep, so outlines still in use survive the next
// turnover.
const Outline* OutlineCache::Find(const std::vector<double>& key) {
    const quint64 hash = HashOf(key);
    if (const auto found = newer_.find(hash); found != newer_.end()) {
        if (found->second.Key == key) return &found->second;
        newerBytes_ -= found->second.Bytes();
        newer_.erase(found); // another shape of the same hash: the one asked for takes its place
    }
    if (auto older = older_.find(hash); older != older_.end() && older->second.Key == key) {
        // Taken out first, because Keep may replace the whole of older_.
        Outline shape = std::move(older->second);
        olderBytes_ -= shape.Bytes();
        older_.erase(older);
        return Keep(std::move(shape), hash);
    }
    return nullptr;
}

const Outline* OutlineCache::Keep(Outline&& shape) {
    const quint64 hash = HashOf(shape.Key);
    return Keep(std::move(shape), hash);
}

const Outline* OutlineCache::Keep(Outline&& shape, quint64 hash) {
    const size_t bytes = shape.Bytes();
    // With a room of 0 every outline ends here, and the next such outline overwrites it.
    if (bytes > room_ / 2) {
        // Too large to keep (a view far larger than any screen): drawn from here this once.
        uncached_ = std::move(shape);
        return &uncached_;
    }
    // Each generation stays within half the room. With room 100 and 40 bytes in newer_, adding 20
    // drops older_, moves the 40 there and starts newer_ at 20.
    if (newerBytes_ + bytes > room_ / 2) {
        older_ = std::move(newer_);
        newer_.clear();
        olderBytes_ = newerBytes_;
        newerBytes_ = 0;
    }
    newerBytes_ += bytes;
    return &(newer_[hash] = std::move(shape));
}

} // namespace tesseron
