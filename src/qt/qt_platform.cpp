// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QUrl>
#include <QWidget>

#include "qt/about_dialog.h"
#include "qt/colour_dialog.h"
#include "qt/cube_view.h"
#include "qt/help_viewer.h"
#include "qt/place_cubies_dialog.h"
#include "qt/rotation_dialog.h"
#include "qt/solution_dialog.h"

namespace tesseron {

namespace {

// The main window's menu item of a command, or nullptr.
QAction* MenuItemOf(QWidget& window, int command) {
    for (QAction* action : window.findChildren<QAction*>())
        if (qobject_cast<QMenu*>(action->parent()) && action->data().toInt() == command)
            return action;
    return nullptr;
}

// A title as a menu text: its '&' shown as such, and its first letter or digit that no other
// item of the menu uses underlined, so the keyboard reaches it.
QString MenuTextWithLetter(const QString& title, const QAction& item) {
    QList<QKeySequence> taken;
    if (const QMenu* menu = qobject_cast<QMenu*>(item.parent()))
        for (const QAction* other : menu->actions())
            if (other != &item && !other->isSeparator())
                taken += QKeySequence::mnemonic(other->text());
    QString text;
    bool marked = false;
    for (const QChar c : title) {
        if (!marked && c.isLetterOrNumber() &&
            !taken.contains(QKeySequence::mnemonic(QStringLiteral("&") + c))) {
            text += u'&';
            marked = true;
        }
        text += c;
        if (c == u'&') text += u'&';
    }
    return text;
}

std::string AskFileName(QWidget& owner, QFileDialog::AcceptMode mode, const std::string& filter,
                        const std::string& folder) {
    QFileDialog dialog(&owner, QString(), QFile::decodeName(folder.c_str()),
                       QString::fromStdString(filter));
    // The same dialog on every desktop, and one that tests can find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

} // namespace

QtPlatform::QtPlatform(QWidget& mainWindow, CubeView& view)
    : mainWindow_(mainWindow), view_(view) {}

QtPlatform::~QtPlatform() = default;

void QtPlatform::InvalidateRect(const Rect& r) {
    view_.Invalidate(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void QtPlatform::InvalidateAll() { view_.InvalidateAll(); }

void QtPlatform::UpdateWindow() { view_.PaintPending(); }

Size QtPlatform::ClientSize() const { return {view_.width(), view_.height()}; }

void QtPlatform::CloseMainWindow() {
    // Queued: the core asks from inside a command, and the window must outlive that call.
    QWidget* window = &mainWindow_;
    QMetaObject::invokeMethod(
        window, [window] { window->close(); }, Qt::QueuedConnection);
}

void QtPlatform::OpenHelpPage(const std::string& path) {
    const QFileInfo page(QFile::decodeName(path.c_str()));
    const QString file = page.absoluteFilePath();
    // The desktop opens the file's URL as it is: no shell and no command line is built.
    if (page.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return;
    // No browser took it, or there is nothing to open: the program's own window says what it can.
    if (!helpViewer_) {
        helpViewer_ = std::make_unique<HelpViewer>();
        // Without a window manager nothing else activates the main window once the help closes.
        helpViewer_->SetClosedHandler([this] { KeysBackToView(); });
    }
    if (page.isFile())
        helpViewer_->ShowPage(file);
    else
        helpViewer_->ShowMissing(file);
    helpViewer_->Present();
}

void QtPlatform::KeysBackToView() {
    // Without a window manager nothing hands the activation back when a modal window closes, and
    // the main window's shortcuts (Ctrl+Z and the rest) would stay dead until a click.
    mainWindow_.activateWindow();
    view_.setFocus(Qt::OtherFocusReason);
}

void QtPlatform::ShowMessage(const std::string& text, const std::string& caption) {
    // Owned by what is in front: the solution dialog while it runs, else the main window.
    QWidget* owner = QApplication::activeModalWidget();
    QMessageBox::information(owner ? owner : &mainWindow_, QString::fromStdString(caption),
                             QString::fromStdString(text));
    if (!owner) KeysBackToView();
}

void QtPlatform::ShowBusyCursor(bool busy) {
    // The core calls it in pairs; the override stack then ends where it began.
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtPlatform::RunSolutionDialog() {
    SolutionDialog dialog(&mainWindow_);
    solutionDialog_ = &dialog;
    // The nested loop keeps the tick and the painting going, and runs what the worker posts.
    dialog.exec();
    solutionDialog_ = nullptr;
    KeysBackToView();
}

void QtPlatform::ShowSolutionStatus(const std::string& status) {
    if (solutionDialog_) solutionDialog_->ShowStatus(QString::fromStdString(status));
}

void QtPlatform::ShowSolutionPosition(int position) {
    if (solutionDialog_) solutionDialog_->ShowPosition(position);
}

void QtPlatform::ShowSolutionBusy(bool busy) {
    if (solutionDialog_) solutionDialog_->ShowBusy(busy);
}

void QtPlatform::EndSolutionDialog() {
    if (solutionDialog_) solutionDialog_->done(0);
}

// --- Construct mode ---

int QtPlatform::PopUpConstructMenu(ScreenPoint at, std::span<const PopUpMenuItem> items) {
    QMenu menu("Construct", &mainWindow_);
    for (const PopUpMenuItem& item : items) {
        // '&' before the item's letter underlines it and lets the key pick the item.
        QString text =
            QString::fromUtf8(item.Text.data(), static_cast<qsizetype>(item.Text.size()));
        text.replace(QChar(u'&'), QStringLiteral("&&"));
        const qsizetype letter =
            item.Mnemonic ? text.indexOf(QChar::fromLatin1(item.Mnemonic)) : -1;
        if (letter >= 0) text.insert(letter, u'&');
        QAction* action = menu.addAction(text);
        action->setData(item.Command);
        action->setEnabled(item.Enabled);
    }
    const QAction* chosen = menu.exec(view_.mapToGlobal(QPoint(at.x, at.y)));
    return chosen ? chosen->data().toInt() : 0;
}

int QtPlatform::RunPlaceCubiesDialog(const std::vector<int>& cubies) {
    if (cubiePictures_.empty()) cubiePictures_ = CubiePictures(mainWindow_.devicePixelRatioF());
    PlaceCubiesDialog dialog(&mainWindow_, cubies, cubiePictures_);
    const int chosen = dialog.exec() == QDialog::Accepted ? dialog.ChosenCubie() : -1;
    KeysBackToView();
    return chosen;
}

// --- The option dialogs and the About box ---

std::optional<RotationChoices> QtPlatform::RunRotationOptionsDialog(const RotationChoices& shown) {
    RotationDialog dialog(&mainWindow_, shown);
    const bool ok = dialog.exec() == QDialog::Accepted;
    KeysBackToView();
    if (!ok) return std::nullopt;
    return dialog.Choices();
}

bool QtPlatform::RunColourOptionsDialog() {
    ColourDialog dialog(&mainWindow_);
    colourDialog_ = &dialog;
    // The first entry is selected once the dialog can show its colour.
    dialog.SelectEntry(0);
    const bool ok = dialog.exec() == QDialog::Accepted;
    colourDialog_ = nullptr;
    KeysBackToView();
    return ok;
}

void QtPlatform::ShowColourSliders(int red, int green, int blue) {
    if (colourDialog_) colourDialog_->ShowSliders(red, green, blue);
}

void QtPlatform::ShowColourSwatch(ColourRef colour) {
    if (colourDialog_) colourDialog_->ShowSwatch(colour);
}

void QtPlatform::RunAboutBox(const std::string& text) {
    AboutDialog dialog(&mainWindow_, QString::fromStdString(text));
    dialog.exec();
    KeysBackToView();
}

// --- Files and the macro menu ---

std::string QtPlatform::AskSaveFileName(const std::string& filter, const std::string& folder) {
    std::string name = AskFileName(mainWindow_, QFileDialog::AcceptSave, filter, folder);
    KeysBackToView();
    return name;
}

std::string QtPlatform::AskOpenFileName(const std::string& filter, const std::string& folder) {
    std::string name = AskFileName(mainWindow_, QFileDialog::AcceptOpen, filter, folder);
    KeysBackToView();
    return name;
}

void QtPlatform::SetMenuItemText(int command, const std::string& text) {
    if (QAction* item = MenuItemOf(mainWindow_, command))
        item->setText(MenuTextWithLetter(QString::fromStdString(text), *item));
}

void QtPlatform::RemoveMenuItem(int command) { delete MenuItemOf(mainWindow_, command); }

// --- Display frames ---

void QtPlatform::RequestDisplayFrame() { view_.RequestFrame(); }

} // namespace tesseron
