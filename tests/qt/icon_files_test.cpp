// SPDX-License-Identifier: GPL-3.0-or-later
// The icon files the build makes for the desktop's icon theme: every size drawn at its own
// size, and the SVG the same drawing as the PNG files.

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <cstdlib>

namespace tesseron {
namespace {

const QString Icons = TESSERON_ICON_DIR;
const QString Name = TESSERON_APP_ID;

QImage Png(int size) {
    return QImage(QString("%1/%2x%2/apps/%3.png").arg(Icons).arg(size).arg(Name))
        .convertToFormat(QImage::Format_ARGB32);
}

// The mean difference of two images of one size, over the four channels, 0..255.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * a.width() * a.height());
}

TEST(IconFiles, EachPngHasItsSizeAndTheCubeWithTransparentCorners) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage image = Png(size);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0);
        // The top face's green at the centre of the upper half.
        EXPECT_EQ(image.pixel(size / 2, size / 4), qRgb(0x00, 0xff, 0x00));
    }
}

TEST(IconFiles, TheSvgDrawsWhatThe256PixelPngShows) {
    QSvgRenderer svg(QString("%1/scalable/apps/%2.svg").arg(Icons, Name));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 256, 256));
    QImage drawn(256, 256, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        svg.render(&painter);
    }
    const QImage png = Png(256);
    // Antialiased edges may differ a little; another picture differs a lot.
    EXPECT_LT(MeanDifference(drawn, png), 2.0);
    EXPECT_GT(MeanDifference(drawn.mirrored(true, false), png), 20.0);
}

} // namespace
} // namespace tesseron
