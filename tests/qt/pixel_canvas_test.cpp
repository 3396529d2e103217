// SPDX-License-Identifier: GPL-3.0-or-later
// The pixel canvas with Qt's font as its face paints, pixel for pixel, the frames of the QImage
// canvas: the real painter's frame mid-turn with its status line, at ratios 1, 1.25 and 2, whole,
// in parts of the view, redrawn in a region, and drawn into a window's backing store. The QImage
// canvas's buffer is the pixel canvas's memory, drawn in place unless a frame taken holds it.

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "animation/turn.h"
#include "app/startup.h"
#include "base/platform.h"
#include "model/cube.h"
#include "qt/qimage_canvas.h"
#include "qt/qt_text_face.h"
#include "raster/pixel_canvas.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"

namespace tesseron {
namespace {

// The device pixels of `rows` that differ from the image's, over the rows' width and height.
int Differing(const PixelRows& rows, const QImage& image) {
    if (!rows.Bits || rows.Width > image.width() || rows.Height > image.height()) return -1;
    int wrong = 0;
    for (int y = 0; y < rows.Height; ++y) {
        const auto* theirs = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < rows.Width; ++x) {
            std::uint32_t ours;
            std::memcpy(&ours, rows.Bits + y * rows.Stride + x * 4, sizeof ours);
            wrong += (ours | 0xff000000u) != (theirs[x] | 0xff000000u);
        }
    }
    return wrong;
}

int DeviceLength(int logical, double ratio) {
    return static_cast<int>(std::ceil(logical * ratio - 1e-9));
}

class PixelCanvasWithQt : public testing::Test {
  protected:
    void SetUp() override {
        installed_.emplace(platform_);
        ResetCoreState();
        for (int code : {3, 16, 9, 0, 13}) ApplyMove(code);
        StartView();
        RotateViewY(25);
        RotateViewX(-15);
        StartTurn(4);
        SetTurnAngle(33);
        RefreshView();
    }
    void TearDown() override {
        DropTurn();
        ResetCoreState();
    }
    static void Paint(Canvas& c, const PaintRegion& region, const std::string& text) {
        PaintMainWindow(c, Client, {text, 1, false}, region);
    }

    static constexpr Size Client{240, 268}; // the parts' edges below: whole device pixels
    HeadlessPlatform platform_{Client};
    std::optional<ScopedPlatform> installed_;
};

TEST_F(PixelCanvasWithQt, PaintsTheFramesOfTheQImageCanvasPixelForPixel) {
    const PaintRegion whole = PaintRegion::Whole(Client);
    PaintRegion region;
    region.Add({40, 60, 200, 140});
    region.Add({0, 240, 240, 268}); // the status line
    const Rect parts[] = {
        {0, 0, 120, 136}, {120, 0, 240, 136}, {0, 136, 240, 268}, {60, 200, 180, 268}};
    for (const double ratio : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        QtTextFace face;

        // Whole, then the region redrawn with another status line.
        QImageCanvas theirs(ratio);
        PixelCanvas ours(ratio, &face);
        for (const std::string text : {"Turns=12/40", "Turns=13/40"}) {
            const PaintRegion& asked = text == "Turns=12/40" ? whole : region;
            Paint(theirs, asked, text);
            Paint(ours, asked, text);
            EXPECT_FALSE(ours.TextRefused());
            const PixelRows frame = ours.FrameRows();
            EXPECT_EQ(frame.Width, theirs.Frame().width());
            EXPECT_EQ(frame.Height, theirs.Frame().height());
            EXPECT_EQ(Differing(frame, theirs.Frame()), 0) << text;
        }

        // Parts of the view, each at the buffer's first pixel.
        for (const Rect& part : parts) {
            SCOPED_TRACE(testing::Message() << "part " << part.left << "," << part.top);
            QImageCanvas theirPart(ratio);
            PixelCanvas ourPart(ratio, &face);
            theirPart.SetViewport(part);
            ourPart.SetViewport(part);
            Paint(theirPart, whole, "Turns=12/40");
            Paint(ourPart, whole, "Turns=12/40");
            PixelRows held = ourPart.BackBuffer();
            held.Width = DeviceLength(part.right - part.left, ratio);
            held.Height = DeviceLength(part.bottom - part.top, ratio);
            EXPECT_EQ(Differing(held, theirPart.BackBuffer()), 0);
        }

        // Into a backing store, the client at an offset: whole, then the region.
        const QPoint origin(5, 3);
        QImage theirStore(DeviceLength(Client.width, ratio) + 9,
                          DeviceLength(Client.height, ratio) + 7, QImage::Format_RGB32);
        theirStore.fill(0xff123456u);
        QImage ourStore = theirStore.copy();
        QImageCanvas theirTarget(ratio);
        PixelCanvas ourTarget(ratio, &face);
        theirTarget.DrawInto(&theirStore, origin);
        const PixelRows rows{
            ourStore.bits() + origin.y() * ourStore.bytesPerLine() + origin.x() * 4,
            ourStore.bytesPerLine(), ourStore.width() - origin.x(), ourStore.height() - origin.y()};
        ourTarget.DrawInto(&rows);
        Paint(theirTarget, whole, "Turns=12/40");
        Paint(ourTarget, whole, "Turns=12/40");
        Paint(theirTarget, region, "Turns=13/40");
        Paint(ourTarget, region, "Turns=13/40");
        EXPECT_TRUE(ourTarget.HasFrame());
        EXPECT_EQ(ourStore, theirStore);
    }
}

TEST(QImageCanvasBuffer, FramesDrawInPlaceUnlessAFrameTakenHoldsTheBuffer) {
    constexpr QRgb BackgroundRgb = 0xff336699, WhiteRgb = 0xffffffff, BlackRgb = 0xff000000;
    QImageCanvas c;
    c.BeginFrame(30, 20);
    c.FillRect({0, 0, 30, 20}, {0x996633, false});
    c.EndFrame();
    const uchar* const first = c.BackBuffer().constBits();
    PaintRegion corner;
    corner.Add({0, 0, 5, 5});
    c.BeginFrame(30, 20, corner);
    c.FillRect({0, 0, 30, 20}, {0xffffff, false});
    c.EndFrame();
    EXPECT_EQ(c.BackBuffer().constBits(), first) << "nobody else holds it";
    {
        const QImage taken = c.Frame();
        EXPECT_EQ(taken.constBits(), first) << "the frame shares the buffer";
        c.BeginFrame(30, 20, corner);
        c.FillRect({0, 0, 30, 20}, {0x000000, false});
        c.EndFrame();
        EXPECT_NE(c.BackBuffer().constBits(), first);
        EXPECT_EQ(taken.pixel(0, 0), WhiteRgb);
        EXPECT_EQ(c.BackBuffer().pixel(0, 0), BlackRgb);
        EXPECT_EQ(c.BackBuffer().pixel(29, 19), BackgroundRgb);
        EXPECT_EQ(c.BackBuffer().constBits(), c.Pixels().BackBuffer().Bits);
    }
    const uchar* const second = c.BackBuffer().constBits();
    c.BeginFrame(30, 20, corner);
    c.EndFrame();
    EXPECT_EQ(c.BackBuffer().constBits(), second) << "the frame taken is gone";
}

} // namespace
} // namespace tesseron
