// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PNG writer (raster/png_writer.h) for a QImage.

#include <QImage>
#include <QSize>
#include <cstddef>
#include <functional>
#include <string>

#include "raster/png_writer.h"

namespace tesseron {

// Writes the top left `size` device pixels of an image in Format_RGB32 as an 8-bit RGB PNG,
// handing the bytes to `sink` as they come; a sink that returns false stops the writing. False,
// with the reason, when the image is not RGB32, the size does not fit it, or writing failed.
inline bool WritePngRows(const QImage& image, QSize size, const PngSink& sink,
                         std::string& reason) {
    if (image.format() != QImage::Format_RGB32 || size.isEmpty() || size.width() > image.width() ||
        size.height() > image.height()) {
        reason = "cannot encode the image";
        return false;
    }
    return WritePngRows(image.constBits(), image.bytesPerLine(), size.width(), size.height(), sink,
                        reason);
}

} // namespace tesseron
