// Real pixels of the QImage canvas: GDI edge rules, colours, antialiased polygons, the status
// text box, device pixel ratio and the growth of the back buffer.

#include "qt/qimage_canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <set>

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

TEST(QImageCanvas, BackBufferGrowsAndNeverShrinks) {
    QImageCanvas c;
    EXPECT_FALSE(c.HasFrame());
    EXPECT_TRUE(c.Frame().isNull());
    c.BeginFrame(50, 40);
    EXPECT_TRUE(c.HasFrame());
    c.FillRect({45, 35, 50, 40}, White);
    c.EndFrame();
    EXPECT_EQ(c.BackBuffer().size(), QSize(50, 40));

    // Smaller: the same image, still holding the first frame's corner.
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
    // Wider only.
    c.BeginFrame(70, 10);
    c.EndFrame();
    EXPECT_EQ(c.BackBufferSize(), (Size{70, 60}));
    EXPECT_EQ(c.BackBuffer().size(), QSize(70, 60));

    QImageCanvas twice(2.0);
    twice.BeginFrame(50, 40);
    twice.BeginFrame(30, 60);
    twice.EndFrame();
    EXPECT_EQ(twice.BackBuffer().size(), QSize(100, 120));
    EXPECT_EQ(twice.Frame().size(), QSize(60, 120));
}

} // namespace
} // namespace tesseron
