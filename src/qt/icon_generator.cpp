// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-icons: writes the program icon for the desktop's icon theme, in the theme's folder
// layout: OUTPUT/SIZExSIZE/apps/NAME.png for each size given and OUTPUT/scalable/apps/NAME.svg,
// all drawn by DrawProgramIcon. Used by the build only.
//
// Usage: tesseron-icons OUTPUT NAME SIZE...

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>

#include "qt/icons.h"

namespace {

bool WritePng(const QString& folder, const QString& name, int size) {
    const QString dir = QString("%1/%2x%2/apps").arg(folder).arg(size);
    if (!QDir().mkpath(dir)) return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        tesseron::DrawProgramIcon(painter, size);
    }
    return image.save(dir + "/" + name + ".png", "PNG");
}

bool WriteSvg(const QString& folder, const QString& name) {
    const QString dir = folder + "/scalable/apps";
    if (!QDir().mkpath(dir)) return false;
    // Drawn in the 256-pixel grid, as the largest PNG.
    constexpr int Size = 256;
    QSvgGenerator svg;
    svg.setFileName(dir + "/" + name + ".svg");
    svg.setSize(QSize(Size, Size));
    svg.setViewBox(QRect(0, 0, Size, Size));
    svg.setTitle("Tesseron");
    svg.setDescription("The Tesseron program icon");
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    // The picture has no text, yet the generator writes the font of every group: one that a
    // reader accepts, whatever the build machine's default.
    QFont font("sans-serif");
    font.setPixelSize(16);
    painter.setFont(font);
    tesseron::DrawProgramIcon(painter, Size);
    return painter.end();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: tesseron-icons OUTPUT NAME SIZE...\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || !WritePng(folder, name, size)) {
            std::fprintf(stderr, "tesseron-icons: cannot write the %s-pixel icon\n", argv[i]);
            return 1;
        }
    }
    if (!WriteSvg(folder, name)) {
        std::fputs("tesseron-icons: cannot write the SVG icon\n", stderr);
        return 1;
    }
    return 0;
}
