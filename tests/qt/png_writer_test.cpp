// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer against libpng at the settings tesseron-cli render always used (zlib level 1,
// no filter, rows written one by one): the same bytes for every size and content, small images
// with their smaller windows, large ones cut into chunks, rows too wide for libpng's reckoning of
// the window; and its failures.

#include "qt/png_writer.h"

#include <csetjmp>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tesseron {
namespace {

using Bytes = std::vector<unsigned char>;

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}

// libpng writing the top left `size` pixels as the writer did before it wrote its own chunks.
Bytes LibpngFile(const QImage& image, QSize size) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng failed";
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size.width()),
                 static_cast<png_uint_32>(size.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(size.width()) * 3);
    for (int y = 0; y < size.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            row[3 * x] = static_cast<png_byte>(qRed(pixels[x]));
            row[3 * x + 1] = static_cast<png_byte>(qGreen(pixels[x]));
            row[3 * x + 2] = static_cast<png_byte>(qBlue(pixels[x]));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes WriterFile(const QImage& image, QSize size, std::string& reason) {
    Bytes out;
    const bool written = WritePngRows(
        image, size,
        [&out](const void* data, size_t length) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            out.insert(out.end(), bytes, bytes + length);
            return true;
        },
        reason);
    return written ? out : Bytes{};
}

enum class Content { Flat, Noise, Mixed };

// Flat areas as a frame has them, noise that defeats the compression (many chunks, literals),
// or flat areas with noisy stripes.
QImage Picture(int w, int h, Content content) {
    QImage image(w, h, QImage::Format_RGB32);
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(w * 31 + h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const QRgb flat =
                (x * 3 / std::max(w, 1) + y * 2 / std::max(h, 1)) % 2 ? 0xff336699u : 0xffffffffu;
            const QRgb noise = 0xff000000u | (seed >> 8);
            const bool noisy =
                content == Content::Noise || (content == Content::Mixed && y % 7 == 3);
            row[x] = noisy ? noise : flat;
        }
    }
    return image;
}

TEST(PngWriter, WritesTheBytesLibpngWrites) {
    const struct {
        int W, H;
        Content Kind;
    } cases[] = {
        {1, 1, Content::Flat},       {2, 1, Content::Noise},     {1, 2, Content::Noise},
        {5, 7, Content::Mixed},      {20, 10, Content::Flat},    {41, 2, Content::Noise},
        {42, 2, Content::Noise},     {85, 64, Content::Mixed},   {85, 65, Content::Mixed},
        {240, 268, Content::Flat},   {240, 268, Content::Noise}, {333, 777, Content::Mixed},
        {1000, 300, Content::Flat},  {1001, 97, Content::Noise}, {10923, 2, Content::Mixed},
        {1920, 1080, Content::Flat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " content " << int(c.Kind));
        const QImage image = Picture(c.W, c.H, c.Kind);
        std::string reason;
        const Bytes ours = WriterFile(image, image.size(), reason);
        EXPECT_EQ(reason, "");
        const Bytes theirs = LibpngFile(image, image.size());
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(ours, theirs);
    }
}

TEST(PngWriter, WritesTheTopLeftPartOfALargerImage) {
    const QImage image = Picture(300, 200, Content::Mixed);
    std::string reason;
    EXPECT_EQ(WriterFile(image, {123, 45}, reason), LibpngFile(image, {123, 45}));
}

TEST(PngWriter, FailsOnAnImageItCannotEncodeOrASinkThatStops) {
    std::string reason;
    const QImage argb = Picture(10, 10, Content::Flat).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(WriterFile(argb, argb.size(), reason).empty());
    EXPECT_EQ(reason, "cannot encode the image");
    const QImage image = Picture(10, 10, Content::Flat);
    EXPECT_TRUE(WriterFile(image, {11, 10}, reason).empty());
    EXPECT_EQ(reason, "cannot encode the image");
    EXPECT_TRUE(WriterFile(image, {0, 10}, reason).empty());
    EXPECT_EQ(reason, "cannot encode the image");

    // A sink that takes the first bytes and then refuses, at several points of the file.
    const QImage large = Picture(400, 300, Content::Noise);
    for (size_t room : {size_t{0}, size_t{8}, size_t{40}, size_t{9000}, size_t{200000}}) {
        size_t taken = 0;
        const bool written = WritePngRows(
            large, large.size(),
            [&](const void*, size_t length) {
                if (taken + length > room) return false;
                taken += length;
                return true;
            },
            reason);
        EXPECT_FALSE(written) << room;
        EXPECT_EQ(reason, "write failed") << room;
    }
}

} // namespace
} // namespace tesseron
