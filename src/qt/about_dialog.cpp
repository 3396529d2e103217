// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/about_dialog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tesseron {

AboutDialog::AboutDialog(QWidget* parent, const QString& text) : QDialog(parent) {
    setWindowTitle("About Tesseron");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    const qsizetype lineEnd = text.indexOf(u'\n');
    // Without a newline lineEnd is -1, for which left() returns the whole string: all of the text
    // becomes the title and the label below stays empty.
    title_ = new QLabel(text.left(lineEnd), this);
    QFont large = title_->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.5);
    title_->setFont(large);
    title_->setAlignment(Qt::AlignCenter);
    layout->addWidget(title_);
    text_ = new QLabel(lineEnd < 0 ? QString() : text.mid(lineEnd + 1), this);
    // Plain text keeps characters such as "<" from being taken for markup, and the line breaks
    // stay.
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    layout->addWidget(text_);

    // OK centred in the room between the text and the bottom.
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    // The row is made without a parent; addLayout below hands it to the dialog's layout, which
    // then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok_);
    row->addStretch(1);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(280);
}

} // namespace tesseron
