// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/help_viewer.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tesseron {

HelpViewer::HelpViewer() {
    setWindowTitle("Tesseron help");
    // The main window alone ends the program: closing it with the help still open quits.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new QTextBrowser(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 720);
    // Read with the keyboard, closed with it too.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
}

void HelpViewer::ShowPage(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(path);
    // The same source again is not read again unless asked: the file may have changed.
    if (browser_->source() == url)
        browser_->reload();
    else
        browser_->setSource(url);
}

void HelpViewer::ShowMissing(const QString& path) { browser_->setPlainText(MissingHelpText(path)); }

void HelpViewer::Present() {
    show();
    raise();
    activateWindow();
    browser_->setFocus();
}

void HelpViewer::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && closed_) closed_();
}

QString MissingHelpText(const QString& path) {
    return QString("The help page is missing: Tesseron looked for it at %1.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace tesseron
