// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The antialiased outlines the pixel canvas keeps by shape, so that a repaint, the blocks that
// stay still during a turn and facelets that share a shape rasterise it once.
//
// An outline's coverage depends on nothing but what the rasteriser is given (the corners
// relative to the mask's first pixel and the pen), so that is the key: an outline of the same
// shape anywhere, in this frame or a later one, is taken from here. The outlines are kept in two
// generations within a room of bytes: one used again moves to the newer generation, and when
// the newer fills its half of the room the older is dropped.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tesseron {

// A run of pixels of one row that the outline reaches.
struct CoverageRun {
    int X, Length, Offset; // pixels from the box's left; first byte in Coverage
};

// An outline's antialiased coverage, kept as the runs of pixels it reaches.
struct Outline {
    // The line width (0: a fill), the box's width and height, then the corners x, y, ... in
    // device pixels from the box's top left corner.
    std::vector<double> Key;
    int Width = 0, Height = 0;
    std::vector<int> RowRuns; // runs of row y: RowRuns[y] .. RowRuns[y + 1] - 1
    std::vector<CoverageRun> Runs;
    std::vector<std::uint8_t> Coverage;
    size_t Bytes() const;
};

// An opaque pixel laid over count pixels of a row by their coverage (255: the pixel itself),
// each channel x * a / 255 + y * (255 - a) / 255, rounded; the result is opaque.
// BlendCoverageScalar does it a pixel at a time, BlendCoverage several at a time where the
// processor can, with the same integer arithmetic and so the same pixels.
void BlendCoverage(std::uint32_t* row, const std::uint8_t* cover, int count, std::uint32_t pixel);
void BlendCoverageScalar(std::uint32_t* row, const std::uint8_t* cover, int count,
                         std::uint32_t pixel);

class OutlineCache {
  public:
    explicit OutlineCache(size_t room) : room_(room) {}

    // The most bytes the kept outlines may take, both generations together; forgets them all.
    // 0 keeps none.
    void SetRoom(size_t bytes);
    size_t Room() const { return room_; }
    // The bytes the kept outlines take, both generations together.
    size_t Bytes() const { return newerBytes_ + olderBytes_; }

    // The outline kept for this key (one from the older generation moves to the newer), or
    // null when none is.
    const Outline* Find(const std::vector<double>& key);
    // Keeps a new outline and returns where it is now. One too large to keep is held only to
    // be drawn this once: until the next such one.
    const Outline* Keep(Outline&& shape);

  private:
    const Outline* Keep(Outline&& shape, std::uint64_t hash);

    // Both generations by hash of the key.
    using Generation = std::unordered_map<std::uint64_t, Outline>;
    Generation newer_, older_;
    size_t newerBytes_ = 0, olderBytes_ = 0;
    size_t room_;
    Outline uncached_;
};

} // namespace tesseron
