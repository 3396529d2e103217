// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Finding solution" dialog: a progress bar over the first moves 0..17 and a status line,
// no buttons. Esc and the close button cancel the search; the core ends the dialog otherwise.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace tesseron {

class SolutionDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit SolutionDialog(QWidget* parent);

    void ShowStatus(const QString& status);
    void ShowPosition(int position);
    // A bar that moves on its own while the solver's tables are prepared (no range), or the
    // first moves' range again.
    void ShowBusy(bool busy);

    QProgressBar* ProgressBar() const { return bar_; }
    QLabel* Status() const { return status_; }

  protected:
    // Esc and the close button: the core cancels the search and ends the dialog.
    void reject() override;

  private:
    QProgressBar* bar_;
    QLabel* status_;
};

} // namespace tesseron
