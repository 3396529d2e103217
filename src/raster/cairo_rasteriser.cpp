// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/cairo_rasteriser.h"

#include <algorithm>
#include <bit>
#include <cairo.h>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tesseron {

namespace {

// The first byte from x on that is zero (or, with zero false, that is not), else the end;
// sixteen or eight bytes at a time.
int NextByte(const std::uint8_t* row, int x, int end, bool zero) {
#if defined(__SSE2__)
    const __m128i none = _mm_setzero_si128();
    for (; x + 16 <= end; x += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, none));
        if (!zero) found ^= 0xffff;
        if (found != 0) return x + std::countr_zero(static_cast<unsigned>(found));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
        for (; x + 8 <= end; x += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            // A zero byte sets its high bit here; only bytes above the first zero can be wrong.
            const std::uint64_t found = zero ? (word - Ones) & ~word & Highs : word;
            if (found != 0) return x + std::countr_zero(found) / 8;
        }
    }
    while (x < end && (row[x] == 0) != zero) ++x;
    return x;
}

} // namespace

CairoRasteriser::~CairoRasteriser() { ReleaseMask(); }

bool CairoRasteriser::PrepareMask(int width, int height) {
    if (maskCairo_ && width <= maskWidth_ && height <= maskHeight_) return true;
    ReleaseMask();
    maskWidth_ = std::max(width, maskWidth_);
    maskHeight_ = std::max(height, maskHeight_);
    maskStride_ = cairo_format_stride_for_width(CAIRO_FORMAT_A8, maskWidth_);
    mask_.assign(static_cast<size_t>(maskStride_) * maskHeight_, 0);
    maskSurface_ = cairo_image_surface_create_for_data(mask_.data(), CAIRO_FORMAT_A8, maskWidth_,
                                                       maskHeight_, maskStride_);
    if (cairo_surface_status(maskSurface_) != CAIRO_STATUS_SUCCESS) {
        ReleaseMask();
        return false;
    }
    maskCairo_ = cairo_create(maskSurface_);
    cairo_set_line_join(maskCairo_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(maskCairo_, CAIRO_LINE_CAP_ROUND);
    cairo_set_fill_rule(maskCairo_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(maskCairo_, 0, 0, 0, 1);
    return true;
}

void CairoRasteriser::ReleaseMask() {
    if (maskCairo_) cairo_destroy(maskCairo_);
    if (maskSurface_) cairo_surface_destroy(maskSurface_);
    maskCairo_ = nullptr;
    maskSurface_ = nullptr;
    mask_.clear();
    maskWidth_ = maskHeight_ = maskStride_ = 0;
}

bool CairoRasteriser::Rasterise(Outline& shape) {
    const int width = shape.Width, height = shape.Height;
    if (!PrepareMask(width, height)) return false;
    // The mask is all zero here: each run is cleared as it is read below.
    cairo_surface_mark_dirty(maskSurface_);
    cairo_t* cr = maskCairo_;
    cairo_new_path(cr);
    const std::vector<double>& key = shape.Key;
    for (size_t i = 3; i + 1 < key.size(); i += 2) {
        if (i == 3)
            cairo_move_to(cr, key[i], key[i + 1]);
        else
            cairo_line_to(cr, key[i], key[i + 1]);
    }
    cairo_close_path(cr);
    if (key[0] == 0) {
        cairo_fill(cr);
    } else {
        // The pen is centred on the edge, its joins round.
        cairo_set_line_width(cr, key[0]);
        cairo_stroke(cr);
    }
    cairo_surface_flush(maskSurface_);

    // The runs of each row that Cairo reached; the rest (most of the box) is never read again.
    // Gathered in scratch space first, so that the outline holds them in one block each. Cairo
    // writes only where the outline reaches, well inside the box, so clearing the runs leaves
    // the whole mask zero for the next shape.
    runs_.clear();
    coverage_.clear();
    shape.RowRuns.assign(static_cast<size_t>(height) + 1, 0);
    for (int y = 0; y < height; ++y) {
        shape.RowRuns[y] = static_cast<int>(runs_.size());
        std::uint8_t* row = mask_.data() + static_cast<size_t>(y) * maskStride_;
        for (int x = NextByte(row, 0, width, false); x < width;) {
            const int end = NextByte(row, x, width, true);
            runs_.push_back({x, end - x, static_cast<int>(coverage_.size())});
            coverage_.insert(coverage_.end(), row + x, row + end);
            std::memset(row + x, 0, static_cast<size_t>(end - x));
            x = NextByte(row, end, width, false);
        }
    }
    shape.RowRuns[height] = static_cast<int>(runs_.size());
    shape.Runs.assign(runs_.begin(), runs_.end());
    shape.Coverage.assign(coverage_.begin(), coverage_.end());
    return true;
}

} // namespace tesseron
