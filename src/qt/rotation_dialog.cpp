// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/rotation_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "ui/option_dialogs.h"

namespace tesseron {

// Builds the modal rotation options from the given choices and reads them back. The constructor
// sets each control from the values shown, and Choices collects the current state on request.
// Nothing is written back to the caller's values, so a cancelled dialog changes nothing unless the
// caller reads Choices anyway.
RotationDialog::RotationDialog(QWidget* parent, const RotationChoices& shown) : QDialog(parent) {
    setWindowTitle("Option:rotate");
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Amination speed", this);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);

    // "slow" at the slider's left end, "fast" in the middle, "off" at its right end: three equal
    // columns, so the middle one is centred whatever the other two texts' widths.
    auto* ends = new QGridLayout;
    const struct {
        const char* Text;
        Qt::Alignment Alignment;
    } endLabels[] = {{"slow", Qt::AlignLeft}, {"fast", Qt::AlignHCenter}, {"off", Qt::AlignRight}};
    for (int column = 0; column < 3; ++column) {
        ends->addWidget(new QLabel(endLabels[column].Text, this), 0, column,
                        endLabels[column].Alignment);
        ends->setColumnStretch(column, 1);
    }
    layout->addLayout(ends);

    speed_ = new QSlider(Qt::Horizontal, this);
    // Positions run from 0 to the table's last index, so a table of 5 speeds gives 0..4.
    speed_->setRange(0, static_cast<int>(SpeedTable.size()) - 1);
    speed_->setTickPosition(QSlider::TicksBelow);
    speed_->setTickInterval(1);
    speed_->setPageStep(1);
    speed_->setAccessibleName("Amination speed");
    // Set after the range, since QSlider clamps a value to the range it has at that moment.
    speed_->setValue(shown.SpeedPosition);
    layout->addWidget(speed_);

    rotation_ = new QGroupBox("Rotation", this);
    rotation_->setAlignment(Qt::AlignHCenter);
    auto* modes = new QVBoxLayout(rotation_);
    // Both radio buttons share the group box as parent, which makes them exclusive: checking one
    // clears the other, so Choices needs to read just one of them.
    aroundFaces_ = new QRadioButton("around the faces", rotation_);
    aroundAxes_ = new QRadioButton("around axes XYZ", rotation_);
    modes->addWidget(aroundFaces_);
    modes->addWidget(aroundAxes_);
    (shown.AroundFaces ? aroundFaces_ : aroundAxes_)->setChecked(true);
    layout->addWidget(rotation_);

    hideTrackbars_ = new QCheckBox("hide trackbars", this);
    hideTrackbars_->setChecked(shown.HideTrackbars);
    layout->addWidget(hideTrackbars_);

    // The buttons centred on the two halves, in the middle of the room left below.
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    cancel_ = new QPushButton("Cancel", this);
    auto* buttons = new QGridLayout;
    buttons->addWidget(ok_, 0, 0, Qt::AlignHCenter);
    buttons->addWidget(cancel_, 0, 1, Qt::AlignHCenter);
    buttons->setColumnStretch(0, 1);
    buttons->setColumnStretch(1, 1);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // Accept and reject hide the dialog and set its result; the controls keep their state, so
    // Choices still works after it closes.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumWidth(300);
}

RotationChoices RotationDialog::Choices() const {
    return {speed_->value(), aroundFaces_->isChecked(), hideTrackbars_->isChecked()};
}

} // namespace tesseron
