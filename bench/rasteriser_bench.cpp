// The facelets' filled and outlined polygons of one frame, drawn by the candidate rasterisers
// side by side: QPainter as the program drew them before (antialiased fill and 3-pixel
// stroke), QPainter with an aliased fill and the outline as one antialiased ring polygon, AGG
// (aliased fill, antialiased stroke) and, where it is installed, Cairo. Each prints how far its
// picture lies from QPainter's.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <benchmark/benchmark.h>

#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_bin.h>
#include <agg_scanline_u.h>
#ifdef TESSERON_BENCH_CAIRO
#include <cairo.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "animation/turn.h"
#include "app/startup.h"
#include "app/window_proc.h"
#include "base/platform.h"
#include "qt/qimage_canvas.h"
#include "render/canvas.h"
#include "render/projection.h"

namespace {

using namespace tesseron;

// Captures the polygons the program's painter emits for one frame, then draws that same list with
// each rasteriser, so painting and projection stay out of the timings. FramePolygons runs OnPaint
// against a Capture canvas. The drawing functions share one signature, so Compare and Run take
// them as pointers: main first prints each one's distance from DrawQtStroke, both starting on
// white, and then the benchmarks time them. DrawCanvas also depends on TheCanvas, which must point
// to a live canvas before it is called.
struct Poly {
    std::vector<ScreenPoint> Points;
    ColourRef Fill;
    ColourRef Outline;
    int Width;
};

// Keeps the painter's polygons, ignores the rest.
class Capture final : public Canvas {
  public:
    std::vector<Poly> Polys;
    PaintRegion Region;
    using Canvas::BeginFrame;
    bool HasFrame() const override { return false; }
    // Starts a new list, so Polys holds one frame. The region is copied into a member because the
    // returned reference must outlive this call.
    const PaintRegion& BeginFrame(int, int, const PaintRegion& region) override {
        Polys.clear();
        Region = region;
        return Region;
    }
    void EndFrame() override {}
    void ShowLastFrame() override {}
    void FillRect(const Rect&, const Brush&) override {}
    void Rectangle(const Rect&, const Pen&, const Brush&) override {}
    void Polygon(const ScreenPoint* p, int n, const Pen& pen, const Brush& brush) override {
        // The points are copied, as the pointer is the caller's. The Null flags of pen and brush
        // are not kept, so each captured polygon is later drawn with both a fill and an outline.
        Polys.push_back({{p, p + n}, brush.Colour, pen.Colour, pen.Width});
    }
    void Polyline(const ScreenPoint*, int, const Pen&) override {}
    void Line(ScreenPoint, ScreenPoint, const Pen&) override {}
    int BottomCentredText(const std::string&, int, int) override { return 0; }
};

// Sets up the program's global state without a window, paints once into a Capture and returns its
// polygons. The platform is installed before StartView, and the turn, if asked for, is started and
// given its angle before OnPaint reads the state.
std::vector<Poly> FramePolygons(Size size, bool midTurn) {
    HeadlessPlatform platform(size);
    ResetCoreState();
    SetPlatform(&platform);
    StartView();
    if (midTurn) {
        StartTurn(2);
        SetTurnAngle(40);
        RefreshView();
    }
    Capture capture;
    OnPaint(capture);
    DropTurn();
    // The platform is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    SetPlatform(nullptr);
    return capture.Polys;
}

// ColourRef keeps red in its lowest byte and QRgb keeps blue there, so the channels change places:
// 0x0000ff, pure red, becomes 0xffff0000. qRgb also sets the alpha byte to 255.
QRgb Rgb(ColourRef c) { return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// White start for each picture, so pixels no polygon touches compare equal. RGB32 has four bytes
// per pixel, which the AGG, span and Cairo code write in place.
QImage Blank(Size size) {
    QImage image(size.width, size.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// --- QPainter, as before ---
void DrawQtStroke(QImage& image, const std::vector<Poly>& polys) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Points name pixel cells, and the half pixel moves the path to their centres. A 3-pixel
    // stroke along y = 10 then spans 9 to 12 and fills rows 9, 10 and 11 exactly, without grey
    // borders.
    p.translate(0.5, 0.5);
    std::vector<QPoint> q;
    for (const Poly& poly : polys) {
        q.clear();
        for (const ScreenPoint& s : poly.Points) q.emplace_back(s.x, s.y);
        p.setPen(QPen(QColor(Rgb(poly.Outline)), poly.Width, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(QColor(Rgb(poly.Fill)));
        p.drawPolygon(q.data(), static_cast<int>(q.size()), Qt::OddEvenFill);
    }
}

// --- QPainter: aliased fill, the outline as a ring polygon ---
// The outline of a convex polygon with a round-joined pen of half-width h: outside, each edge
// moved out by h with arcs round the corners; inside, the polygon shrunk by h.
QPainterPath Ring(const std::vector<ScreenPoint>& pts, double h) {
    const int n = static_cast<int>(pts.size());
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const ScreenPoint &a = pts[i], &b = pts[(i + 1) % n];
        // Sums to twice the signed area. Its sign tells which way round the points run, so the
        // normals below point outward for either order.
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    const double sense = area > 0 ? 1 : -1;
    QPolygonF outer, inner;
    std::vector<QPointF> normals(n);
    for (int i = 0; i < n; ++i) {
        const ScreenPoint &a = pts[i], &b = pts[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // The edge's unit normal, turned outward by sense. For the square (0,0), (1,0), (1,1),
        // (0,1) the sum is 2 and sense is 1, so the top edge gets (0, -1), away from the square.
        // An edge of zero length gets a null normal instead of a division by zero.
        normals[i] = len > 0 ? QPointF(dy / len * sense, -dx / len * sense) : QPointF();
    }
    for (int i = 0; i < n; ++i) {
        const QPointF v(pts[i].x + 0.5, pts[i].y + 0.5);
        const QPointF n0 = normals[(i + n - 1) % n], n1 = normals[i];
        double a0 = std::atan2(n0.y(), n0.x()), a1 = std::atan2(n1.y(), n1.x());
        // The difference is brought into -pi..pi so the arc goes the short way round: from 170 to
        // -170 degrees it is first -340, then 20.
        double sweep = a1 - a0;
        while (sweep > M_PI) sweep -= 2 * M_PI;
        while (sweep < -M_PI) sweep += 2 * M_PI;
        // Steps of at most 0.35 radians. A right angle of 1.571 gives 4.49, rounded up to 5 steps
        // and so 6 points. At least one step is kept, so a corner without a bend still gets its
        // points.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 0.35)));
        for (int k = 0; k <= steps; ++k) {
            const double t = a0 + sweep * k / steps;
            outer << v + QPointF(std::cos(t), std::sin(t)) * h;
        }
        // Inner corner: the two shifted edges meet.
        const QPointF m = n0 + n1;
        // For unit normals, moving by m * (h / dot) shifts the corner by h along both of them.
        // With n0 = (0, -1), n1 = (1, 0) and h = 1.5, m is (1, -1) and dot is 1, so the corner
        // moves by (-1.5, 1.5), inward from both edges.
        const double dot = QPointF::dotProduct(m, n1);
        // When the normals cancel, dot is near zero and the shift would grow without bound, so the
        // corner itself is taken.
        inner << (dot > 1e-9 ? v - m * (h / dot) : v);
    }
    QPainterPath path;
    path.addPolygon(outer);
    path.closeSubpath();
    path.addPolygon(inner);
    path.closeSubpath();
    // A point within both loops is crossed twice and stays empty, which leaves only the band
    // between them.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

void DrawQtRing(QImage& image, const std::vector<Poly>& polys) {
    // The painter is not shifted by half a pixel here: Ring adds that to the corners itself, and a
    // shift would move the outline twice.
    QPainter p(&image);
    std::vector<QPoint> q;
    for (const Poly& poly : polys) {
        q.clear();
        for (const ScreenPoint& s : poly.Points) q.emplace_back(s.x, s.y);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Rgb(poly.Fill)));
        p.drawPolygon(q.data(), static_cast<int>(q.size()), Qt::OddEvenFill);
        // The hint is switched back and forth for each polygon: the fill is aliased, and the
        // smooth ring then goes over its stepped edge.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillPath(Ring(poly.Points, poly.Width / 2.0), QColor(Rgb(poly.Outline)));
    }
}

// --- AGG ---
void DrawAgg(QImage& image, const std::vector<Poly>& polys) {
    // AGG writes straight into the image's own memory. The stride is taken from the image, as its
    // rows may be padded.
    agg::rendering_buffer buffer(image.bits(), image.width(), image.height(),
                                 static_cast<int>(image.bytesPerLine()));
    agg::pixfmt_bgra32 pixels(buffer);
    agg::renderer_base<agg::pixfmt_bgra32> base(pixels);
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_u8 sl;
    agg::scanline_bin bin;
    agg::path_storage path;
    for (const Poly& poly : polys) {
        path.remove_all();
        for (size_t i = 0; i < poly.Points.size(); ++i) {
            const double x = poly.Points[i].x + 0.5, y = poly.Points[i].y + 0.5;
            if (i == 0)
                path.move_to(x, y);
            else
                path.line_to(x, y);
        }
        path.close_polygon();
        const ColourRef f = poly.Fill, o = poly.Outline;
        ras.reset();
        ras.filling_rule(agg::fill_even_odd);
        ras.add_path(path);
        // The binary scanline carries no coverage, so a pixel is either painted in full or left
        // alone. The stroke drawn next hides the rough edge.
        agg::render_scanlines_bin_solid(ras, bin, base,
                                        agg::rgba8(f & 0xff, (f >> 8) & 0xff, (f >> 16) & 0xff));
        agg::conv_stroke<agg::path_storage> stroke(path);
        stroke.width(poly.Width);
        stroke.line_join(agg::round_join);
        ras.reset();
        // The rule stays set across reset, so it is chosen anew for fill and stroke. A stroke's
        // outline can overlap itself at the joins, and even-odd would leave holes there.
        ras.filling_rule(agg::fill_non_zero);
        ras.add_path(stroke);
        agg::render_scanlines_aa_solid(ras, sl, base,
                                       agg::rgba8(o & 0xff, (o >> 8) & 0xff, (o >> 16) & 0xff));
    }
}

// Aliased even-odd fill by pixel centres, then AGG's stroke blended span by span.
void FillAliased(QImage& image, const std::vector<Poly>& polys, const Poly& poly) {
    (void)polys;
    const int n = static_cast<int>(poly.Points.size());
    double minY = 1e9, maxY = -1e9;
    for (const ScreenPoint& p : poly.Points) {
        minY = std::min(minY, p.y + 0.5);
        maxY = std::max(maxY, p.y + 0.5);
    }
    const quint32 pixel = Rgb(poly.Fill);
    // Visits the rows whose centre lies from minY up to, but without, maxY. Corners at y = 10 and
    // 20 give 10.5 and 20.5, hence rows 10 to 19.
    for (int y = static_cast<int>(std::ceil(minY - 0.5)); y + 0.5 < maxY; ++y) {
        const double yc = y + 0.5;
        double xs[16];
        int k = 0;
        for (int i = 0; i < n; ++i) {
            const double x0 = poly.Points[i].x + 0.5, y0 = poly.Points[i].y + 0.5;
            const double x1 = poly.Points[(i + 1) % n].x + 0.5,
                         y1 = poly.Points[(i + 1) % n].y + 0.5;
            // Each edge includes its upper end and leaves out its lower one. Corners lie exactly
            // on row centres here, so without this a corner could be counted twice and upset the
            // pairing. A horizontal edge never passes the test, so the division below is never by
            // zero.
            if ((y0 <= yc && yc < y1) || (y1 <= yc && yc < y0))
                xs[k++] = x0 + (yc - y0) * (x1 - x0) / (y1 - y0);
        }
        std::sort(xs, xs + k);
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        // Sorted crossings pair up as entry and exit. A pixel is filled if its centre lies from
        // the entry up to the exit: crossings at 3.5 and 7.5 fill pixels 3 to 6.
        for (int j = 0; j + 1 < k; j += 2) {
            const int from = std::max(0, static_cast<int>(std::ceil(xs[j] - 0.5)));
            const int to = std::min(image.width(), static_cast<int>(std::ceil(xs[j + 1] - 0.5)));
            for (int x = from; x < to; ++x) row[x] = pixel;
        }
    }
}

// Uses AGG only to work out the stroke's coverage and blends it into the rows by hand, in place of
// AGG's pixel format and renderer.
void DrawAggSpans(QImage& image, const std::vector<Poly>& polys) {
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_u8 sl;
    agg::path_storage path;
    for (const Poly& poly : polys) {
        FillAliased(image, polys, poly);
        path.remove_all();
        for (size_t i = 0; i < poly.Points.size(); ++i) {
            const double x = poly.Points[i].x + 0.5, y = poly.Points[i].y + 0.5;
            if (i == 0)
                path.move_to(x, y);
            else
                path.line_to(x, y);
        }
        path.close_polygon();
        agg::conv_stroke<agg::path_storage> stroke(path);
        stroke.width(poly.Width);
        stroke.line_join(agg::round_join);
        ras.reset();
        ras.add_path(stroke);
        // False means the stroke produced no cells, so there is nothing to sweep and the fill
        // stands alone.
        if (!ras.rewind_scanlines()) continue;
        sl.reset(ras.min_x(), ras.max_x());
        const quint32 c = Rgb(poly.Outline);
        while (ras.sweep_scanline(sl)) {
            const int y = sl.y();
            // The rasteriser is given no clip box, so rows and, further down, columns outside the
            // image are skipped here.
            if (y < 0 || y >= image.height()) continue;
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            auto span = sl.begin();
            for (unsigned n = sl.num_spans(); n > 0; --n, ++span) {
                for (int i = 0; i < span->len; ++i) {
                    const int x = span->x + i;
                    if (x < 0 || x >= image.width()) continue;
                    const quint32 a = span->covers[i];
                    // Full coverage would blend to exactly the outline's colour, so it is stored
                    // without reading the old pixel.
                    if (a == 255) {
                        row[x] = c;
                        continue;
                    }
                    const quint32 d = row[x], na = 255 - a;
                    auto mix = [&](int sh) {
                        // Divides by 255 with rounding, using shifts only. Outline 0 over 200 at
                        // coverage 128 gives v = 200 * 127 + 128 = 25528; adding v >> 8 = 99 and
                        // shifting gives 100, the rounded value of 99.6.
                        const quint32 v = ((c >> sh) & 0xff) * a + ((d >> sh) & 0xff) * na + 0x80;
                        return ((v + (v >> 8)) >> 8) << sh;
                    };
                    row[x] = 0xff000000u | mix(16) | mix(8) | mix(0);
                }
            }
        }
    }
}

// The program's canvas: aliased fill, the outline from each pixel's distance to the edges.
// The canvas draws into its own buffer; the image gets a copy only for the comparison.
QImageCanvas* TheCanvas = nullptr;

// Takes only the size from the image and leaves its pixels alone; the result stays in the canvas's
// back buffer.
void DrawCanvas(QImage& image, const std::vector<Poly>& polys) {
    QImageCanvas& canvas = *TheCanvas;
    const Size size{image.width(), image.height()};
    // The other rasterisers draw over what the image holds; so does this, from the same start.
    canvas.BeginFrame(size.width, size.height);
    for (const Poly& poly : polys)
        canvas.Polygon(poly.Points.data(), static_cast<int>(poly.Points.size()),
                       {poly.Outline, poly.Width, false}, {poly.Fill, false});
    canvas.EndFrame();
}

void DrawCanvasForComparison(QImage& image, const std::vector<Poly>& polys) {
    QImageCanvas canvas;
    TheCanvas = &canvas;
    canvas.BeginFrame(image.width(), image.height());
    // Lays down the white that Blank gives the others, in a frame of its own, because DrawCanvas
    // opens a second frame over the same buffer.
    canvas.FillRect({0, 0, image.width(), image.height()}, {0xffffff, false});
    canvas.EndFrame();
    DrawCanvas(image, polys);
    // A deep copy, since the canvas and its buffer end with this function.
    image = canvas.BackBuffer().copy();
}

#ifdef TESSERON_BENCH_CAIRO
void DrawCairo(QImage& image, const std::vector<Poly>& polys) {
    // Cairo draws into the image's memory too. Its RGB24 also takes 32 bits per pixel, with the
    // top byte unused.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_RGB24, image.width(),
                                            image.height(), static_cast<int>(image.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Poly& poly : polys) {
        cairo_new_path(cr);
        for (size_t i = 0; i < poly.Points.size(); ++i) {
            const double x = poly.Points[i].x + 0.5, y = poly.Points[i].y + 0.5;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        const ColourRef f = poly.Fill, o = poly.Outline;
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, (f & 0xff) / 255.0, ((f >> 8) & 0xff) / 255.0,
                             ((f >> 16) & 0xff) / 255.0);
        // Keeps the path for the stroke below; a plain fill would clear it and leave nothing to
        // outline.
        cairo_fill_preserve(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_source_rgb(cr, (o & 0xff) / 255.0, ((o >> 8) & 0xff) / 255.0,
                             ((o >> 16) & 0xff) / 255.0);
        cairo_set_line_width(cr, poly.Width);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
#endif

using DrawFunction = void (*)(QImage&, const std::vector<Poly>&);

// Largest difference of one channel, and how many pixels differ at all.
void Compare(const char* name, DrawFunction draw, Size size, bool midTurn) {
    const std::vector<Poly> polys = FramePolygons(size, midTurn);
    QImage reference = Blank(size), mine = Blank(size);
    DrawQtStroke(reference, polys);
    draw(mine, polys);
    int worst = 0, differing = 0;
    for (int y = 0; y < size.height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(mine.constScanLine(y));
        for (int x = 0; x < size.width; ++x) {
            // The largest of the three channel differences, so a pixel counts once however many
            // channels differ: 3, 0 and 7 give 7 and add one to the count.
            const int d =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x]))});
            worst = std::max(worst, d);
            differing += d != 0;
        }
    }
    std::printf("%-10s %4dx%-4d %s: %6d pixels differ from QPainter's, by at most %3d levels\n",
                name, size.width, size.height, midTurn ? "mid-turn" : "at rest ", differing, worst);
}

// The arguments are width, height and whether a turn is under way. Polygons and image are made
// before the timed loop, and the image is not wiped between iterations, so each one draws over the
// last.
void Run(benchmark::State& state, DrawFunction draw) {
    const Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const std::vector<Poly> polys = FramePolygons(size, state.range(2) != 0);
    QImage image = Blank(size);
    for (auto _ : state) {
        draw(image, polys);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_QtStroke(benchmark::State& state) { Run(state, DrawQtStroke); }
void BM_QtRing(benchmark::State& state) { Run(state, DrawQtRing); }
void BM_Agg(benchmark::State& state) { Run(state, DrawAgg); }
void BM_AggSpans(benchmark::State& state) { Run(state, DrawAggSpans); }
void BM_Canvas(benchmark::State& state) {
    // Made outside the loop, so the iterations share one canvas and its buffer. TheCanvas must be
    // set before Run calls DrawCanvas.
    QImageCanvas canvas;
    TheCanvas = &canvas;
    Run(state, DrawCanvas);
}
#ifdef TESSERON_BENCH_CAIRO
void BM_Cairo(benchmark::State& state) { Run(state, DrawCairo); }
#endif

#define SIZES                                                                                      \
    ->Args({480, 536, 0})                                                                          \
        ->Args({480, 536, 1})                                                                      \
        ->Args({1920, 1080, 0})                                                                    \
        ->Args({1920, 1080, 1})                                                                    \
        ->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_QtStroke) SIZES;
BENCHMARK(BM_QtRing) SIZES;
BENCHMARK(BM_Agg) SIZES;
BENCHMARK(BM_AggSpans) SIZES;
BENCHMARK(BM_Canvas) SIZES;
#ifdef TESSERON_BENCH_CAIRO
BENCHMARK(BM_Cairo) SIZES;
#endif

} // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The comparisons run before the benchmark library reads its arguments, so they are printed
    // whatever filter is given.
    for (Size size : {Size{480, 536}, Size{1920, 1080}}) {
        for (bool midTurn : {false, true}) {
            Compare("QtRing", DrawQtRing, size, midTurn);
            Compare("Agg", DrawAgg, size, midTurn);
            Compare("AggSpans", DrawAggSpans, size, midTurn);
            Compare("Canvas", DrawCanvasForComparison, size, midTurn);
#ifdef TESSERON_BENCH_CAIRO
            Compare("Cairo", DrawCairo, size, midTurn);
#endif
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
