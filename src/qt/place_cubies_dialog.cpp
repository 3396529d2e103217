// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/place_cubies_dialog.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "model/facelet.h"
#include "qt/qimage_canvas.h"
#include "ui/construct.h"

namespace tesseron {

PlaceCubiesDialog::PlaceCubiesDialog(QWidget* parent, const std::vector<int>& cubies,
                                     const std::vector<QPixmap>& pictures)
    : QDialog(parent) {
    setWindowTitle("Place cubies");
    setModal(true);
    list_ = new QListWidget(this);
    list_->setViewMode(QListView::IconMode);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    list_->setIconSize(QSize(CubieImageWidth, CubieImageHeight));
    list_->setSpacing(2);
    for (int cubie : cubies) {
        if (cubie < 0 || cubie >= static_cast<int>(pictures.size())) continue;
        // A picture without text: no empty caption line below it.
        auto* item = new QListWidgetItem;
        item->setIcon(QIcon(pictures[static_cast<std::size_t>(cubie)]));
        item->setData(Qt::UserRole, cubie);
        list_->addItem(item);
    }
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    cancel_ = new QPushButton("Cancel", this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // A desktop habit: a double click is a choice and OK.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    // 120 by 98 dialog units: a quarter of the font's average width by an eighth of its height.
    const QFontMetrics metrics(font());
    resize(120 * metrics.averageCharWidth() / 4, 98 * metrics.height() / 8);
}

int PlaceCubiesDialog::ChosenCubie() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(Qt::UserRole).toInt();
}

void PlaceCubiesDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The list over the whole client but a row for the buttons, which sit centred on a quarter
    // and three quarters of the width.
    const QSize button = ok_->sizeHint().expandedTo(cancel_->sizeHint());
    const int w = width(), h = height();
    list_->setGeometry(2, 2, w - 4, h - button.height() - 6);
    const int top = h - button.height() - 2;
    ok_->setGeometry(w / 4 - button.width() / 2, top, button.width(), button.height());
    cancel_->setGeometry(3 * w / 4 - button.width() / 2, top, button.width(), button.height());
}

std::vector<QPixmap> CubiePictures(double devicePixelRatio) {
    QImageCanvas canvas(devicePixelRatio);
    BuildCubieImages(canvas);
    const QImage strip = canvas.Frame().convertToFormat(QImage::Format_ARGB32);
    const double r = canvas.DevicePixelRatio();
    const auto device = [r](int logical) { return static_cast<int>(std::lround(logical * r)); };
    std::vector<QPixmap> pictures;
    for (int c = 0; c < CubieCount; ++c) {
        const int left = device(c * CubieImageWidth);
        QImage cell =
            strip.copy(left, 0, device((c + 1) * CubieImageWidth) - left, device(CubieImageHeight));
        // White is the mask colour: the cell's background and an edge's empty right face.
        for (int y = 0; y < cell.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int x = 0; x < cell.width(); ++x)
                if ((line[x] & 0xffffff) == 0xffffff) line[x] = 0;
        }
        cell.setDevicePixelRatio(r);
        pictures.push_back(QPixmap::fromImage(cell));
    }
    return pictures;
}

} // namespace tesseron
