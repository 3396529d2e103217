// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Finding solution" dialog: a progress bar over the first moves 0..17, a status line and
// Cancel. Cancel, Esc and the close button cancel the search; the core ends the dialog
// otherwise. Enter does nothing: a user who pressed it to run Find has not asked to stop.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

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
    QPushButton* CancelButton() const { return cancel_; }

  protected:
    // Cancel, Esc and the close button: the core cancels the search and ends the dialog.
    void reject() override;

  private:
    QProgressBar* bar_;
    QLabel* status_;
    QPushButton* cancel_;
};

} // namespace tesseron
