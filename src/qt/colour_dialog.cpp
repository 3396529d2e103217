// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the entries' pictures; the swatch; the dialog.

#include "qt/colour_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "qt/qimage_canvas.h"
#include "ui/colour_images.h"
#include "ui/option_dialogs.h"

namespace tesseron {

namespace {

// --- The entries' pictures ---

// Drawn by the core at one and two device pixels per logical pixel, so the picture stays sharp
// on a high-density screen.
QIcon EntryIcon(int entry) {
    QIcon icon;
    for (double ratio : {1.0, 2.0}) {
        QImageCanvas canvas(ratio);
        DrawColourImage(canvas, entry);
        QImage image = canvas.Frame();
        image.setDevicePixelRatio(ratio);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

// --- The swatch ---

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ColourSwatch::Show(ColourRef colour) {
    colour_ = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    if (!colour_) return;
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(*colour_));
    // A white or background-grey colour still shows where the swatch ends.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- The dialog ---

ColourDialog::ColourDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Option:color");
    setModal(true);

    list_ = new QListWidget(this);
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(ColourImageWidth, ColourImageHeight));
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    list_->setWrapping(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Room for all nine entries, three by three, without scrolling, and for their whole names.
    int cellWidth = ColourImageWidth;
    for (const char* name : ColourEntryNames)
        cellWidth = std::max(cellWidth, list_->fontMetrics().horizontalAdvance(name));
    const QSize cell(cellWidth + 16, ColourImageHeight + list_->fontMetrics().height() + 12);
    list_->setGridSize(cell);
    for (int i = 0; i < ColourCount; ++i)
        list_->addItem(new QListWidgetItem(EntryIcon(i), ColourEntryNames[i]));
    // The vertical scroll bar's room is kept: while the items are being laid out it may show,
    // and the items would then wrap into two columns.
    const int frame = 2 * list_->frameWidth() + 4;
    const int scrollBar = list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    list_->setMinimumSize(3 * cell.width() + frame + scrollBar, 3 * cell.height() + frame);
    connect(list_, &QListWidget::currentRowChanged, this, [](int row) { SelectColourEntry(row); });
    // The selected entry stays marked: a click beside the items leaves it selected.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        if (list_->selectedItems().isEmpty() && list_->currentItem())
            list_->currentItem()->setSelected(true);
    });

    // The right half, as wide as the list: each slider under its centred name, then the swatch.
    auto* rightHalf = new QWidget(this);
    rightHalf->setMinimumWidth(list_->minimumWidth());
    auto* right = new QVBoxLayout(rightHalf);
    right->setContentsMargins(0, 0, 0, 0);
    const char* names[3] = {"Red", "Green", "Blue"};
    for (int part = 0; part < 3; ++part) {
        labels_[part] = new QLabel(names[part], rightHalf);
        labels_[part]->setAlignment(Qt::AlignHCenter);
        sliders_[part] = new QSlider(Qt::Horizontal, rightHalf);
        sliders_[part]->setRange(0, 255);
        sliders_[part]->setPageStep(16);
        sliders_[part]->setAccessibleName(names[part]);
        right->addWidget(labels_[part]);
        right->addWidget(sliders_[part]);
        connect(sliders_[part], &QSlider::valueChanged, this, &ColourDialog::SlidersMoved);
    }
    swatch_ = new ColourSwatch(rightHalf);
    right->addWidget(swatch_, 1);

    auto* halves = new QHBoxLayout;
    halves->addWidget(list_, 1);
    halves->addWidget(rightHalf, 1);

    // A centred row of three buttons of one size, 2 pixels apart.
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    default_ = new QPushButton("Default", this);
    cancel_ = new QPushButton("CANCEL", this);
    int width = 0;
    for (QPushButton* b : {ok_, default_, cancel_}) width = std::max(width, b->sizeHint().width());
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addStretch(1);
    for (QPushButton* b : {ok_, default_, cancel_}) {
        b->setMinimumWidth(width);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(default_, &QPushButton::clicked, this, [] { ResetWorkingColours(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(halves, 1);
    layout->addLayout(buttons);
}

void ColourDialog::SelectEntry(int entry) { list_->setCurrentRow(entry); }

void ColourDialog::SlidersMoved() {
    ColourSlidersMoved(sliders_[0]->value(), sliders_[1]->value(), sliders_[2]->value());
}

void ColourDialog::ShowSliders(int red, int green, int blue) {
    sliders_[0]->setValue(red);
    sliders_[1]->setValue(green);
    sliders_[2]->setValue(blue);
}

void ColourDialog::ShowSwatch(ColourRef colour) { swatch_->Show(colour); }

} // namespace tesseron
