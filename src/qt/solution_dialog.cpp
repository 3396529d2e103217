// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/solution_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "ui/solution.h"

namespace tesseron {

// Shows the search's progress as a bar and a line of text, both driven from outside through the
// Show methods; closing is passed on as a cancel request.
SolutionDialog::SolutionDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Finding solution");
    setModal(true);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 17);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    status_ = new QLabel("1", this);
    status_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(status_);
    setMinimumWidth(240);
}

void SolutionDialog::ShowStatus(const QString& status) { status_->setText(status); }

void SolutionDialog::ShowPosition(int position) { bar_->setValue(position); }

void SolutionDialog::ShowBusy(bool busy) {
    // An empty range, 0 to 0, makes QProgressBar show its busy animation.
    bar_->setRange(0, busy ? 0 : 17);
    bar_->setValue(0);
}

// QDialog::reject is not called, so this override does not itself close the dialog.
void SolutionDialog::reject() { CancelFind(); }

} // namespace tesseron
