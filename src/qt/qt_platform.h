// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's platform services on the Qt main window and its cube view.

#include <QPixmap>
#include <memory>
#include <vector>

#include "base/platform.h"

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
    std::string AskSaveFileName(const std::string& filter, const std::string& folder) override;
    std::string AskOpenFileName(const std::string& filter, const std::string& folder) override;
    void SetMenuItemText(int command, const std::string& text) override;
    void RemoveMenuItem(int command) override;

    // --- Display frames ---
    void RequestDisplayFrame() override;

    // The help window of OpenHelpPage, once it has been needed; nullptr before.
    HelpViewer* HelpWindow() const { return helpViewer_.get(); }

  private:
    // The main window active again and the keys with the cube, once a modal window has closed.
    void KeysBackToView();

    QWidget& mainWindow_;
    CubeView& view_;
    SolutionDialog* solutionDialog_ = nullptr;
    std::unique_ptr<HelpViewer> helpViewer_;
    // --- Construct mode ---
    // The cubie pictures, drawn on first use and kept: they show the colours of that moment.
    std::vector<QPixmap> cubiePictures_;

    // The colour options dialog while it runs, else nullptr.
    ColourDialog* colourDialog_ = nullptr;
};

} // namespace tesseron
