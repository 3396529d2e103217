#pragma once
// The services the core asks of the platform, in the core's own words. src/qt/ implements them
// for the real window; tests use a recording fake; tesseron-cli has an offscreen stand-in.

#include <functional>
#include <string>

#include "base/geometry.h"

namespace tesseron {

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
    // Runs work on the user-interface thread after the event in hand. The one service any
    // thread may call.
    virtual void PostToUserInterface(std::function<void()> work) = 0;

    // The solution dialog "Finding solution": modal, so the tick and painting go on behind it.
    // Runs until EndSolutionDialog; Esc or its close button ask CancelFind (ui/solution.h).
    virtual void RunSolutionDialog() = 0;
    // Its status text (at first "1") and its progress bar's position (0..17).
    virtual void ShowSolutionStatus(const std::string& status) = 0;
    virtual void ShowSolutionPosition(int position) = 0;
    virtual void EndSolutionDialog() = 0;

    // --- Files and the macro menu ---
    // Modal dialogs asking for the name of a file to save, or of an existing file to open,
    // listing the files that match filter (e.g. "Replay Files (*.tsn)") and starting in folder.
    // The chosen path, or "" when the user cancelled.
    virtual std::string AskSaveFileName(const std::string& filter, const std::string& folder) = 0;
    virtual std::string AskOpenFileName(const std::string& filter, const std::string& folder) = 0;
    // The text of a command's menu item (a macro's title), and removing the item.
    virtual void SetMenuItemText(int command, const std::string& text) = 0;
    virtual void RemoveMenuItem(int command) = 0;
};

// A view that is only an image of a given size (tesseron-cli, benchmarks): nothing to
// invalidate, paint or close, no dialogs or messages. With no event loop, posted work is
// dropped.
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
    void PostToUserInterface(std::function<void()>) override {}
    void RunSolutionDialog() override {}
    void ShowSolutionStatus(const std::string&) override {}
    void ShowSolutionPosition(int) override {}
    void EndSolutionDialog() override {}

    // Files and the macro menu: every dialog is cancelled, there is no menu.
    std::string AskSaveFileName(const std::string&, const std::string&) override { return {}; }
    std::string AskOpenFileName(const std::string&, const std::string&) override { return {}; }
    void SetMenuItemText(int, const std::string&) override {}
    void RemoveMenuItem(int) override {}

  private:
    Size client_;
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
