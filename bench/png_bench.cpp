// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding one rendered frame as PNG: Qt's writer at its default compression (what
// tesseron-cli render did before) and at lower levels, against the project's writer straight from
// the back buffer's rows (libpng's bytes at zlib level 1 without filters). Prints each file's
// size once.
// Arguments: frame side in logical pixels; the writer.

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "app/input_router.h"
#include "app/startup.h"
#include "base/platform.h"
#include "qt/png_writer.h"
#include "qt/qimage_canvas.h"

namespace {

using namespace tesseron;

QImage RenderedFrame(int side) {
    HeadlessPlatform platform({side, side});
    ResetCoreState();
    SetPlatform(&platform);
    StartView();
    QImageCanvas canvas;
    OnPaint(canvas);
    SetPlatform(nullptr);
    return canvas.Frame().copy();
}

enum Writer { QtDefault, QtQuality50, QtQuality90, PngFast };
constexpr const char* WriterNames[] = {"Qt default", "Qt quality 50", "Qt quality 90",
                                       "own writer, level 1"};

size_t Encode(const QImage& image, Writer writer) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (writer) {
    case QtDefault: image.save(&buffer, "PNG"); break;
    case QtQuality50: image.save(&buffer, "PNG", 50); break;
    case QtQuality90: image.save(&buffer, "PNG", 90); break;
    case PngFast: {
        std::string reason;
        WritePngRows(
            image, image.size(),
            [&](const void* data, size_t size) {
                return buffer.write(static_cast<const char*>(data), static_cast<qint64>(size)) ==
                       static_cast<qint64>(size);
            },
            reason);
        break;
    }
    }
    return static_cast<size_t>(bytes.size());
}

void BM_EncodePng(benchmark::State& state) {
    const QImage image = RenderedFrame(static_cast<int>(state.range(0)));
    const auto writer = static_cast<Writer>(state.range(1));
    size_t size = 0;
    for (auto _ : state) size = Encode(image, writer);
    state.SetLabel(std::string(WriterNames[writer]) + ", " + std::to_string(size) + " bytes");
}
BENCHMARK(BM_EncodePng)
    ->ArgsProduct({{240, 1000}, {QtDefault, QtQuality50, QtQuality90, PngFast}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
