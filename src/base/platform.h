// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The services the core asks of the platform, in the core's own words. src/qt/ implements them
// for the real window; tests use a recording fake; tesseron-cli has an offscreen stand-in.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"

namespace tesseron {

// --- Construct mode: one item of the construct pop-up menu ---
struct PopUpMenuItem {
    std::string_view Text;
    char Mnemonic = 0; // the letter of Text that picks the item from the keyboard
    int Command = 0;
    bool Enabled = true; // greyed otherwise
    friend bool operator==(const PopUpMenuItem&, const PopUpMenuItem&) = default;
};

// --- For the option dialogs' services (below) ---
// What the rotation options dialog shows when it opens and, on OK, what its controls hold.
struct RotationChoices {
    int SpeedPosition = 0;      // the speed slider, 0..7
    bool AroundFaces = true;    // "around the faces"; false: "around axes XYZ"
    bool HideTrackbars = true;  // the check box "hide trackbars"
    bool RestoreSession = true; // the check box "restore the session at start"
    friend bool operator==(const RotationChoices&, const RotationChoices&) = default;
};

// --- For the file dialogs ---
struct FileDialogPlace {
    std::string Name; // as the side bar shows it
    std::string Folder;
    friend bool operator==(const FileDialogPlace&, const FileDialogPlace&) = default;
};
struct FileDialogRequest {
    std::string Filter;                  // the files listed, e.g. "Replay Files (*.tsn)"
    std::string Folder;                  // where it starts
    std::vector<FileDialogPlace> Places; // offered in its side bar, first first
    std::string DefaultSuffix; // saving: added to a name typed without any ("tsn"); "" none
};

class Platform {
  public:
    virtual ~Platform() = default;
    // Adds a rectangle of the cube view to the region to repaint (never erased first).
    virtual void InvalidateRect(const Rect& rect) = 0;
    // Adds the whole client area.
    virtual void InvalidateAll() = 0;
    // Paints the pending region now.
    virtual void UpdateWindow() = 0;
    // The cube view's client size in logical pixels.
    virtual Size ClientSize() const = 0;
    // Asks the main window to close; the program then ends normally.
    virtual void CloseMainWindow() = 0;

    // Opens the help page, a local file, in the desktop's web browser; when that fails or the
    // file is missing, shows it (or a line saying it is missing) in a viewer of its own.
    virtual void OpenHelpPage(const std::string& path) = 0;
    // A modal message box with an OK button, owned by the window or dialog in front; returns
    // once it is closed.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // The same with the warning icon: something the user asked for failed.
    virtual void ShowWarning(const std::string& text, const std::string& caption) = 0;
    // The busy cursor over the program's windows while the solver's tables are prepared, and
    // the normal one again.
    virtual void ShowBusyCursor(bool busy) = 0;

    // The solution dialog "Finding solution": modal, so the tick and painting go on behind it.
    // Runs until EndSolutionDialog; Esc or its close button ask CancelFind (ui/solution.h).
    virtual void RunSolutionDialog() = 0;
    // Its status text (at first "1") and its progress bar's position (0..17).
    virtual void ShowSolutionStatus(const std::string& status) = 0;
    virtual void ShowSolutionPosition(int position) = 0;
    // While busy, the bar moves on its own, telling no position (the tables are prepared);
    // afterwards it shows positions 0..17 again.
    virtual void ShowSolutionBusy(bool busy) = 0;
    virtual void EndSolutionDialog() = 0;

    // --- Construct mode ---
    // The construct pop-up menu at a point of the cube view (client coordinates), with these
    // items enabled or greyed. Returns once it has closed: the chosen item's command, or 0 when
    // none was chosen.
    virtual int PopUpConstructMenu(ScreenPoint at, std::span<const PopUpMenuItem> items) = 0;
    // The modal "Place cubies" dialog: the pictures of these cubies (0..19), in this order, with
    // OK and Cancel. Returns the cubie chosen with OK, or -1 for Cancel, Esc or OK with none
    // chosen. The platform draws the pictures with the core's BuildCubieImages (ui/construct.h)
    // on a canvas of its own.
    virtual int RunPlaceCubiesDialog(const std::vector<int>& cubies) = 0;

    // --- The option dialogs and the About box (ui/option_dialogs.h) ---
    // Each is modal and owned by the main window. The rotation options "Option:rotate" open
    // with `shown`; OK returns what the controls hold, Cancel (or Esc) nothing.
    virtual std::optional<RotationChoices>
    RunRotationOptionsDialog(const RotationChoices& shown) = 0;
    // The colour options "Option:color": the nine entries, three sliders and the swatch. The
    // user's selections, slider moves and Default go to the core (SelectColourEntry,
    // ColourSlidersMoved, ResetWorkingColours); true for OK, false for CANCEL (or Esc).
    virtual bool RunColourOptionsDialog() = 0;
    // While it runs: put its sliders at these positions (0..255), reporting each move as a
    // slider move would; show a colour in the swatch.
    virtual void ShowColourSliders(int red, int green, int blue) = 0;
    virtual void ShowColourSwatch(ColourRef colour) = 0;
    // "About Tesseron": the lines of `text`, centred, over an OK button.
    virtual void RunAboutBox(const std::string& text) = 0;
    // --- Files and the macro menu ---
    // Modal dialogs asking for the name of a file to save, or of an existing file to open, as
    // the request says. The chosen path, or "" when the user cancelled.
    virtual std::string AskSaveFileName(const FileDialogRequest& request) = 0;
    virtual std::string AskOpenFileName(const FileDialogRequest& request) = 0;
    // The text of a command's menu item (a macro's title), and removing the item.
    virtual void SetMenuItemText(int command, const std::string& text) = 0;
    virtual void RemoveMenuItem(int command) = 0;

    // --- Display frames ---
    // Asks for one call of OnDisplayFrame (app/input_router.h) at the display's next refresh,
    // about; asking again before it comes asks for nothing more. Asked for only while a turn is
    // shown moving, so a view at rest draws nothing.
    virtual void RequestDisplayFrame() = 0;

    // --- Moves as text ---
    // The modal "Enter moves" dialog: a line for a move sequence, the reading's problem shown
    // under it as it is typed (ReadEnteredMoves, ui/move_text.h) and OK only while the line
    // reads as turns. The text at OK, or nothing for Cancel (or Esc).
    virtual std::optional<std::string> RunEnterMovesDialog() = 0;
    // The desktop's clipboard: its text replaced, and its text now ("" when it holds none).
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() = 0;
};

// A view that is only an image of a given size (tesseron-cli, benchmarks): nothing to
// invalidate, paint or close, no dialogs or messages.
class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(Size client = {}) : client_(client) {}
    void InvalidateRect(const Rect&) override {}
    void InvalidateAll() override {}
    void UpdateWindow() override {}
    Size ClientSize() const override { return client_; }
    void CloseMainWindow() override {}
    void OpenHelpPage(const std::string&) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
    void ShowWarning(const std::string&, const std::string&) override {}
    void ShowBusyCursor(bool) override {}
    void RunSolutionDialog() override {}
    void ShowSolutionStatus(const std::string&) override {}
    void ShowSolutionPosition(int) override {}
    void ShowSolutionBusy(bool) override {}
    void EndSolutionDialog() override {}

    // --- Construct mode ---
    int PopUpConstructMenu(ScreenPoint, std::span<const PopUpMenuItem>) override { return 0; }
    int RunPlaceCubiesDialog(const std::vector<int>&) override { return -1; }

    // --- The option dialogs and the About box: each is cancelled at once ---
    std::optional<RotationChoices> RunRotationOptionsDialog(const RotationChoices&) override {
        return std::nullopt;
    }
    bool RunColourOptionsDialog() override { return false; }
    void ShowColourSliders(int, int, int) override {}
    void ShowColourSwatch(ColourRef) override {}
    void RunAboutBox(const std::string&) override {}
    // Files and the macro menu: every dialog is cancelled, there is no menu.
    std::string AskSaveFileName(const FileDialogRequest&) override { return {}; }
    std::string AskOpenFileName(const FileDialogRequest&) override { return {}; }
    void SetMenuItemText(int, const std::string&) override {}
    void RemoveMenuItem(int) override {}

    // --- Display frames: no display, no frames ---
    void RequestDisplayFrame() override {}

    // --- Moves as text: the dialog is cancelled; a clipboard of its own ---
    std::optional<std::string> RunEnterMovesDialog() override { return std::nullopt; }
    void SetClipboardText(const std::string& text) override { clipboard_ = text; }
    std::string ClipboardText() override { return clipboard_; }

  private:
    Size client_;
    std::string clipboard_;
};

// Installs a platform for the lifetime of the object, then puts back none.
class ScopedPlatform {
  public:
    explicit ScopedPlatform(Platform& platform);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;
};

// The one platform of the run; set by start-up (or a test) before anything asks for it.
// User-interface thread only.
void SetPlatform(Platform* platform);
Platform& ThePlatform();

} // namespace tesseron
