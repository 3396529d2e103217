// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Enter moves": a line for a move sequence in cubers' notation, the reading's problem under it
// as it is typed (ReadEnteredMoves, ui/move_text.h), over OK and Cancel. OK is enabled only
// while the line reads as turns that can be played. Esc and the close button cancel.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tesseron {

class EnterMovesDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit EnterMovesDialog(QWidget* parent);

    QString Text() const;

    QLineEdit* MovesLine() const { return line_; }
    QLabel* ProblemLabel() const { return problem_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void ShowReading();

    QLineEdit* line_;
    QLabel* problem_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tesseron
