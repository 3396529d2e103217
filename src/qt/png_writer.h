// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PNG files of rendered frames, written with libpng straight from the image's rows: no copy of
// the frame and a fast compression (the pictures are large areas of a few flat colours).

#include <QImage>
#include <QSize>
#include <cstddef>
#include <functional>
#include <string>

namespace tesseron {

// Writes the top left `size` device pixels of an image in Format_RGB32 as an 8-bit RGB PNG,
// handing the bytes to `sink` as they come; a sink that returns false stops the writing. False,
// with the reason, when the image is not RGB32, the size does not fit it, or writing failed.
bool WritePngRows(const QImage& image, QSize size,
                  const std::function<bool(const void* data, size_t length)>& sink,
                  std::string& reason);

} // namespace tesseron
