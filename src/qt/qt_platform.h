// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's platform services on the Qt main window and its cube view.

#include <QMessageBox>
#include <QPixmap>
#include <memory>
#include <vector>

#include "base/platform.h"
#include "qt/place_cubies_dialog.h"

class QWidget;

namespace tesseron {

class CubeView;
class SolutionDialog;
class HelpViewer;
class ColourDialog;

class QtPlatform final : public Platform {
  public:
    QtPlatform(QWidget& mainWindow, CubeView& view);
    ~QtPlatform() override;

    void InvalidateRect(const Rect& rect) override;
    void InvalidateAll() override;
    void UpdateWindow() override;
    Size ClientSize() const override;
    void CloseMainWindow() override;
    void OpenHelpPage(const std::string& path) override;
    void ShowMessage(const std::string& text, const std::string& caption) override;
    void ShowWarning(const std::string& text, const std::string& caption) override;
    void ShowBusyCursor(bool busy) override;
    void RunSolutionDialog() override;
    void ShowSolutionStatus(const std::string& status) override;
    void ShowSolutionPosition(int position) override;
    void ShowSolutionBusy(bool busy) override;
    void EndSolutionDialog() override;

    // --- Construct mode ---
    int PopUpConstructMenu(ScreenPoint at, std::span<const PopUpMenuItem> items) override;
    int RunPlaceCubiesDialog(const std::vector<int>& cubies) override;

    // --- The option dialogs and the About box ---
    std::optional<RotationChoices> RunRotationOptionsDialog(const RotationChoices& shown) override;
    bool RunColourOptionsDialog() override;
    void ShowColourSliders(int red, int green, int blue) override;
    void ShowColourSwatch(ColourRef colour) override;
    void RunAboutBox(const std::string& text) override;
    // Files and the macro menu.
    std::string AskSaveFileName(const FileDialogRequest& request) override;
    std::string AskOpenFileName(const FileDialogRequest& request) override;
    void SetMenuItemText(int command, const std::string& text) override;
    void RemoveMenuItem(int command) override;

    // --- Display frames ---
    void RequestDisplayFrame() override;

    // --- Moves as text ---
    std::optional<std::string> RunEnterMovesDialog() override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;

    // The help window of OpenHelpPage, once it has been needed; nullptr before.
    HelpViewer* HelpWindow() const { return helpViewer_.get(); }

  private:
    void ShowMessageBox(QMessageBox::Icon icon, const std::string& text,
                        const std::string& caption);
    // The main window active again and the keys with the cube, once a modal window has closed.
    void KeysBackToView();

    QWidget& mainWindow_;
    CubeView& view_;
    SolutionDialog* solutionDialog_ = nullptr;
    std::unique_ptr<HelpViewer> helpViewer_;
    // --- Construct mode ---
    // The cubie pictures, drawn on first use and again after a change of the colours.
    CubiePictureSet cubiePictures_;

    // The colour options dialog while it runs, else nullptr.
    ColourDialog* colourDialog_ = nullptr;
};

} // namespace tesseron
