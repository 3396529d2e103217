// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/outline_cache.h"

#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tesseron {

namespace {

std::uint64_t HashOf(const std::vector<double>& key) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (double v : key) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

// x * a / 255 + y * (255 - a) / 255, rounded, per channel of two opaque pixels; red and blue
// side by side in one word (each lane's sum stays below 2^16).
std::uint32_t Mix(std::uint32_t source, std::uint32_t under, std::uint32_t a) {
    const std::uint32_t na = 255 - a;
    std::uint32_t rb = (source & 0xff00ffu) * a + (under & 0xff00ffu) * na + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    std::uint32_t g = ((source >> 8) & 0xffu) * a + ((under >> 8) & 0xffu) * na + 0x80u;
    g = (g + (g >> 8)) >> 8;
    return 0xff000000u | rb | (g << 8);
}

} // namespace

void BlendCoverageScalar(std::uint32_t* row, const std::uint8_t* cover, int count,
                         std::uint32_t pixel) {
    for (int x = 0; x < count; ++x) {
        const std::uint32_t a = cover[x];
        row[x] = a == 255 ? pixel : Mix(pixel, row[x], a);
    }
}

#if defined(__SSE2__)
namespace {

// Four pixels under the pixel by four coverage bytes, each channel in a 16-bit lane:
// s * a + u * (255 - a) + 128 stays below 2^16, and (t + (t >> 8)) >> 8 is Mix's division,
// lane by lane. The alpha lane is overwritten as Mix does.
__m128i BlendFour(__m128i source, __m128i under, std::uint32_t four) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(0x80);
    __m128i a = _mm_cvtsi32_si128(static_cast<int>(four));
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a); // each coverage byte four times
    const __m128i aLo = _mm_unpacklo_epi8(a, zero), aHi = _mm_unpackhi_epi8(a, zero);
    const __m128i uLo = _mm_unpacklo_epi8(under, zero);
    const __m128i uHi = _mm_unpackhi_epi8(under, zero);
    __m128i lo = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(source, aLo), _mm_mullo_epi16(uLo, _mm_sub_epi16(full, aLo))),
        half);
    __m128i hi = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(source, aHi), _mm_mullo_epi16(uHi, _mm_sub_epi16(full, aHi))),
        half);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xff000000u)));
}

} // namespace
#endif

void BlendCoverage(std::uint32_t* row, const std::uint8_t* cover, int count, std::uint32_t pixel) {
#if defined(__SSE2__)
    // Four pixels at a time, then two, then one; a coverage of 255 gives the pixel itself, as
    // in Mix.
    const __m128i source =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pixel)), _mm_setzero_si128());
    const __m128i solid = _mm_set1_epi32(static_cast<int>(pixel));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        std::uint32_t four;
        std::memcpy(&four, cover + x, sizeof four);
        auto* at = reinterpret_cast<__m128i*>(row + x);
        _mm_storeu_si128(at, four == 0xffffffffu ? solid
                                                 : BlendFour(source, _mm_loadu_si128(at), four));
    }
    if (x + 2 <= count) {
        const std::uint32_t two = cover[x] | std::uint32_t{cover[x + 1]} << 8;
        auto* at = reinterpret_cast<__m128i*>(row + x);
        _mm_storel_epi64(at, BlendFour(source, _mm_loadl_epi64(at), two));
        x += 2;
    }
    if (x < count) {
        const __m128i under = _mm_cvtsi32_si128(static_cast<int>(row[x]));
        row[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(BlendFour(source, under, cover[x])));
    }
#else
    BlendCoverageScalar(row, cover, count, pixel);
#endif
}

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

const Outline* OutlineCache::Find(const std::vector<double>& key) {
    const std::uint64_t hash = HashOf(key);
    if (const auto found = newer_.find(hash); found != newer_.end()) {
        if (found->second.Key == key) return &found->second;
        newerBytes_ -= found->second.Bytes();
        newer_.erase(found); // another shape of the same hash: the one asked for takes its place
    }
    if (auto older = older_.find(hash); older != older_.end() && older->second.Key == key) {
        Outline shape = std::move(older->second);
        olderBytes_ -= shape.Bytes();
        older_.erase(older);
        return Keep(std::move(shape), hash);
    }
    return nullptr;
}

const Outline* OutlineCache::Keep(Outline&& shape) {
    const std::uint64_t hash = HashOf(shape.Key);
    return Keep(std::move(shape), hash);
}

const Outline* OutlineCache::Keep(Outline&& shape, std::uint64_t hash) {
    const size_t bytes = shape.Bytes();
    if (bytes > room_ / 2) {
        // Too large to keep (a view far larger than any screen): drawn from here this once.
        uncached_ = std::move(shape);
        return &uncached_;
    }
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
