// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A platform that records every request, for assertions, and answers with a set client size.
// It stands for the user-interface thread's event loop too: while it lives it is the solvers'
// notifier, and the mail they send waits in its queue (as a call of DrainSolverMail) until a
// test runs it, or until the modal solution dialog's loop does.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/platform.h"
#include "ui/solution.h"

namespace tesseron::test {

class RecordingPlatform : public Platform {
  public:
    RecordingPlatform() {
        SetSolverNotifier([this] { Post([] { DrainSolverMail(); }); });
    }
    // Afterwards no solver thread can reach this platform, whatever still runs.
    ~RecordingPlatform() override { SetSolverNotifier(nullptr); }
    RecordingPlatform(const RecordingPlatform&) = delete;
    RecordingPlatform& operator=(const RecordingPlatform&) = delete;

    std::vector<Rect> Invalidated;
    int WholeInvalidations = 0;
    int Updates = 0;
    int CloseRequests = 0;
    Size Client{240, 268};
    std::vector<std::string> HelpPages;
    std::vector<std::pair<std::string, std::string>> Messages; // text, caption
    std::vector<std::pair<std::string, std::string>> Warnings; // the same, with the warning icon
    // The solution dialog: how often it opened, whether it is open, what it last showed.
    int SolutionDialogs = 0;
    bool SolutionDialogOpen = false;
    std::vector<std::string> SolutionStatus;
    std::vector<int> SolutionPositions;
    // Runs once the dialog's loop has started (a test's Cancel, say).
    std::function<void()> OnSolutionDialogOpen;

    // --- Construct mode ---
    struct ConstructMenuShown {
        ScreenPoint At;
        std::vector<PopUpMenuItem> Items;
    };
    std::vector<ConstructMenuShown> ConstructMenus;
    // What the user picks in the next pop-ups and dialogs: a command (0 none), a cubie (-1
    // none). Used in order; once used up, nothing is picked.
    std::deque<int> ConstructMenuChoices;
    std::vector<std::vector<int>> PlaceDialogs; // the cubies each dialog listed
    std::deque<int> PlaceDialogChoices;

    void InvalidateRect(const Rect& rect) override { Invalidated.push_back(rect); }
    void InvalidateAll() override { ++WholeInvalidations; }
    void UpdateWindow() override { ++Updates; }
    Size ClientSize() const override { return Client; }
    void CloseMainWindow() override { ++CloseRequests; }
    void OpenHelpPage(const std::string& path) override { HelpPages.push_back(path); }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        Messages.emplace_back(text, caption);
    }
    void ShowWarning(const std::string& text, const std::string& caption) override {
        Warnings.emplace_back(text, caption);
    }
    // The busy cursor: how often it is shown now (shown and taken back in pairs), and each call.
    int BusyCursors = 0;
    std::vector<bool> BusyCursorCalls;
    void ShowBusyCursor(bool busy) override {
        BusyCursors += busy ? 1 : -1;
        BusyCursorCalls.push_back(busy);
    }
    // A modal loop: runs posted work until the dialog ends (a test that never ends it hangs
    // until its time limit).
    void RunSolutionDialog() override {
        ++SolutionDialogs;
        SolutionDialogOpen = true;
        if (OnSolutionDialogOpen) OnSolutionDialogOpen();
        RunPostedUntil([this] { return !SolutionDialogOpen; });
    }
    void ShowSolutionStatus(const std::string& status) override {
        SolutionStatus.push_back(status);
    }
    void ShowSolutionPosition(int position) override { SolutionPositions.push_back(position); }
    // Whether the bar moves on its own, telling no position.
    bool SolutionBusy = false;
    void ShowSolutionBusy(bool busy) override { SolutionBusy = busy; }
    void EndSolutionDialog() override { SolutionDialogOpen = false; }

    // --- Construct mode ---
    int PopUpConstructMenu(ScreenPoint at, std::span<const PopUpMenuItem> items) override {
        ConstructMenus.push_back({at, {items.begin(), items.end()}});
        return Next(ConstructMenuChoices, 0);
    }
    int RunPlaceCubiesDialog(const std::vector<int>& cubies) override {
        PlaceDialogs.push_back(cubies);
        return Next(PlaceDialogChoices, -1);
    }
    static int Next(std::deque<int>& choices, int none) {
        if (choices.empty()) return none;
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }

    // --- The option dialogs and the About box ---
    // What each rotation dialog showed; the user's answer: what the controls hold at OK, or
    // nothing for Cancel (the default).
    std::vector<RotationChoices> RotationDialogsShown;
    std::function<std::optional<RotationChoices>(const RotationChoices&)> RotationAnswer;
    // How often the colour dialog opened, and the user's actions in it (calls of
    // SelectColourEntry and the like); it returns true for OK. No script: CANCEL at once.
    int ColourDialogs = 0;
    std::function<bool()> ColourDialogScript;
    struct SliderPositions {
        int Red, Green, Blue;
        friend bool operator==(const SliderPositions&, const SliderPositions&) = default;
    };
    std::vector<SliderPositions> ColourSliders;
    // Runs after each slider move is recorded: a real dialog's sliders report their moves.
    std::function<void(int red, int green, int blue)> OnColourSliders;
    std::vector<ColourRef> ColourSwatches;
    std::vector<std::string> AboutTexts;

    std::optional<RotationChoices> RunRotationOptionsDialog(const RotationChoices& shown) override {
        RotationDialogsShown.push_back(shown);
        return RotationAnswer ? RotationAnswer(shown) : std::nullopt;
    }
    bool RunColourOptionsDialog() override {
        ++ColourDialogs;
        return ColourDialogScript ? ColourDialogScript() : false;
    }
    void ShowColourSliders(int red, int green, int blue) override {
        ColourSliders.push_back({red, green, blue});
        if (OnColourSliders) OnColourSliders(red, green, blue);
    }
    void ShowColourSwatch(ColourRef colour) override { ColourSwatches.push_back(colour); }
    void RunAboutBox(const std::string& text) override { AboutTexts.push_back(text); }
    // --- Files and the macro menu ---
    struct FileDialog {
        bool Save; // the save dialog, else the open dialog
        std::string Filter, Folder;
        std::vector<FileDialogPlace> Places;
        std::string DefaultSuffix;
    };
    std::vector<FileDialog> FileDialogs;
    // The answers of the next file dialogs, first first; "" (cancel) when none is left.
    std::deque<std::string> FileAnswers;
    // The macro menu's items by command number: set texts, and removed items in order.
    std::map<int, std::string> MenuTexts;
    std::vector<int> RemovedMenuItems;

    std::string AskSaveFileName(const FileDialogRequest& request) override {
        return AnswerFileDialog(true, request);
    }
    std::string AskOpenFileName(const FileDialogRequest& request) override {
        return AnswerFileDialog(false, request);
    }
    void SetMenuItemText(int command, const std::string& text) override {
        MenuTexts[command] = text;
    }
    void RemoveMenuItem(int command) override { RemovedMenuItems.push_back(command); }

    // --- Display frames ---
    int FrameRequests = 0;
    void RequestDisplayFrame() override { ++FrameRequests; }

    // --- Moves as text ---
    // How often the Enter moves dialog opened, and the texts of the next ones at OK, first
    // first; nothing (Cancel) once none is left.
    int EnterMovesDialogs = 0;
    std::deque<std::optional<std::string>> EnterMovesAnswers;
    // The clipboard's text, and every text put on it.
    std::string Clipboard;
    std::vector<std::string> ClipboardWrites;
    std::optional<std::string> RunEnterMovesDialog() override {
        ++EnterMovesDialogs;
        if (EnterMovesAnswers.empty()) return std::nullopt;
        std::optional<std::string> answer = std::move(EnterMovesAnswers.front());
        EnterMovesAnswers.pop_front();
        return answer;
    }
    void SetClipboardText(const std::string& text) override {
        Clipboard = text;
        ClipboardWrites.push_back(text);
    }
    std::string ClipboardText() override { return Clipboard; }

    // Queues work for the loop; any thread.
    void Post(std::function<void()> work) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            posted_.push_back(std::move(work));
        }
        arrived_.notify_one();
    }
    // Runs posted work, waiting for more, until done() holds (checked before each piece).
    void RunPostedUntil(const std::function<bool()>& done) {
        while (!done()) {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                arrived_.wait(lock, [this] { return !posted_.empty(); });
                work = std::move(posted_.front());
                posted_.pop_front();
            }
            work();
        }
    }
    // Runs everything posted so far, waiting for nothing.
    void RunAllPosted() {
        for (;;) {
            std::function<void()> work;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (posted_.empty()) return;
                work = std::move(posted_.front());
                posted_.pop_front();
            }
            work();
        }
    }

    void Clear() {
        Invalidated.clear();
        WholeInvalidations = 0;
        Updates = 0;
        CloseRequests = 0;
        FrameRequests = 0;
    }

  private:
    std::string AnswerFileDialog(bool save, const FileDialogRequest& request) {
        FileDialogs.push_back(
            {save, request.Filter, request.Folder, request.Places, request.DefaultSuffix});
        if (FileAnswers.empty()) return {};
        std::string answer = std::move(FileAnswers.front());
        FileAnswers.pop_front();
        return answer;
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> posted_;
};

// Installs a recording platform for the lifetime of the object.
class ScopedRecordingPlatform : public RecordingPlatform {
  public:
    ScopedRecordingPlatform() { SetPlatform(this); }
    ~ScopedRecordingPlatform() override { SetPlatform(nullptr); }
};

} // namespace tesseron::test
