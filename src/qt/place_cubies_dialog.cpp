// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/place_cubies_dialog.h"

#include <QFont>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "model/facelet.h"
#include "qt/qimage_canvas.h"
#include "ui/construct.h"

namespace tesseron {

namespace {
// Room around a picture in its cell of the list, for the frame of the selection.
constexpr int GridPadding = 8;
} // namespace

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
    list_->setIconSize(CubiePictureSize());
    // Cells of a fixed size, so that the dialog can be sized to hold them all.
    list_->setGridSize(CubiePictureSize() + QSize(GridPadding, GridPadding));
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

    resize(sizeHint());
}

QSize PlaceCubiesDialog::sizeHint() const {
    // Up to four pictures a row: the eight corners in two rows, the twelve edges in three.
    const int count = std::max(1, list_->count());
    const int columns = std::min(count, 4), rows = (count + columns - 1) / columns;
    const QSize grid = list_->gridSize();
    const int frame = 2 * list_->frameWidth();
    // Room for a scroll bar too, and a few pixels: the list lays its pictures out before it
    // knows that it needs none, and wraps a row that fills its width to the last pixel.
    const int scrollBar = list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    const QSize listSize(columns * grid.width() + frame + scrollBar + 4,
                         rows * grid.height() + frame + 4);
    const QSize button = ok_->sizeHint().expandedTo(cancel_->sizeHint());
    // Window managers draw the caption in a bold font, beside the window's icon and buttons
    // (some put five of them there), and elide what does not fit.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics caption(bold);
    const int captionWidth = caption.horizontalAdvance(windowTitle()) + 10 * caption.height();
    const int width = std::max({listSize.width() + 4, 2 * button.width() + 8, captionWidth});
    return {width, listSize.height() + button.height() + 6};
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

QSize CubiePictureSize() {
    return {CubieImageWidth * CubiePictureZoom, CubieImageHeight * CubiePictureZoom};
}

std::vector<QPixmap> CubiePictures(double devicePixelRatio) {
    QImageCanvas canvas(devicePixelRatio * CubiePictureZoom);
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
        cell.setDevicePixelRatio(r / CubiePictureZoom);
        pictures.push_back(QPixmap::fromImage(cell));
    }
    return pictures;
}

const std::vector<QPixmap>& CubiePictureSet::For(double devicePixelRatio) {
    if (pictures_.empty() || colours_ != ColourTable || ratio_ != devicePixelRatio) {
        pictures_ = CubiePictures(devicePixelRatio);
        colours_ = ColourTable;
        ratio_ = devicePixelRatio;
    }
    return pictures_;
}

} // namespace tesseron
