// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PNG files of rendered frames, written straight from the frame's rows: no copy of the frame and
// a fast compression (the pictures are large areas of a few flat colours).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "raster/text_face.h"

namespace tesseron {

// The bytes of a file as they come; a sink that returns false stops the writing.
using PngSink = std::function<bool(const void* data, size_t length)>;

// Writes width x height opaque pixels 0xffRRGGBB, `stride` bytes from one row to the next, as an
// 8-bit RGB PNG. False, with the reason, when the size is empty or writing failed.
bool WritePngRows(const std::uint8_t* bits, std::ptrdiff_t stride, int width, int height,
                  const PngSink& sink, std::string& reason);
// The same for the rows' whole width and height (a canvas's FrameRows(), say).
bool WritePngRows(const PixelRows& rows, const PngSink& sink, std::string& reason);

} // namespace tesseron
