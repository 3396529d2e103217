// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the zlib stream's header and check; packing rows; chunks; writing.
//
// The files are those that libpng writes at zlib level 1 without filters, byte for byte: the
// same chunks (IHDR, IDATs of 8192 bytes and a last shorter one, IEND), the same window for
// small images and the same zlib stream. zlib makes the deflate data; the stream's header and its
// Adler-32 check are written here, the check with vector sums, several times faster than zlib's
// own and a part of the writing time worth having.

#include "raster/png_writer.h"

#include <emmintrin.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tesseron {

namespace {

// --- The zlib stream's header and check ---

// The image data's size as libpng reckons it when it fits a window's choice: the rows with
// their filter bytes; "unknown" (the largest window) for large images.
std::uint32_t ImageDataSize(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t rowBytes = width * 3;
    if (rowBytes >= 32768 || height >= 32768) return 0xffffffffu;
    return (rowBytes + 1) * height;
}

// The window libpng compresses a small image with: halved while the data and zlib's lookahead
// fit half of it. zlib takes 9 for 8.
int WindowBits(std::uint32_t dataSize) {
    int bits = 15;
    if (dataSize <= 16384) {
        std::uint32_t half = 1u << (bits - 1);
        while (dataSize + 262 <= half) {
            half >>= 1;
            --bits;
        }
    }
    return std::max(bits, 9);
}

// zlib's two header bytes at level 1 with that window, their window field then lowered as
// libpng lowers it to the smallest that holds a small image.
void StreamHeader(int windowBits, std::uint32_t dataSize, unsigned char header[2]) {
    unsigned cmf = 0x08u | static_cast<unsigned>(windowBits - 8) << 4;
    if (dataSize <= 16384) {
        unsigned info = cmf >> 4;
        std::uint32_t half = 1u << (info + 7);
        if (dataSize <= half) {
            do {
                half >>= 1;
                --info;
            } while (info > 0 && dataSize <= half);
            cmf = 0x08u | info << 4;
        }
    }
    const unsigned flags = 0; // the fastest level, no dictionary
    header[0] = static_cast<unsigned char>(cmf);
    header[1] = static_cast<unsigned char>(flags + 31 - (cmf << 8 | flags) % 31);
}

constexpr std::uint32_t AdlerBase = 65521;
// The most bytes whose sums cannot overflow 32 bits before they are reduced, a multiple of 16.
constexpr size_t AdlerBlock = 5552;

// Adler-32 of more data, continuing `adler`: sixteen bytes a step, their plain sum by SAD and
// their weighted sum (16 for the first byte down to 1) by 16-bit multiply-adds.
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* data, size_t length) {
    std::uint32_t s1 = adler & 0xffffu, s2 = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (length >= 16) {
        const size_t block = std::min(length, AdlerBlock) & ~size_t{15};
        const size_t steps = block / 16;
        __m128i sums = zero, before = zero, weighted = zero;
        for (size_t i = 0; i < steps; ++i, data += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weighted =
                _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsLow));
            weighted = _mm_add_epi32(weighted,
                                     _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsHigh));
        }
        alignas(16) std::uint32_t lanes[3][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), sums);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), before);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
        const std::uint64_t byteSum = std::uint64_t{lanes[0][0]} + lanes[0][2];
        const std::uint64_t beforeSum = std::uint64_t{lanes[1][0]} + lanes[1][2];
        const std::uint64_t weightedSum =
            std::uint64_t{lanes[2][0]} + lanes[2][1] + lanes[2][2] + lanes[2][3];
        s2 = static_cast<std::uint32_t>(
            (s2 + std::uint64_t{s1} * block + 16 * beforeSum + weightedSum) % AdlerBase);
        s1 = static_cast<std::uint32_t>((s1 + byteSum) % AdlerBase);
        length -= block;
    }
    for (; length > 0; --length, ++data) {
        s1 += *data;
        s2 += s1;
    }
    return (s2 % AdlerBase) << 16 | (s1 % AdlerBase);
}

// --- Big-endian numbers ---

void PutBigEndian(std::uint32_t value, unsigned char* out) {
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// --- Packing rows ---

// 0xffRRGGBB as the bytes R, G, B, 0 of a little-endian word.
inline std::uint32_t RgbWord(std::uint32_t p) { return __builtin_bswap32(p) >> 8; }

// Four pixels at a time make twelve bytes, stored unaligned as one 8-byte and one 4-byte word
// made in registers (words put together in memory first would stall each load on the stores):
// the one copy of every pixel that the writing takes.
void PackRgb(const std::uint32_t* pixels, int width, unsigned char* rgb) {
    int x = 0;
    for (; x + 4 <= width; x += 4, rgb += 12) {
        const std::uint64_t a = RgbWord(pixels[x]), b = RgbWord(pixels[x + 1]),
                            c = RgbWord(pixels[x + 2]), d = RgbWord(pixels[x + 3]);
        const std::uint64_t low = a | b << 24 | c << 48;
        const auto high = static_cast<std::uint32_t>(c >> 16 | d << 8);
        std::memcpy(rgb, &low, sizeof low);
        std::memcpy(rgb + 8, &high, sizeof high);
    }
    for (; x < width; ++x, rgb += 3) {
        const std::uint32_t p = pixels[x];
        rgb[0] = static_cast<unsigned char>(p >> 16);
        rgb[1] = static_cast<unsigned char>(p >> 8);
        rgb[2] = static_cast<unsigned char>(p);
    }
}

// --- Chunks ---

// libpng's size for the IDAT chunks but the last.
constexpr size_t IdatSize = 8192;

class ChunkWriter {
  public:
    explicit ChunkWriter(const PngSink& sink) : sink_(sink) {}

    bool Write(const char type[4], const unsigned char* data, size_t length) {
        unsigned char head[8];
        PutBigEndian(static_cast<std::uint32_t>(length), head);
        std::memcpy(head + 4, type, 4);
        std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, head + 4, 4));
        if (length > 0)
            crc = static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(length)));
        unsigned char tail[4];
        PutBigEndian(crc, tail);
        return sink_(head, sizeof head) && (length == 0 || sink_(data, length)) &&
               sink_(tail, sizeof tail);
    }

    // The zlib stream's bytes as they come, cut into IDAT chunks.
    bool Stream(const unsigned char* data, size_t length) {
        while (length > 0) {
            const size_t take = std::min(length, IdatSize - idat_.size());
            idat_.insert(idat_.end(), data, data + take);
            data += take;
            length -= take;
            if (idat_.size() == IdatSize && !FlushIdat()) return false;
        }
        return true;
    }

    bool FlushIdat() {
        if (idat_.empty()) return true;
        const bool written = Write("IDAT", idat_.data(), idat_.size());
        idat_.clear();
        return written;
    }

  private:
    const PngSink& sink_;
    std::vector<unsigned char> idat_;
};

// Rows given to zlib at a time: whole rows, about this many bytes.
constexpr size_t InputBytes = size_t{64} << 10;

} // namespace

// --- Writing ---

bool WritePngRows(const PixelRows& rows, const PngSink& sink, std::string& reason) {
    return WritePngRows(rows.Bits, rows.Stride, rows.Width, rows.Height, sink, reason);
}

bool WritePngRows(const std::uint8_t* bits, std::ptrdiff_t stride, int frameWidth, int frameHeight,
                  const PngSink& sink, std::string& reason) {
    reason.clear();
    if (!bits || frameWidth <= 0 || frameHeight <= 0) {
        reason = "cannot encode the image";
        return false;
    }
    const auto width = static_cast<std::uint32_t>(frameWidth);
    const auto height = static_cast<std::uint32_t>(frameHeight);
    const std::uint32_t dataSize = ImageDataSize(width, height);
    const int windowBits = WindowBits(dataSize);

    z_stream z{};
    // Raw deflate data: the header and the check are written here.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        reason = "cannot encode the image";
        return false;
    }
    struct End {
        z_stream& Z;
        ~End() { deflateEnd(&Z); }
    } end{z};

    ChunkWriter chunks(sink);
    static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char ihdr[13];
    PutBigEndian(width, ihdr);
    PutBigEndian(height, ihdr + 4);
    ihdr[8] = 8;  // bits per sample
    ihdr[9] = 2;  // RGB
    ihdr[10] = 0; // deflate
    ihdr[11] = 0; // the filters of a type per row (all "none" here)
    ihdr[12] = 0; // not interlaced
    unsigned char header[2];
    StreamHeader(windowBits, dataSize, header);
    if (!sink(Signature, sizeof Signature) || !chunks.Write("IHDR", ihdr, sizeof ihdr) ||
        !chunks.Stream(header, sizeof header)) {
        reason = "write failed";
        return false;
    }

    // Each row is its filter byte (0, none) and its RGB bytes.
    const size_t rowBytes = size_t{width} * 3 + 1;
    const size_t rowsAtOnce = std::max<size_t>(1, InputBytes / rowBytes);
    std::vector<unsigned char> input(rowsAtOnce * rowBytes);
    std::vector<unsigned char> output(IdatSize);
    std::uint32_t adler = 1;
    const auto compress = [&](unsigned char* data, size_t length, int flush) {
        z.next_in = data;
        z.avail_in = static_cast<uInt>(length);
        for (;;) {
            z.next_out = output.data();
            z.avail_out = static_cast<uInt>(output.size());
            const int status = deflate(&z, flush);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                reason = "cannot encode the image";
                return false;
            }
            if (!chunks.Stream(output.data(), output.size() - z.avail_out)) {
                reason = "write failed";
                return false;
            }
            if (flush == Z_FINISH ? status == Z_STREAM_END : z.avail_out != 0) return true;
        }
    };
    for (std::uint32_t y = 0; y < height;) {
        const std::uint32_t rows =
            static_cast<std::uint32_t>(std::min<size_t>(rowsAtOnce, height - y));
        unsigned char* row = input.data();
        for (std::uint32_t i = 0; i < rows; ++i, ++y, row += rowBytes) {
            row[0] = 0;
            PackRgb(reinterpret_cast<const std::uint32_t*>(bits + std::ptrdiff_t{y} * stride),
                    frameWidth, row + 1);
        }
        const size_t length = rows * rowBytes;
        adler = Adler32(adler, input.data(), length);
        if (!compress(input.data(), length, Z_NO_FLUSH)) return false;
    }
    if (!compress(nullptr, 0, Z_FINISH)) return false;
    unsigned char check[4];
    PutBigEndian(adler, check);
    if (!chunks.Stream(check, sizeof check) || !chunks.FlushIdat() ||
        !chunks.Write("IEND", nullptr, 0)) {
        reason = "write failed";
        return false;
    }
    return true;
}

} // namespace tesseron
