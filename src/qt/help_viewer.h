// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own help window, for when the desktop cannot open the help page in a browser:
// a window of its own beside the main window, showing the page, or one line saying that the
// page is missing and where it was looked for.

#include <QWidget>
#include <functional>

class QTextBrowser;

namespace tesseron {

class HelpViewer final : public QWidget {
  public:
    HelpViewer();

    // Shows the page in this file, read afresh.
    void ShowPage(const QString& path);
    // Shows the line that says the page is missing and where it was looked for.
    void ShowMissing(const QString& path);
    // Brings the window to the front, shown and active.
    void Present();

    const QTextBrowser& Browser() const { return *browser_; }

    // Runs each time the window has been closed: by Esc, the close key or its frame's button.
    void SetClosedHandler(std::function<void()> handler) { closed_ = std::move(handler); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QTextBrowser* browser_ = nullptr;
    std::function<void()> closed_;
};

// The line the viewer shows for a help page that is not there.
QString MissingHelpText(const QString& path);

} // namespace tesseron
