// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "About Tesseron": the program's title, credits and version, centred over an OK button. Esc and
// the close button close it too; it has nothing to cancel.

#include <QDialog>

class QLabel;
class QPushButton;

namespace tesseron {

class AboutDialog final : public QDialog {
    Q_OBJECT

  public:
    // The text's first line is the title, shown larger; the rest goes below it.
    AboutDialog(QWidget* parent, const QString& text);

    QLabel* Title() const { return title_; }
    QLabel* Text() const { return text_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    QLabel* title_;
    QLabel* text_;
    QPushButton* ok_;
};

} // namespace tesseron
