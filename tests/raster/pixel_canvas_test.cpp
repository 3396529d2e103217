// SPDX-License-Identifier: GPL-3.0-or-later
// The pixel canvas without Qt, its status text through a face of blocks: a text the face cannot
// draw is its white box and says so in every frame that draws it, the face's drawing lands in the
// same device pixels in every part and region of a frame, a new font is measured and drawn
// afresh, and a buffer held elsewhere keeps its pixels while the next frame draws.

#include "raster/pixel_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tesseron {
namespace {

constexpr std::uint32_t BlackPixel = 0xff000000u, WhitePixel = 0xffffffffu;
constexpr Brush Background{0x996633, false}; // 0xff336699 in the buffer
constexpr std::uint32_t BackgroundPixel = 0xff336699u;

// Each character a black block of `CharWidth` logical pixels less a pixel of space either side,
// from 8 pixels above the base line down to it; texts with a '!' it does not draw. The ink stays
// a pixel inside the box, so the canvas keeps the text's pixels; with Overhang it reaches two
// pixels left of the box, so the canvas draws it in place.
class BlockFace final : public TextFace {
  public:
    std::uint64_t Id = 1;
    int CharWidth = 6;
    bool Overhang = false;
    int Draws_ = 0;

    std::uint64_t Identity() const override { return Id; }
    int Ascent() const override { return 9; }
    int LineHeight() const override { return 12; }
    int Advance(const std::string& text) override {
        return CharWidth * static_cast<int>(text.size());
    }
    PixelBox Ink(const std::string& text) override {
        return {Overhang ? -2 : 1, -8, Advance(text) - 1, 1};
    }
    bool Draws(const std::string& text) override { return text.find('!') == std::string::npos; }
    void Draw(const std::string& text, int x, int baseline, double ratio, double dx, double dy,
              PixelRows rows, const PixelBox* clip, int clipCount) override {
        ++Draws_;
        const PixelBox whole{0, 0, rows.Width, rows.Height};
        if (!clip) clip = &whole, clipCount = 1;
        const auto device = [&](int logical, double d) {
            return static_cast<int>(std::lround(logical * ratio + d));
        };
        for (size_t i = 0; i <= text.size(); ++i) {
            // The last block is the overhang, when there is one.
            const int left = i < text.size() ? x + CharWidth * static_cast<int>(i) + 1 : x - 2;
            const int right = i < text.size() ? left + CharWidth - 2 : x;
            if (i == text.size() && !Overhang) break;
            const PixelBox block{device(left, dx), device(baseline - 8, dy), device(right, dx),
                                 device(baseline + 1, dy)};
            for (int c = 0; c < clipCount; ++c) {
                const int x0 = std::max({block.Left, clip[c].Left, 0});
                const int x1 = std::min({block.Right, clip[c].Right, rows.Width});
                for (int y = std::max({block.Top, clip[c].Top, 0});
                     y < std::min({block.Bottom, clip[c].Bottom, rows.Height}); ++y)
                    for (int px = x0; px < x1; ++px)
                        std::memcpy(rows.Bits + y * rows.Stride + px * 4, &BlackPixel, 4);
            }
        }
    }
};

std::uint32_t PixelAt(const PixelRows& rows, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, rows.Bits + y * rows.Stride + x * 4, sizeof p);
    return p;
}

// The frame's device pixels, row by row.
std::vector<std::uint32_t> Pixels(const PixelRows& rows) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < rows.Height; ++y)
        for (int x = 0; x < rows.Width; ++x) out.push_back(PixelAt(rows, x, y));
    return out;
}

int DeviceLength(int logical, double ratio) {
    return static_cast<int>(std::ceil(logical * ratio - 1e-9));
}

void DrawStatus(Canvas& c, Size size, const PaintRegion& region, const std::string& text) {
    c.BeginFrame(size.width, size.height, region);
    c.FillRect({0, 0, size.width, size.height}, Background);
    const ScreenPoint quad[] = {{10, 10}, {70, 14}, {60, 50}, {14, 44}};
    c.Polygon(quad, 4, {0x000000, 1, false}, {0x00ff00, false});
    c.BottomCentredText(text, size.width, size.height);
}

TEST(PixelCanvas, ATextTheFaceCannotDrawIsItsWhiteBoxAndSaysSoInEveryFrameThatDrawsIt) {
    const Size size{80, 60};
    const struct {
        std::string Text;
        bool Overhang;
        double Ratio;
        bool Refused;
    } cases[] = {
        {"Turns=1!", false, 1.0, true},  {"Turns=1!", true, 1.0, true},
        {"Turns=1!", false, 1.25, true}, {"Turns=1!", true, 2.0, true},
        {"Turns=1", false, 1.0, false},  {"Turns=1", true, 2.0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.Text << (k.Overhang ? " overhanging" : "") << " at " << k.Ratio);
        BlockFace face;
        face.Overhang = k.Overhang;
        PixelCanvas c(k.Ratio, &face);
        // The box: 6 pixels a character, centred, on the bottom 12 lines.
        const int width = 6 * static_cast<int>(k.Text.size()), left = (80 - width) / 2;
        for (int frame = 0; frame < 3; ++frame) {
            // The second frame takes the text from the cache, the third redraws its box alone.
            PaintRegion region = PaintRegion::Whole(size);
            if (frame == 2) {
                region = {};
                region.Add({left + 2, 50, left + 9, 58});
            }
            DrawStatus(c, size, region, k.Text);
            c.EndFrame();
            EXPECT_EQ(c.TextRefused(), k.Refused) << "frame " << frame;
            const PixelRows rows = c.FrameRows();
            int black = 0, white = 0, overhang = 0;
            for (int y = DeviceLength(48, k.Ratio); y < DeviceLength(60, k.Ratio) - 1; ++y) {
                for (int x = DeviceLength(left, k.Ratio) + 1;
                     x < DeviceLength(left + width, k.Ratio) - 1; ++x) {
                    black += PixelAt(rows, x, y) == BlackPixel;
                    white += PixelAt(rows, x, y) == WhitePixel;
                }
                overhang += PixelAt(rows, DeviceLength(left - 1, k.Ratio), y) == BlackPixel;
            }
            EXPECT_GT(white, 0);
            EXPECT_EQ(black == 0, k.Refused) << "frame " << frame;
            EXPECT_EQ(overhang > 0, k.Overhang && !k.Refused) << "frame " << frame;
        }
        // A frame that does not reach the text draws no text, refused or not.
        PaintRegion top;
        top.Add({0, 0, 80, 20});
        DrawStatus(c, size, top, k.Text);
        c.EndFrame();
        EXPECT_FALSE(c.TextRefused());
    }

    // Without a face no text is drawn: every one is refused.
    PixelCanvas bare;
    bare.BeginFrame(20, 20);
    EXPECT_EQ(bare.BottomCentredText("x", 20, 20), 0);
    EXPECT_EQ(bare.TextWidth("x"), 0);
    EXPECT_TRUE(bare.TextRefused());
    bare.EndFrame();
    bare.BeginFrame(20, 20);
    EXPECT_FALSE(bare.TextRefused());
}

// Each part of a frame drawn at the buffer's first pixel, and a frame redrawn in a region, have
// the device pixels of the whole frame, the text drawn from the cache or in place; so does a
// frame drawn into a target, which changes nothing around the client.
TEST(PixelCanvas, TheFacesTextLandsOnTheSamePixelsInEveryPartRegionAndTarget) {
    const Size size{96, 72}; // the parts' edges are whole device pixels at every ratio
    const Rect parts[] = {
        {0, 0, 48, 40}, {48, 0, 96, 40}, {0, 40, 48, 72}, {48, 40, 96, 72}, {20, 52, 76, 72}};
    for (const bool overhang : {false, true}) {
        for (const double ratio : {1.0, 1.25, 2.0}) {
            SCOPED_TRACE(testing::Message() << ratio << (overhang ? " overhanging" : ""));
            BlockFace face;
            face.Overhang = overhang;
            PixelCanvas whole(ratio, &face);
            DrawStatus(whole, size, PaintRegion::Whole(size), "Turns=12");
            whole.EndFrame();
            const PixelRows all = whole.FrameRows();
            ASSERT_EQ(all.Bits, whole.BackBuffer().Bits);
            ASSERT_EQ(all.Width, DeviceLength(size.width, ratio));
            ASSERT_EQ(all.Height, DeviceLength(size.height, ratio));
            const std::vector<std::uint32_t> expected = Pixels(all);
            ASSERT_NE(std::count(expected.begin(), expected.end(), BlackPixel), 0);

            for (const Rect& part : parts) {
                SCOPED_TRACE(testing::Message() << "part " << part.left << "," << part.top);
                PixelCanvas c(ratio, &face);
                c.SetViewport(part);
                DrawStatus(c, size, PaintRegion::Whole(size), "Turns=12");
                c.EndFrame();
                EXPECT_EQ(c.Held(), part);
                const PixelRows held = c.BackBuffer();
                const int ox = DeviceLength(part.left, ratio), oy = DeviceLength(part.top, ratio);
                int wrong = 0;
                for (int y = 0; y < DeviceLength(part.bottom - part.top, ratio); ++y)
                    for (int x = 0; x < DeviceLength(part.right - part.left, ratio); ++x)
                        wrong += PixelAt(held, x, y) != PixelAt(all, x + ox, y + oy);
                EXPECT_EQ(wrong, 0);
            }

            // Another text first, then the strip of the status line redrawn.
            PixelCanvas c(ratio, &face);
            DrawStatus(c, size, PaintRegion::Whole(size), "Turns=1");
            c.EndFrame();
            PaintRegion region;
            region.Add({0, 56, 96, 72});
            DrawStatus(c, size, region, "Turns=12");
            c.EndFrame();
            EXPECT_EQ(Pixels(c.FrameRows()), expected);

            // Into a target with a margin: another text, then the lower half redrawn.
            const int margin = 3, stride = all.Width + 2 * margin;
            std::vector<std::uint32_t> store(static_cast<size_t>(stride) * (all.Height + 2),
                                             0x12345678u);
            const PixelRows target{reinterpret_cast<std::uint8_t*>(store.data() + stride + margin),
                                   std::ptrdiff_t{stride} * 4, all.Width + margin, all.Height + 1};
            PixelCanvas t(ratio, &face);
            t.DrawInto(&target);
            EXPECT_FALSE(t.HasFrame());
            DrawStatus(t, size, PaintRegion::Whole(size), "Turns=1");
            t.EndFrame();
            EXPECT_TRUE(t.HasFrame());
            PaintRegion lower;
            lower.Add({0, 40, 96, 72});
            DrawStatus(t, size, lower, "Turns=12");
            t.EndFrame();
            EXPECT_TRUE(t.HasFrame());
            EXPECT_EQ(t.BackBuffer().Bits, nullptr);
            EXPECT_EQ(Pixels(t.FrameRows()), expected);
            int outside = 0;
            for (int y = 0; y < all.Height + 2; ++y)
                for (int x = 0; x < stride; ++x) {
                    const bool client =
                        y >= 1 && y < all.Height + 1 && x >= margin && x < margin + all.Width;
                    outside += !client && store[y * stride + x] != 0x12345678u;
                }
            EXPECT_EQ(outside, 0);
        }
    }
}

TEST(PixelCanvas, ANewFontIsMeasuredAndDrawnAfresh) {
    const Size size{80, 40};
    BlockFace face;
    PixelCanvas c(1.0, &face);
    EXPECT_EQ(c.TextWidth("abc"), 18);
    DrawStatus(c, size, PaintRegion::Whole(size), "abc");
    c.EndFrame();
    const std::vector<std::uint32_t> narrow = Pixels(c.FrameRows());
    const int draws = face.Draws_;

    // The face's width changes with its identity only: until then the text is as it was.
    face.CharWidth = 8;
    EXPECT_EQ(c.TextWidth("abc"), 18);
    DrawStatus(c, size, PaintRegion::Whole(size), "abc");
    c.EndFrame();
    EXPECT_EQ(Pixels(c.FrameRows()), narrow);
    EXPECT_EQ(face.Draws_, draws) << "the cached pixels";

    face.Id = 2;
    EXPECT_EQ(c.TextWidth("abc"), 24);
    DrawStatus(c, size, PaintRegion::Whole(size), "abc");
    c.EndFrame();
    PixelCanvas fresh(1.0, &face);
    DrawStatus(fresh, size, PaintRegion::Whole(size), "abc");
    fresh.EndFrame();
    EXPECT_NE(Pixels(c.FrameRows()), narrow);
    EXPECT_EQ(Pixels(c.FrameRows()), Pixels(fresh.FrameRows()));
}

TEST(PixelCanvas, ABufferHeldElsewhereKeepsItsPixelsWhileTheNextFrameDraws) {
    const Size size{40, 30};
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large pages" : "plain");
        BlockFace face;
        PixelCanvas c(large ? 25.0 : 1.0, &face); // 1000 x 750 device pixels: large pages
        c.UseLargePages(large);
        DrawStatus(c, size, PaintRegion::Whole(size), "ab");
        c.EndFrame();
        const PixelRows first = c.BackBuffer();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first.Bits) % (2u << 20) == 0, large);
        // Nobody else holds it: the next frame draws into the same memory.
        PaintRegion corner;
        corner.Add({0, 0, 10, 10});
        c.BeginFrame(size.width, size.height, corner);
        c.EndFrame();
        EXPECT_EQ(c.BackBuffer().Bits, first.Bits);

        const std::shared_ptr<const std::uint8_t> held = c.BufferMemory();
        const std::vector<std::uint32_t> before = Pixels(first);
        c.BeginFrame(size.width, size.height, corner);
        c.FillRect({0, 0, size.width, size.height}, {0xffffff, false});
        c.EndFrame();
        const PixelRows next = c.BackBuffer();
        EXPECT_NE(next.Bits, first.Bits);
        EXPECT_EQ(held.get(), first.Bits);
        EXPECT_EQ(Pixels(first), before) << "what was held";
        // The copy holds the last frame outside the region and the new one inside it.
        EXPECT_EQ(PixelAt(next, 0, 0), WhitePixel);
        EXPECT_EQ(PixelAt(next, next.Width - 1, 0), BackgroundPixel);
        EXPECT_EQ(Pixels(next).size(), before.size());
    }
}

} // namespace
} // namespace tesseron
