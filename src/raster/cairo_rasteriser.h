// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outlines of the pixel canvas, antialiased by Cairo into a scratch mask of their own and
// read off as the runs of pixels they reach.
//
// Cairo's coverage near an edge depends on every edge its scan converter sees in that pixel
// row, and a clip cuts edges away; unclipped in a mask that holds all of it, an outline comes
// out the same whatever the frame's region, so a clipped frame gets exactly the pixels of a
// whole one. For the same reason the mask depends only on what Cairo is given, which makes it
// worth keeping (raster/outline_cache.h).

#include <cstdint>
#include <vector>

#include "raster/outline_cache.h"

struct _cairo;
struct _cairo_surface;

namespace tesseron {

class CairoRasteriser {
  public:
    CairoRasteriser() = default;
    ~CairoRasteriser();
    CairoRasteriser(const CairoRasteriser&) = delete;
    CairoRasteriser& operator=(const CairoRasteriser&) = delete;

    // Cairo's coverage of the shape its key gives (shape.Width x shape.Height pixels), as runs;
    // false without memory for the mask.
    bool Rasterise(Outline& shape);

  private:
    // The scratch mask that Cairo draws into, at least this large.
    bool PrepareMask(int width, int height);
    void ReleaseMask();

    std::vector<CoverageRun> runs_;
    std::vector<std::uint8_t> coverage_;
    std::vector<std::uint8_t> mask_;
    int maskWidth_ = 0, maskHeight_ = 0, maskStride_ = 0;
    _cairo_surface* maskSurface_ = nullptr;
    _cairo* maskCairo_ = nullptr;
};

} // namespace tesseron
