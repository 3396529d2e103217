// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/png_writer.h"

#include <csetjmp>
#include <png.h>
#include <zlib.h>

#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tesseron {

namespace {

struct Output {
    const std::function<bool(const void*, size_t)>* Sink;
    bool Failed = false;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    if (!out->Failed && !(*out->Sink)(data, length)) out->Failed = true;
    if (out->Failed) png_error(png, "write failed");
}

void Flush(png_structp) {}

// libpng reports an error by a long jump; the message is kept for the caller.
void OnError(png_structp png, png_const_charp message) {
    auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
    if (reason && reason->empty()) *reason = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// 0xffRRGGBB as the bytes R, G, B, 0 of a little-endian word.
inline std::uint32_t RgbWord(QRgb p) { return qFromBigEndian(p) >> 8; }

// Four pixels at a time make three whole words, stored unaligned: the one copy of every pixel
// that the writing takes, and most of the writer's own time before it was done this way.
void PackRgb(const QRgb* pixels, int width, png_byte* rgb) {
    int x = 0;
    for (; x + 4 <= width; x += 4, rgb += 12) {
        const std::uint32_t a = RgbWord(pixels[x]), b = RgbWord(pixels[x + 1]),
                            c = RgbWord(pixels[x + 2]), d = RgbWord(pixels[x + 3]);
        const std::uint32_t words[3] = {a | b << 24, b >> 8 | c << 16, c >> 16 | d << 8};
        std::memcpy(rgb, words, sizeof words);
    }
    for (; x < width; ++x, rgb += 3) {
        const QRgb p = pixels[x];
        rgb[0] = static_cast<png_byte>(qRed(p));
        rgb[1] = static_cast<png_byte>(qGreen(p));
        rgb[2] = static_cast<png_byte>(qBlue(p));
    }
}

} // namespace

bool WritePngRows(const QImage& image, QSize size,
                  const std::function<bool(const void*, size_t)>& sink, std::string& reason) {
    reason.clear();
    if (image.format() != QImage::Format_RGB32 || size.isEmpty() || size.width() > image.width() ||
        size.height() > image.height()) {
        reason = "cannot encode the image";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, OnError, OnWarning);
    if (!png) {
        reason = "cannot encode the image";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    Output out{&sink};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (reason.empty() || out.Failed) reason = out.Failed ? "write failed" : reason;
        return false;
    }
    png_set_write_fn(png, &out, WriteBytes, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size.width()),
                 static_cast<png_uint_32>(size.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat colours: unfiltered rows are runs of a repeated pixel, which the fastest level of
    // compression packs as well as any filter would let it (and filtering costs time).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    // RGB32 rows are 32-bit 0xffRRGGBB words; each is packed into one row of RGB bytes here,
    // which a plain loop does faster than libpng's general transforms.
    std::vector<png_byte> row(static_cast<std::size_t>(size.width()) * 3);
    for (int y = 0; y < size.height(); ++y) {
        PackRgb(reinterpret_cast<const QRgb*>(image.constScanLine(y)), size.width(), row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace tesseron
