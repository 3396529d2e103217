// SPDX-License-Identifier: GPL-3.0-or-later
// Real pixels of the QImage canvas: half-open cells (rectangles without their right and bottom
// edges, lines without their end point), colours, antialiased polygons and their look against
// QPainter's, the status text box, device pixel ratio, clipped frames, and the growth,
// shrinking and limit of the back buffer.

#include "qt/qimage_canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace tesseron {
namespace {

constexpr ColourRef Background = 0x996633; // RGB(0x33, 0x66, 0x99)
constexpr QRgb BackgroundRgb = 0xff336699;
constexpr QRgb BlackRgb = 0xff000000;
constexpr QRgb WhiteRgb = 0xffffffff;

constexpr Pen Black{0x000000, 1, false};
constexpr Pen NoPen{0, 1, true};
constexpr Brush White{0xffffff, false};
constexpr Brush NoBrush{0, true};

// A frame of the given size on the background colour.
struct Frame {
    explicit Frame(int w, int h, double ratio = 1.0) : canvas(ratio) {
        canvas.BeginFrame(w, h);
        canvas.FillRect({0, 0, w, h}, {Background, false});
    }
    // Pixel of a logical cell at ratio 1, or of a device pixel otherwise.
    QRgb At(int x, int y) {
        canvas.EndFrame();
        return canvas.BackBuffer().pixel(x, y);
    }
    std::set<QRgb> Colours() {
        canvas.EndFrame();
        std::set<QRgb> out;
        const QImage& img = canvas.BackBuffer();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) out.insert(img.pixel(x, y));
        return out;
    }
    int Count(QRgb colour) {
        canvas.EndFrame();
        int n = 0;
        const QImage& img = canvas.BackBuffer();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
        return n;
    }
    QImageCanvas canvas;
};

TEST(QImageCanvas, ColourRefHasRedInTheLowByte) {
    const struct {
        ColourRef Ref;
        QRgb Rgb;
    } cases[] = {
        {0x0000ff, 0xffff0000}, {0x00ff00, 0xff00ff00}, {0xff0000, 0xff0000ff},
        {0x123456, 0xff563412}, {0x000000, 0xff000000}, {0xffffff, 0xffffffff},
    };
    for (const auto& c : cases) {
        Frame f(4, 4);
        f.canvas.FillRect({1, 1, 3, 3}, {c.Ref, false});
        EXPECT_EQ(f.At(1, 1), c.Rgb) << std::hex << c.Ref;
    }
}

TEST(QImageCanvas, FillRectAndRectangleLeaveOutRightAndBottomEdges) {
    const Rect r{2, 3, 7, 9};
    {
        Frame f(10, 12);
        f.canvas.FillRect(r, White);
        EXPECT_EQ(f.At(2, 3), WhiteRgb);
        EXPECT_EQ(f.At(6, 8), WhiteRgb);
        EXPECT_EQ(f.At(7, 8), BackgroundRgb);
        EXPECT_EQ(f.At(6, 9), BackgroundRgb);
        EXPECT_EQ(f.At(1, 3), BackgroundRgb);
        EXPECT_EQ(f.At(2, 2), BackgroundRgb);
        EXPECT_EQ(f.Count(WhiteRgb), 5 * 6);
    }
    {
        Frame f(10, 12);
        f.canvas.Rectangle(r, Black, White);
        for (int y = 3; y <= 8; ++y) {
            EXPECT_EQ(f.At(2, y), BlackRgb) << y;
            EXPECT_EQ(f.At(6, y), BlackRgb) << y;
            EXPECT_EQ(f.At(7, y), BackgroundRgb) << y;
        }
        for (int x = 2; x <= 6; ++x) {
            EXPECT_EQ(f.At(x, 3), BlackRgb) << x;
            EXPECT_EQ(f.At(x, 8), BlackRgb) << x;
            EXPECT_EQ(f.At(x, 9), BackgroundRgb) << x;
        }
        EXPECT_EQ(f.Count(WhiteRgb), 3 * 4);
        EXPECT_EQ(f.At(4, 5), WhiteRgb);
    }
    {
        // Null pen: the brush alone, over the same cells as FillRect.
        Frame f(10, 12);
        f.canvas.Rectangle(r, NoPen, White);
        EXPECT_EQ(f.Count(WhiteRgb), 5 * 6);
        EXPECT_EQ(f.Count(BlackRgb), 0);
    }
    {
        // Null brush: the outline alone.
        Frame f(10, 12);
        f.canvas.Rectangle(r, Black, NoBrush);
        EXPECT_EQ(f.At(4, 5), BackgroundRgb);
        EXPECT_EQ(f.Count(BlackRgb), 2 * 5 + 2 * 4);
    }
    {
        Frame f(10, 12);
        f.canvas.FillRect(r, NoBrush);
        EXPECT_EQ(f.Count(BackgroundRgb), 10 * 12);
    }
}

TEST(QImageCanvas, LinesLeaveOutTheirEndPointAndAreNotAntialiased) {
    const struct {
        ScreenPoint A, B;
    } cases[] = {
        {{10, 7}, {10, 14}}, {{14, 10}, {7, 10}}, {{2, 2}, {12, 12}}, {{15, 3}, {3, 15}},
        {{1, 10}, {18, 13}}, {{18, 2}, {16, 17}}, {{5, 18}, {17, 9}}, {{9, 9}, {10, 9}},
    };
    for (const auto& c : cases) {
        Frame f(20, 20);
        f.canvas.Line(c.A, c.B, Black);
        const int length = std::max(std::abs(c.B.x - c.A.x), std::abs(c.B.y - c.A.y));
        EXPECT_EQ(f.At(c.A.x, c.A.y), BlackRgb) << c.A.x << "," << c.A.y;
        EXPECT_EQ(f.At(c.B.x, c.B.y), BackgroundRgb) << c.B.x << "," << c.B.y;
        // One cell per step along the longer axis, in two colours only.
        EXPECT_EQ(f.Count(BlackRgb), length) << c.B.x << "," << c.B.y;
        EXPECT_EQ(f.Colours(), (std::set<QRgb>{BlackRgb, BackgroundRgb}));
    }
    Frame f(20, 20);
    f.canvas.Line({4, 4}, {4, 4}, Black);
    f.canvas.Line({1, 1}, {8, 1}, NoPen);
    EXPECT_EQ(f.Count(BlackRgb), 0);
}

TEST(QImageCanvas, PolylineDrawsEverySegmentButNotItsLastPoint) {
    {
        // Open: inner corners drawn, the final point not.
        Frame f(20, 20);
        const ScreenPoint pts[] = {{2, 2}, {12, 2}, {12, 9}, {5, 9}};
        f.canvas.Polyline(pts, 4, Black);
        EXPECT_EQ(f.At(2, 2), BlackRgb);
        EXPECT_EQ(f.At(12, 2), BlackRgb);
        EXPECT_EQ(f.At(12, 9), BlackRgb);
        EXPECT_EQ(f.At(6, 9), BlackRgb);
        EXPECT_EQ(f.At(5, 9), BackgroundRgb);
        EXPECT_EQ(f.Count(BlackRgb), 10 + 7 + 7);
    }
    {
        // Closed back to its start, as the painter's middle line of an outline: a full frame.
        Frame f(20, 20);
        const ScreenPoint pts[] = {{3, 3}, {13, 3}, {13, 11}, {3, 11}, {3, 3}};
        f.canvas.Polyline(pts, 5, Black);
        EXPECT_EQ(f.At(3, 3), BlackRgb);
        EXPECT_EQ(f.Count(BlackRgb), 2 * 10 + 2 * 8);
        EXPECT_EQ(f.At(8, 7), BackgroundRgb);
    }
}

TEST(QImageCanvas, PolygonIsFilledOutlinedAndAntialiased) {
    const ScreenPoint square[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    const Pen grey{0x808080, 3, false};
    const Brush red{0x0000ff, false};
    constexpr QRgb GreyRgb = 0xff808080, RedRgb = 0xffff0000;
    {
        Frame f(40, 40);
        f.canvas.Polygon(square, 4, grey, red);
        EXPECT_EQ(f.At(20, 20), RedRgb);
        // The 3-pixel pen on a straight edge covers the edge's cell and one each side, exactly.
        EXPECT_EQ(f.At(8, 20), BackgroundRgb);
        EXPECT_EQ(f.At(9, 20), GreyRgb);
        EXPECT_EQ(f.At(10, 20), GreyRgb);
        EXPECT_EQ(f.At(11, 20), GreyRgb);
        EXPECT_EQ(f.At(12, 20), RedRgb);
        EXPECT_EQ(f.At(31, 20), GreyRgb);
        EXPECT_EQ(f.At(32, 20), BackgroundRgb);
        EXPECT_EQ(f.At(20, 9), GreyRgb);
        EXPECT_EQ(f.At(20, 31), GreyRgb);
    }
    {
        // A slanted edge is smoothed: colours between the pen's and its neighbours' appear.
        Frame f(40, 40);
        const ScreenPoint tri[] = {{5, 35}, {20, 4}, {35, 30}};
        f.canvas.Polygon(tri, 3, grey, red);
        EXPECT_EQ(f.At(20, 25), RedRgb);
        EXPECT_GT(f.Colours().size(), 4u);
    }
    {
        Frame f(40, 40);
        f.canvas.Polygon(square, 4, NoPen, red);
        EXPECT_EQ(f.At(20, 20), RedRgb);
        EXPECT_EQ(f.At(11, 11), RedRgb);
        EXPECT_EQ(f.Count(GreyRgb), 0);
    }
    {
        Frame f(40, 40);
        f.canvas.Polygon(square, 4, grey, NoBrush);
        EXPECT_EQ(f.At(20, 20), BackgroundRgb);
        EXPECT_EQ(f.At(10, 20), GreyRgb);
        EXPECT_EQ(f.Count(RedRgb), 0);
    }
    {
        Frame f(40, 40);
        f.canvas.Polygon(square, 4, NoPen, NoBrush);
        EXPECT_EQ(f.Count(BackgroundRgb), 40 * 40);
    }
}

TEST(QImageCanvas, BottomCentredTextIsBlackOnAWhiteBoxOfTheFontsHeight) {
    const int w = 200, h = 100;
    Frame f(w, h);
    const int height = f.canvas.BottomCentredText("Turns=0/0", w, h);
    EXPECT_GT(height, 0);
    EXPECT_EQ(height, QFontMetrics(QGuiApplication::font()).height());
    const int width = QFontMetrics(QGuiApplication::font()).horizontalAdvance("Turns=0/0");
    const int left = (w - width) / 2;
    ASSERT_GT(width, 0);
    // The box: the text's own width, the line's height, at the bottom centre.
    int dark = 0, white = 0;
    for (int y = h - height; y < h; ++y) {
        for (int x = left; x < left + width; ++x) {
            const QRgb p = f.At(x, y);
            EXPECT_NE(p, BackgroundRgb) << x << "," << y;
            EXPECT_EQ(qRed(p), qGreen(p)); // grey levels only: black text, white box
            EXPECT_EQ(qGreen(p), qBlue(p));
            dark += qGray(p) < 64;
            white += p == WhiteRgb;
        }
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(white, dark);
    EXPECT_EQ(f.At(w / 2, h - height - 1), BackgroundRgb);
    EXPECT_EQ(f.At(left - 1, h - 1), BackgroundRgb);
    EXPECT_EQ(f.At(left + width, h - 1), BackgroundRgb);

    // The height is in logical pixels whatever the ratio.
    Frame twice(w, h, 2.0);
    EXPECT_EQ(twice.canvas.BottomCentredText("Turns=0/0", w, h), height);
    EXPECT_EQ(twice.At(w, 2 * (h - height) - 1), BackgroundRgb);
    EXPECT_NE(twice.At(w, 2 * (h - height)), BackgroundRgb);
}

// Lines and rectangles only: at ratio 2 every logical cell must be exactly two by two device
// pixels of the 1x picture, with no blending.
void DrawCrispScene(Canvas& c) {
    c.BeginFrame(30, 24);
    c.FillRect({0, 0, 30, 24}, {Background, false});
    c.Rectangle({5, 5, 16, 16}, Black, White);
    c.Line({10, 7}, {10, 14}, Black);
    c.Line({7, 10}, {14, 10}, Black);
    c.Line({18, 22}, {28, 12}, Black);
    c.Line({2, 20}, {13, 17}, Black);
    c.EndFrame();
}

TEST(QImageCanvas, RatioTwoDoublesTheBufferAndKeepsLinesCrisp) {
    QImageCanvas one, two(2.0);
    DrawCrispScene(one);
    DrawCrispScene(two);
    const QImage& a = one.BackBuffer();
    const QImage& b = two.BackBuffer();
    ASSERT_EQ(a.size(), QSize(30, 24));
    ASSERT_EQ(b.size(), QSize(60, 48));
    EXPECT_EQ(b.devicePixelRatio(), 2.0);
    EXPECT_EQ(two.Frame().size(), QSize(60, 48));
    int mismatches = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) mismatches += b.pixel(x, y) != a.pixel(x / 2, y / 2);
    EXPECT_EQ(mismatches, 0);
    // The horizontal stroke of the plus: device rows 20 and 21, device columns 14..27.
    EXPECT_EQ(b.pixel(14, 20), BlackRgb);
    EXPECT_EQ(b.pixel(27, 21), BlackRgb);
    EXPECT_EQ(b.pixel(28, 20), WhiteRgb);
    EXPECT_EQ(b.pixel(18, 19), WhiteRgb);
}

TEST(QImageCanvas, BackBufferGrowsAndShrinksWhenFarLarger) {
    QImageCanvas c;
    EXPECT_FALSE(c.HasFrame());
    EXPECT_TRUE(c.Frame().isNull());
    c.BeginFrame(50, 40);
    EXPECT_TRUE(c.HasFrame());
    c.FillRect({45, 35, 50, 40}, White);
    c.EndFrame();
    EXPECT_EQ(c.BackBuffer().size(), QSize(50, 40));

    // Smaller, but not four times: the same image, still holding the first frame's corner.
    c.BeginFrame(30, 20);
    c.FillRect({0, 0, 30, 20}, {Background, false});
    c.EndFrame();
    EXPECT_EQ(c.BackBuffer().size(), QSize(50, 40));
    EXPECT_EQ(c.BackBuffer().pixel(47, 37), WhiteRgb);
    EXPECT_EQ(c.FrameSize(), (Size{30, 20}));
    EXPECT_EQ(c.Frame().size(), QSize(30, 20));
    EXPECT_EQ(c.Frame().pixel(29, 19), BackgroundRgb);

    // Taller only: a new image of the old width and the new height.
    c.BeginFrame(20, 60);
    c.EndFrame();
    EXPECT_EQ(c.BackBuffer().size(), QSize(50, 60));
    EXPECT_EQ(c.Frame().size(), QSize(20, 60));
    // Wider, where keeping the old height would hold far more than the frame: just the frame.
    c.BeginFrame(70, 10);
    c.EndFrame();
    EXPECT_EQ(c.BackBufferSize(), (Size{70, 10}));
    EXPECT_EQ(c.BackBuffer().size(), QSize(70, 10));
    // Far smaller: given back.
    c.BeginFrame(10, 10);
    c.EndFrame();
    EXPECT_EQ(c.BackBuffer().size(), QSize(10, 10));

    QImageCanvas twice(2.0);
    twice.BeginFrame(50, 40);
    twice.BeginFrame(30, 60);
    twice.EndFrame();
    EXPECT_EQ(twice.BackBuffer().size(), QSize(100, 120));
    EXPECT_EQ(twice.Frame().size(), QSize(60, 120));
}

TEST(QImageCanvas, NeverHoldsMoreThanItsLimit) {
    QImageCanvas c(2.0);
    c.SetBufferLimit(100 * 80);
    // 50 x 40 logical is 100 x 80 device pixels: allowed; one pixel more is not.
    EXPECT_FALSE(c.BeginFrame(50, 40).Empty());
    c.EndFrame();
    EXPECT_TRUE(c.BeginFrame(51, 40).Empty());
    c.EndFrame();
    EXPECT_LE(c.BackBuffer().width() * c.BackBuffer().height(), 100 * 80);
    EXPECT_FALSE(c.HasFrame());
    // A part of the view that fits is drawn, at the buffer's first pixel.
    c.SetViewport({0, 20, 51, 40});
    const PaintRegion& drawn = c.BeginFrame(51, 40);
    ASSERT_FALSE(drawn.Empty());
    EXPECT_EQ(drawn.Bounds(), (Rect{0, 20, 51, 40}));
    c.FillRect({0, 0, 51, 40}, {Background, false});
    c.FillRect({0, 20, 1, 21}, White);
    c.EndFrame();
    EXPECT_EQ(c.Held(), (Rect{0, 20, 51, 40}));
    EXPECT_EQ(c.BackBuffer().pixel(0, 0), WhiteRgb);
    EXPECT_EQ(c.BackBuffer().pixel(2, 0), BackgroundRgb);
    // Only a buffer holding the whole client keeps a whole frame.
    EXPECT_FALSE(c.HasFrame());
}

// A few of everything the painter draws, in two versions that differ everywhere.
void DrawScene(Canvas& c, Size size, const PaintRegion& region, int version) {
    c.BeginFrame(size.width, size.height, region);
    const ColourRef shade = version ? 0x336699 : 0x996633;
    c.FillRect({0, 0, size.width, size.height}, {shade, false});
    c.Rectangle({5 + version, 5, 16, 16 + version}, Black, White);
    c.Line({10, 7}, {10 + 3 * version, 14}, Black);
    const ScreenPoint quad[] = {{30 + version, 12}, {70, 22 + version}, {64, 58}, {26, 44}};
    c.Polygon(quad, 4, {0x808080, 3, false}, {version ? 0x00ff00u : 0x0000ffu, false});
    const ScreenPoint closed[] = {quad[0], quad[1], quad[2], quad[3], quad[0]};
    c.Polyline(closed, 5, Black);
    const ScreenPoint hexagon[] = {{80, 10}, {95, 18}, {95, 35}, {80, 43}, {65, 35}, {65, 18}};
    c.Polygon(hexagon, 6, NoPen, {0xffffffu - shade, false});
    c.BottomCentredText(version ? "Turns=1/2" : "Turns=10/20", size.width, size.height);
    c.EndFrame();
}

TEST(QImageCanvas, AClippedFrameRedrawsItsRegionExactlyAndKeepsTheRest) {
    const Size size{110, 90};
    for (double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        QImageCanvas before(ratio), after(ratio);
        DrawScene(before, size, PaintRegion::Whole(size), 0);
        DrawScene(after, size, PaintRegion::Whole(size), 1);
        const QImage a = before.Frame().copy(), b = after.Frame().copy();

        // Regions cutting through every item, the outline and the text included.
        PaintRegion region;
        region.Add({8, 3, 47, 31});
        region.Add({60, 30, 90, 90});
        region.Add({0, 80, 40, 86});
        QImageCanvas c(ratio);
        DrawScene(c, size, PaintRegion::Whole(size), 0);
        // It asks for no more than the region: the buffer holds the last frame.
        EXPECT_EQ(c.BeginFrame(size.width, size.height, region), region);
        c.EndFrame();
        DrawScene(c, size, region, 1);
        const QImage mixed = c.Frame();
        int wrong = 0;
        for (int y = 0; y < mixed.height(); ++y) {
            for (int x = 0; x < mixed.width(); ++x) {
                const QRect device(x, y, 1, 1);
                const int lx = static_cast<int>(x / ratio), ly = static_cast<int>(y / ratio);
                const bool inside = region.Touches({lx, ly, lx + 1, ly + 1});
                // Device pixels on the region's edge belong to both at a fractional ratio.
                const bool edge = region.Touches({lx - 1, ly - 1, lx + 2, ly + 2}) && !inside;
                if (edge) continue;
                wrong += mixed.pixel(x, y) != (inside ? b : a).pixel(x, y);
                (void)device;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A window's backing store drawn into: the client at an offset in a larger image, the rest
// the window's other widgets. Each frame draws its region and nothing else, the first one too,
// exactly as a frame of the canvas's own buffer; nothing outside the client changes.
TEST(QImageCanvas, FramesDrawnIntoATargetChangeOnlyTheirRegion) {
    const Size size{110, 90};
    const QRgb marker = 0xff123456;
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImageCanvas before(ratio), after(ratio);
        DrawScene(before, size, PaintRegion::Whole(size), 0);
        DrawScene(after, size, PaintRegion::Whole(size), 1);
        const QImage a = before.Frame().copy(), b = after.Frame().copy();
        const QPoint origin(7, 5);
        const QRect client(origin, a.size());
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage store(a.width() + 20, a.height() + 12, format);
            store.fill(marker);
            QImageCanvas c(ratio);
            c.DrawInto(&store, origin);
            EXPECT_FALSE(c.HasFrame());
            PaintRegion region;
            region.Add({8, 3, 47, 31});
            region.Add({60, 30, 90, 90});
            // The first frame asks for its region only: the target keeps the rest.
            EXPECT_EQ(c.BeginFrame(size.width, size.height, region), region);
            c.EndFrame();
            EXPECT_FALSE(c.HasFrame());
            DrawScene(c, size, PaintRegion::Whole(size), 0);
            EXPECT_TRUE(c.HasFrame());
            DrawScene(c, size, region, 1);
            EXPECT_EQ(c.BackBuffer(), QImage()) << "no buffer of its own";
            int wrong = 0, outside = 0;
            for (int y = 0; y < store.height(); ++y) {
                for (int x = 0; x < store.width(); ++x) {
                    const QRgb pixel = store.pixel(x, y) | 0xff000000u;
                    if (!client.contains(x, y)) {
                        outside += store.pixel(x, y) != marker;
                        continue;
                    }
                    const int cx = x - origin.x(), cy = y - origin.y();
                    const int lx = static_cast<int>(cx / ratio), ly = static_cast<int>(cy / ratio);
                    const bool inside = region.Touches({lx, ly, lx + 1, ly + 1});
                    wrong += pixel != (inside ? b : a).pixel(cx, cy);
                }
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(c.Frame().convertToFormat(QImage::Format_RGB32),
                      store.copy(client).convertToFormat(QImage::Format_RGB32));
            // Other memory holds nothing of the last frame.
            QImage other(store.size(), format);
            c.DrawInto(&other, origin);
            EXPECT_FALSE(c.HasFrame());
            c.DrawInto(nullptr);
        }
    }
}

// Frames of overlapping outlined and pen-less polygons, a few shapes again and again at other
// places, so that outlines come from what earlier polygons and frames left.
// With `recurring` false the shapes are said not to recur, as the painter says of the turning
// layer.
void DrawShapes(QImageCanvas& c, int frame, bool recurring = true) {
    const ScreenPoint shapes[][4] = {
        {{0, 0}, {21, 5}, {25, 27}, {3, 22}},
        {{0, 10}, {14, 0}, {28, 10}, {14, 20}},
        {{0, 4}, {30, 0}, {30, 9}, {0, 13}},
        {{2, 0}, {5, 0}, {5, 30}, {2, 30}},
    };
    const Size size{120, 90};
    c.BeginFrame(size.width, size.height);
    c.FillRect({0, 0, size.width, size.height}, {Background, false});
    c.ShapesRecur(recurring);
    for (int i = 0; i < 14; ++i) {
        const auto& shape = shapes[(i * 3 + frame) % 4];
        const int dx = (i * 17 + frame * 11) % 90, dy = (i * 13 + frame * 7) % 60;
        ScreenPoint quad[4];
        for (int k = 0; k < 4; ++k) quad[k] = {shape[k].x + dx, shape[k].y + dy};
        const ColourRef fill = 0x2040c0u * static_cast<ColourRef>(i + 1) & 0xffffffu;
        if (i % 5 == 4)
            c.Polygon(quad, 4, NoPen, {fill, false});
        else
            c.Polygon(quad, 4, {0x808080, 3, false}, {fill, false});
    }
    c.EndFrame();
}

TEST(QImageCanvas, OutlinesKeptForLaterAreExactlyThoseDrawnAfresh) {
    for (double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        QImageCanvas fresh(ratio), kept(ratio), tight(ratio);
        fresh.SetOutlineRoom(0);
        // Room for a few outlines only: both generations turn over within a frame.
        tight.SetOutlineRoom(6000);
        for (int frame = 0; frame < 8; ++frame) {
            DrawShapes(fresh, frame);
            DrawShapes(kept, frame);
            DrawShapes(tight, frame);
            const QImage expected = fresh.Frame();
            EXPECT_EQ(kept.Frame(), expected) << "frame " << frame;
            EXPECT_EQ(tight.Frame(), expected) << "frame " << frame;
        }
    }
}

// Shapes said not to recur (the turning layer's) look exactly as kept ones, equal shapes of one
// frame included, and leave nothing kept behind however many frames draw them; those said to
// recur are kept as before.
TEST(QImageCanvas, OutlinesOfShapesThatDoNotRecurAreExactAndNotKept) {
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImageCanvas kept(ratio), passing(ratio);
        for (int frame = 0; frame < 8; ++frame) {
            DrawShapes(kept, frame);
            DrawShapes(passing, frame, false);
            EXPECT_EQ(passing.Frame(), kept.Frame()) << "frame " << frame;
        }
        EXPECT_EQ(passing.KeptOutlineBytes(), 0u);
        EXPECT_GT(kept.KeptOutlineBytes(), 0u);
        // Each frame starts with shapes that recur.
        passing.BeginFrame(120, 90);
        const ScreenPoint quad[4] = {{10, 10}, {40, 12}, {38, 40}, {8, 37}};
        passing.Polygon(quad, 4, {0x808080, 3, false}, {0x123456, false});
        passing.EndFrame();
        EXPECT_GT(passing.KeptOutlineBytes(), 0u);
    }
}

TEST(QImageCanvas, ANewOrResizedBufferRedrawsTheWholeFrame) {
    QImageCanvas c;
    PaintRegion small;
    small.Add({1, 1, 2, 2});
    EXPECT_EQ(c.BeginFrame(20, 10, small), PaintRegion::Whole({20, 10}));
    c.EndFrame();
    EXPECT_EQ(c.BeginFrame(20, 10, small), small);
    c.EndFrame();
    EXPECT_EQ(c.BeginFrame(21, 10, small), PaintRegion::Whole({21, 10}));
    c.EndFrame();
}

// One scene on a canvas: fills, a polygon, a line, the status text.
void DrawScene(QImageCanvas& c, int w, int h, const PaintRegion& region) {
    c.BeginFrame(w, h, region);
    c.FillRect({0, 0, w, h}, {Background, false});
    const ScreenPoint quad[] = {
        {w / 5, h / 4}, {w / 2, h / 8}, {4 * w / 5, h / 2}, {w / 3, h - 20}};
    c.Polygon(quad, 4, {0x000000, 2, false}, {0x00ff00, false});
    c.Line({3, 3}, {w - 3, h / 3}, Black);
    c.BottomCentredText("Turns=12/40", w, h);
    c.EndFrame();
}

TEST(QImageCanvas, LargePagesHoldTheSameFramesOnAlignedMemory) {
    const struct {
        int W, H;
        double Ratio;
    } cases[] = {{240, 268, 1.0}, {1000, 1000, 1.0}, {1001, 777, 1.0}, {700, 500, 1.5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.W << "x" << k.H << " at " << k.Ratio);
        QImageCanvas plain(k.Ratio), large(k.Ratio);
        large.UseLargePages(true);
        DrawScene(plain, k.W, k.H, PaintRegion::Whole({k.W, k.H}));
        DrawScene(large, k.W, k.H, PaintRegion::Whole({k.W, k.H}));
        ASSERT_EQ(large.BackBuffer(), plain.BackBuffer());
        const QImage& buffer = large.BackBuffer();
        const bool megabytes = buffer.sizeInBytes() >= (qsizetype{2} << 20);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.constBits()) % (2u << 20) == 0,
                  megabytes);

        // A frame taken keeps its pixels while the next frame draws over part of the buffer.
        const QImage taken = large.Frame();
        const QImage before = taken.copy();
        PaintRegion part;
        part.Add({0, 0, k.W / 2, k.H / 2});
        large.BeginFrame(k.W, k.H, part);
        large.FillRect({0, 0, k.W, k.H}, White);
        large.EndFrame();
        EXPECT_EQ(taken, before);
        EXPECT_EQ(large.BackBuffer().pixel(0, 0), WhiteRgb);
    }
}

// QPainter on a buffer of that ratio, as the canvas drew before.
QImage PainterBuffer(Size size, double ratio) {
    QImage image(static_cast<int>(std::ceil(size.width * ratio)),
                 static_cast<int>(std::ceil(size.height * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x33, 0x66, 0x99));
    return image;
}

TEST(QImageCanvas, FillsAndTextArePixelForPixelWhatQPainterDraws) {
    const Size size{97, 61};
    for (double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        QImage expected = PainterBuffer(size, ratio);
        expected.fill(Qt::white); // as a new buffer starts
        {
            QPainter p(&expected);
            p.fillRect(QRect(0, 0, size.width, size.height), QColor(0x33, 0x66, 0x99));
            p.fillRect(QRect(3, 4, 17, 9), Qt::white);
            p.fillRect(QRect(21, 13, 1, 30), Qt::black);
            p.setFont(QGuiApplication::font());
            const QFontMetrics m = p.fontMetrics();
            const QString text = "Turns=12/34";
            const int width = m.horizontalAdvance(text), left = (size.width - width) / 2;
            const int top = size.height - m.height();
            p.fillRect(QRect(left, top, width, m.height()), Qt::white);
            p.setPen(Qt::black);
            p.drawText(left, top + m.ascent(), text);
        }
        QImageCanvas c(ratio);
        for (int frame = 0; frame < 2; ++frame) { // the second one from the kept text
            c.BeginFrame(size.width, size.height);
            c.FillRect({0, 0, size.width, size.height}, {Background, false});
            c.FillRect({3, 4, 20, 13}, White);
            c.FillRect({21, 13, 22, 43}, {0, false});
            c.BottomCentredText("Turns=12/34", size.width, size.height);
            c.EndFrame();
            EXPECT_EQ(c.Frame().convertToFormat(QImage::Format_RGB32),
                      expected.convertToFormat(QImage::Format_RGB32))
                << "frame " << frame;
        }
    }
}

TEST(QImageCanvas, OutlinesLookAsQPaintersStroke) {
    // Facelet-like quadrilaterals at all slopes: the same pixels but for a few levels on the
    // outline's smoothed edges.
    const ScreenPoint quads[][4] = {
        {{10, 10}, {60, 20}, {70, 70}, {20, 60}}, {{40, 5}, {75, 25}, {40, 45}, {5, 25}},
        {{12, 30}, {50, 8}, {50, 52}, {12, 74}},  {{8, 8}, {72, 8}, {72, 40}, {8, 40}},
        {{30, 4}, {33, 4}, {33, 70}, {30, 70}},
    };
    for (double ratio : {1.0, 2.0}) {
        for (const auto& quad : quads) {
            QImage expected = PainterBuffer({80, 80}, ratio);
            {
                QPainter p(&expected);
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(
                    QPen(QColor(0x80, 0x80, 0x80), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(QColor(255, 0, 0));
                p.translate(0.5, 0.5);
                const QPoint q[4] = {{quad[0].x, quad[0].y},
                                     {quad[1].x, quad[1].y},
                                     {quad[2].x, quad[2].y},
                                     {quad[3].x, quad[3].y}};
                p.drawPolygon(q, 4, Qt::OddEvenFill);
            }
            QImageCanvas c(ratio);
            c.BeginFrame(80, 80);
            c.FillRect({0, 0, 80, 80}, {Background, false});
            c.Polygon(quad, 4, {0x808080, 3, false}, {0x0000ff, false});
            c.EndFrame();
            const QImage seen = c.Frame();
            int worst = 0, differing = 0, outline = 0;
            for (int y = 0; y < seen.height(); ++y) {
                for (int x = 0; x < seen.width(); ++x) {
                    const QRgb a = expected.pixel(x, y), b = seen.pixel(x, y);
                    const int d =
                        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
                    worst = std::max(worst, d);
                    differing += d != 0;
                    outline += a != BackgroundRgb && a != 0xffff0000;
                }
            }
            EXPECT_LE(worst, 48) << "ratio " << ratio << ", quad at " << quad[0].x;
            // Only the outline's pixels differ, and most not at all.
            EXPECT_LE(differing, outline) << "ratio " << ratio << ", quad at " << quad[0].x;
        }
    }
}

TEST(QImageCanvas, CentreLinesAtRatioTwoAreUnbrokenAtDeviceResolution) {
    const ScreenPoint sloped[] = {{2, 3}, {40, 20}, {31, 44}, {2, 3}};
    for (double ratio : {1.5, 2.0}) {
        Frame f(50, 50, ratio);
        f.canvas.Polyline(sloped, 2, Black);
        f.canvas.EndFrame();
        const QImage& image = f.canvas.BackBuffer();
        // Along the first, x-major segment every device column holds a black run about one
        // logical pixel high, and each run meets the next one side to side.
        int lastTop = -1, lastBottom = -1;
        for (int x = static_cast<int>(2 * ratio) + 1; x < static_cast<int>(39 * ratio); ++x) {
            int top = -1, bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixel(x, y) != BlackRgb) continue;
                if (top < 0) top = y;
                bottom = y;
            }
            ASSERT_GE(top, 0) << "column " << x << " ratio " << ratio;
            EXPECT_EQ(bottom - top + 1, static_cast<int>(std::lround(ratio))) << "column " << x;
            if (lastTop >= 0) {
                EXPECT_TRUE(top <= lastBottom && bottom >= lastTop) << x;
            }
            lastTop = top;
            lastBottom = bottom;
        }
    }
    // At ratio 1 the same polyline is its segments drawn as lines, cell for cell.
    Frame one(50, 50);
    one.canvas.Polyline(sloped, 4, Black);
    Frame lines(50, 50);
    for (int i = 0; i < 3; ++i) lines.canvas.Line(sloped[i], sloped[i + 1], Black);
    EXPECT_EQ(one.Colours(), lines.Colours());
    EXPECT_EQ(one.Count(BlackRgb), lines.Count(BlackRgb));
}

} // namespace
} // namespace tesseron
