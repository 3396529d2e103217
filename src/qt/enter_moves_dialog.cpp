// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/enter_moves_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/move_text.h"

namespace tesseron {

// Builds the dialog and keeps the problem line and OK in step with the typed text. Each change of
// the line runs ShowReading, which reads the whole text anew and sets both from that one result.
// The reading is not kept: Text() returns the line as typed.
EnterMovesDialog::EnterMovesDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Enter moves");
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel("&Moves, for the faces in view (such as R U R' U'):", this);
    layout->addWidget(prompt);
    line_ = new QLineEdit(this);
    line_->setPlaceholderText("R U R' U'");
    line_->setAccessibleName("Moves");
    // The buddy makes the label's & work: Alt+M moves the focus to the line.
    prompt->setBuddy(line_);
    layout->addWidget(line_);

    // Room for one line of the problem from the start, so the dialog does not jump as it comes
    // and goes.
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    // Characters such as < in a problem show as they are, not as markup.
    problem_->setTextFormat(Qt::PlainText);
    problem_->setMinimumHeight(problem_->fontMetrics().lineSpacing());
    QPalette palette = problem_->palette();
    palette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    problem_->setPalette(palette);
    layout->addWidget(problem_);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    ok_->setDefault(true);
    layout->addWidget(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(line_, &QLineEdit::textChanged, this, &EnterMovesDialog::ShowReading);

    // textChanged has not fired for the initial empty line, so OK's first state is set here, once
    // problem_ and ok_ exist.
    ShowReading();
    setMinimumWidth(420);
}

QString EnterMovesDialog::Text() const { return line_->text(); }

void EnterMovesDialog::ShowReading() {
    const EnteredMoves moves = ReadEnteredMoves(line_->text().toStdString());
    problem_->setText(QString::fromStdString(moves.Problem));
    // This guards the Enter key too, since QDialog does not click a disabled default button.
    ok_->setEnabled(moves.Playable);
}

} // namespace tesseron
