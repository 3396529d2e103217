// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/qt_platform.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeySequence>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWidget>

#include "qt/about_dialog.h"
#include "qt/colour_dialog.h"
#include "qt/cube_view.h"
#include "qt/enter_moves_dialog.h"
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

// Widens the detail view's columns to what they show (sizes such as "169 bytes", the types, the
// dates), and the dialog with them as far as its screen allows: Qt's own widths come from sample
// texts that a file's size or type outgrows.
void FitColumnsToContents(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>();
    if (!view) return;
    QHeaderView* header = view->header();
    const int nameRoom = header->sectionSize(0);
    for (int column = 0; column < header->count(); ++column) view->resizeColumnToContents(column);
    const int nameNeeds = header->sectionSize(0);
    // The name column keeps at least Qt's room for a long name while the screen has room.
    header->resizeSection(0, std::max(nameRoom, nameNeeds));
    int wanted = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < header->count(); ++column)
        if (!header->isSectionHidden(column)) wanted += header->sectionSize(column);
    const int missing = wanted - view->width();
    if (missing <= 0 || !dialog.isVisible()) return;
    const QRect room = dialog.screen() ? dialog.screen()->availableGeometry() : QRect();
    const int width = room.isValid() ? std::min(dialog.width() + missing, room.width())
                                     : dialog.width() + missing;
    // A narrow screen (a large scale) takes the room from the name column first.
    const int shortfall = dialog.width() + missing - width;
    if (shortfall > 0)
        header->resizeSection(0, std::max(nameNeeds, header->sectionSize(0) - shortfall));
    dialog.resize(width, dialog.height());
    // Kept on its screen when it grew past the edge.
    if (room.isValid() && dialog.frameGeometry().right() > room.right())
        dialog.move(std::max(room.left(), room.right() - dialog.frameGeometry().width()),
                    dialog.y());
}

// The program's places by their names (two folders are both called Replay), their folders in
// the tool tips, and the side bar as wide as its names.
void NamePlaces(QFileDialog& dialog, const std::vector<FileDialogPlace>& places) {
    auto* sideBar = dialog.findChild<QListView*>("sidebar");
    auto* splitter = dialog.findChild<QSplitter*>("splitter");
    if (!sideBar || !sideBar->model()) return;
    QAbstractItemModel* items = sideBar->model();
    const auto name = [items, places] {
        for (int row = 0; row < static_cast<int>(places.size()) && row < items->rowCount(); ++row) {
            const QModelIndex item = items->index(row, 0);
            const QString text = QString::fromStdString(places[row].Name);
            // Only what differs: each change tells the model's watchers again.
            if (item.data(Qt::DisplayRole).toString() != text)
                items->setData(item, text, Qt::DisplayRole);
            const QString folder = QFile::decodeName(places[row].Folder.c_str());
            if (item.data(Qt::ToolTipRole).toString() != folder)
                items->setData(item, folder, Qt::ToolTipRole);
        }
    };
    name();
    // The side bar puts the folder's own name back whenever Qt has read the folder again.
    QObject::connect(items, &QAbstractItemModel::dataChanged, &dialog, name, Qt::QueuedConnection);
    if (!splitter || splitter->count() < 2) return;
    const int wanted = static_cast<QAbstractItemView*>(sideBar)->sizeHintForColumn(0) +
                       2 * sideBar->frameWidth() +
                       sideBar->style()->pixelMetric(QStyle::PM_ScrollBarExtent) / 2;
    QList<int> sizes = splitter->sizes();
    if (sizes.size() >= 2 && sizes[0] < wanted) {
        sizes[1] = std::max(0, sizes[1] - (wanted - sizes[0]));
        sizes[0] = wanted;
        splitter->setSizes(sizes);
    }
}

std::string AskFileName(QWidget& owner, QFileDialog::AcceptMode mode,
                        const FileDialogRequest& request) {
    QFileDialog dialog(&owner, QString(), QFile::decodeName(request.Folder.c_str()),
                       QString::fromStdString(request.Filter));
    // The same dialog on every desktop, and one that tests can find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    // The dialog then asks before replacing the file the name really means.
    dialog.setDefaultSuffix(QString::fromStdString(request.DefaultSuffix));
    // The program's folders first, then the desktop's usual places. The dialog keeps its side
    // bar for every program's dialogs (Qt's settings), so it gets back what it had.
    const QList<QUrl> usual = dialog.sidebarUrls();
    QList<QUrl> places;
    for (const FileDialogPlace& place : request.Places)
        places += QUrl::fromLocalFile(QFile::decodeName(place.Folder.c_str()));
    for (const QUrl& url : usual)
        if (!places.contains(url)) places += url;
    dialog.setSidebarUrls(places);
    NamePlaces(dialog, request.Places);

    // So are the columns' widths: they are given back too, and fitted here each time.
    auto* view = dialog.findChild<QTreeView*>();
    const QByteArray columns = view ? view->header()->saveState() : QByteArray();

    if (auto* files = dialog.findChild<QFileSystemModel*>())
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog,
                         [&dialog] { FitColumnsToContents(dialog); });
    QTimer::singleShot(0, &dialog, [&dialog] { FitColumnsToContents(dialog); });
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    dialog.setSidebarUrls(usual);
    if (view) view->header()->restoreState(columns);
    if (!chosen) return {};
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
    ShowMessageBox(QMessageBox::Information, text, caption);
}

void QtPlatform::ShowWarning(const std::string& text, const std::string& caption) {
    ShowMessageBox(QMessageBox::Warning, text, caption);
}

void QtPlatform::ShowMessageBox(QMessageBox::Icon icon, const std::string& text,
                                const std::string& caption) {
    // Owned by what is in front: the solution dialog while it runs, else the main window.
    QWidget* owner = QApplication::activeModalWidget();
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, owner ? owner : &mainWindow_);
    // A file's name or a line of it is shown as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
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
    PlaceCubiesDialog dialog(&mainWindow_, cubies,
                             cubiePictures_.For(mainWindow_.devicePixelRatioF()));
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

std::string QtPlatform::AskSaveFileName(const FileDialogRequest& request) {
    std::string name = AskFileName(mainWindow_, QFileDialog::AcceptSave, request);
    KeysBackToView();
    return name;
}

std::string QtPlatform::AskOpenFileName(const FileDialogRequest& request) {
    std::string name = AskFileName(mainWindow_, QFileDialog::AcceptOpen, request);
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

// --- Moves as text ---

std::optional<std::string> QtPlatform::RunEnterMovesDialog() {
    EnterMovesDialog dialog(&mainWindow_);
    const bool ok = dialog.exec() == QDialog::Accepted;
    KeysBackToView();
    if (!ok) return std::nullopt;
    return dialog.Text().toStdString();
}

void QtPlatform::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string QtPlatform::ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

} // namespace tesseron
