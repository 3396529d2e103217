// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the engine and its mail; the search behind the dialog; its outcomes; the hint and
// Random position.

#include "ui/solution.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "base/platform.h"
#include "base/settings.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/random.h"
#include "render/painter.h"
#include "render/projection.h"
#include "solver/solver_engine.h"
#include "ui/commands.h"

namespace tesseron {

namespace {

SolverEngine& Engine() { return SolutionEngine(); }

// On the threads the settings give (Threads=), read afresh for each search.
SolverJob StartSolveAny(const ColourSnapshot& colours, int budgetMs) {
    Engine().SetThreads(Settings.SolverThreads);
    return Engine().StartSolveAny(colours, budgetMs);
}

// Searching: the search runs and the dialog shows its progress. Reporting: the result's message
// box is up. Idle otherwise; mail that arrives then is stale and dropped.
enum class FindStage { Idle, Searching, Reporting };

struct FindState {
    FindStage Stage = FindStage::Idle;
    SolverJob Job = 0; // the search in hand
    bool AnyPosition = false;
    bool Busy = false; // the dialog shows the tables being prepared
};

FindState Find;

// A hint is searched on a worker of its own, so that the first one, which may wait for the
// search's tables, never holds up the window. Its turn is made only if, when the answer comes,
// the cube shows the colours it was asked for and a hint is still allowed.
struct HintState {
    SolverJob Job = 0; // the hint in hand, 0 when none is awaited
    ColourSnapshot Asked{};
    bool Preparing = false; // it waits for the tables: the status line says so
};

HintState Hint;

// Random position's scramble is searched on a worker too, and played only if, when it comes, the
// cube is where it was when asked and the command is still allowed.
struct RandomPositionState {
    SolverJob Job = 0; // the scramble in hand, 0 when none is awaited
    ColourSnapshot Asked{};
    bool Preparing = false;
};

RandomPositionState RandomPosition;

// Mail taken from the engine and not yet handled.
std::deque<SolverMail> MailInHand;

// Behind the dialog the search may improve its answer a while; a hint must come at once.
constexpr int SolveAnyBudgetMs = 500;
constexpr int HintBudgetMs = 20;

std::string StatusOf(int length) {
    char text[32];
    std::snprintf(text, sizeof text, "Turns=%d", length);
    return text;
}

// The tables are being prepared for the dialog's search, or no longer.
void ShowDialogBusy(bool busy) {
    if (Find.Busy == busy) return;
    Find.Busy = busy;
    ThePlatform().ShowSolutionBusy(busy);
    ThePlatform().ShowBusyCursor(busy);
}

// The dialog ends: the cube is drawn again (SolutionDialogRunning).
void EndDialog() {
    ShowDialogBusy(false);
    Find.Stage = FindStage::Idle;
    ThePlatform().EndSolutionDialog();
}

bool TablesAwaited() { return Hint.Preparing || RandomPosition.Preparing; }

// A hint or a random position waits for the tables, or no longer: the status line says so, and
// the busy cursor shows while either waits.
void ShowWaitingForTables(bool& waits, bool preparing) {
    if (waits == preparing) return;
    const bool before = TablesAwaited();
    waits = preparing;
    if (TablesAwaited() != before) ThePlatform().ShowBusyCursor(!before);
    InvalidateCubeExtent(); // the status line
    ThePlatform().UpdateWindow();
}

void ShowHintPreparing(bool preparing) { ShowWaitingForTables(Hint.Preparing, preparing); }

// The colours the cube will show once the running turn, which Random position allows, is made.
ColourSnapshot SettledColours() {
    FaceletArray cube = Facelets;
    if (IsMoveCode(Animation.TurnCode)) ApplyMove(cube, Animation.TurnCode);
    return ColoursOf(cube);
}

// --- Outcomes ---

void Finish(const SearchResult& result) {
    switch (result.Outcome) {
    case SearchOutcome::AlreadySolved: break;
    case SearchOutcome::Found:
        // Recorded at the position, the cube left solved: Undo steps back through the solution.
        for (int code : result.Moves) {
            RecordMoveCode(code);
            ApplyMove(code);
        }
        ShowDialogBusy(false);
        Find.Stage = FindStage::Reporting;
        ThePlatform().ShowMessage("Solution is found!", "Message:");
        break;
    case SearchOutcome::NotFound:
        ShowDialogBusy(false);
        Find.Stage = FindStage::Reporting;
        ThePlatform().ShowMessage("Solution can not be found!", "Message:");
        break;
    case SearchOutcome::Stopped: break;
    }
    EndDialog();
}

void HandleFindMail(const SolverMail& mail) {
    Platform& platform = ThePlatform();
    switch (mail.What) {
    case SolverMail::Kind::PreparingTables:
        platform.ShowSolutionStatus(PreparingTablesText);
        ShowDialogBusy(true);
        break;
    case SolverMail::Kind::TablesReady:
        ShowDialogBusy(false);
        platform.ShowSolutionStatus("1");
        break;
    case SolverMail::Kind::Length:
        // For Solve any position the length is that of each shorter solution found, and the bar
        // stays.
        platform.ShowSolutionStatus(StatusOf(mail.Value));
        if (!Find.AnyPosition) platform.ShowSolutionPosition(0);
        break;
    case SolverMail::Kind::FirstMove: platform.ShowSolutionPosition(mail.Value); break;
    case SolverMail::Kind::Done: Finish(mail.Result); break;
    }
}

void FinishHint(const SearchResult& result) {
    Hint.Job = 0;
    ShowHintPreparing(false);
    if (ColoursOf(Facelets) != Hint.Asked || Find.Stage != FindStage::Idle ||
        !CommandAllowed(CommandHint))
        return;
    switch (result.Outcome) {
    case SearchOutcome::Found:
        // As a turn by hand: animated at the set speed and recorded in the history.
        ClearInstantTurns();
        StartTurn(result.Moves.front());
        RecordMove();
        break;
    case SearchOutcome::NotFound:
        ThePlatform().ShowMessage("Solution can not be found!", "Message:");
        break;
    case SearchOutcome::AlreadySolved:
    case SearchOutcome::Stopped: break;
    }
}

void HandleHintMail(const SolverMail& mail) {
    switch (mail.What) {
    case SolverMail::Kind::PreparingTables: ShowHintPreparing(true); break;
    case SolverMail::Kind::TablesReady: ShowHintPreparing(false); break;
    case SolverMail::Kind::Done: FinishHint(mail.Result); break;
    case SolverMail::Kind::Length:
    case SolverMail::Kind::FirstMove: break;
    }
}

void FinishRandomPosition(const SearchResult& result) {
    RandomPosition.Job = 0;
    ShowWaitingForTables(RandomPosition.Preparing, false);
    if (SettledColours() != RandomPosition.Asked || Find.Stage != FindStage::Idle ||
        !CommandAllowed(CommandRandomPosition) || result.Outcome != SearchOutcome::Found)
        return;
    // The counter announces the turns, and the face markers hide while they run.
    StartGivenScramble(result.Moves);
    InvalidateCubeExtent();
    ThePlatform().UpdateWindow();
}

void HandleRandomPositionMail(const SolverMail& mail) {
    switch (mail.What) {
    case SolverMail::Kind::PreparingTables:
        ShowWaitingForTables(RandomPosition.Preparing, true);
        break;
    case SolverMail::Kind::TablesReady:
        ShowWaitingForTables(RandomPosition.Preparing, false);
        break;
    case SolverMail::Kind::Done: FinishRandomPosition(mail.Result); break;
    case SolverMail::Kind::Length:
    case SolverMail::Kind::FirstMove: break;
    }
}

} // namespace

// --- The engine and its mail ---

SolverEngine& SolutionEngine() {
    // Made on first use, and joined at the latest when the program ends.
    static SolverEngine engine;
    return engine;
}

void SetSolverNotifier(std::function<void()> notify) {
    Engine().Mail().SetNotifier(std::move(notify));
}

void DrainSolverMail() {
    // Handled one at a time from one queue: a message box that a piece opens runs a loop of its
    // own, which may drain again, and the later mail must still come after the earlier.
    for (SolverMail& mail : Engine().Mail().Take()) MailInHand.push_back(std::move(mail));
    while (!MailInHand.empty()) {
        const SolverMail mail = std::move(MailInHand.front());
        MailInHand.pop_front();
        // Each search's mail names it: what a stopped or replaced one still sends is dropped.
        if (mail.Job == 0) continue;
        if (mail.Job == Find.Job && Find.Stage == FindStage::Searching)
            HandleFindMail(mail);
        else if (mail.Job == Hint.Job)
            HandleHintMail(mail);
        else if (mail.Job == RandomPosition.Job)
            HandleRandomPositionMail(mail);
    }
}

void SetSolverTableCacheFile(const std::string& path) { Engine().SetTableCacheFile(path); }

void PreloadSolverTables() { Engine().PreloadTables(); }

void StopSolverWork() {
    Engine().StopAll();
    Engine().Join();
    (void)Engine().Mail().Take();
    MailInHand.clear();
    if (Find.Busy || TablesAwaited()) ThePlatform().ShowBusyCursor(false);
    Find = FindState{};
    Hint = HintState{};
    RandomPosition = RandomPositionState{};
}

// --- The search behind the dialog ---

namespace {

// Find and Solve any position share the dialog; only the search and its progress differ.
void RunSearchDialog(bool anyPosition) {
    // What undo took back can no longer be redone, whatever the outcome.
    CutRedoPart();
    // The search gets a copy; the live cube is not touched until its result is handled.
    const ColourSnapshot colours = ColoursOf(Facelets);
    const SolverJob job =
        anyPosition ? StartSolveAny(colours, SolveAnyBudgetMs) : Engine().StartFind(colours);
    if (job == 0) return;
    Find = {FindStage::Searching, job, anyPosition, false};
    ThePlatform().RunSolutionDialog();
    // However the dialog ended, its search is asked to end, and nothing it still says counts.
    Engine().Stop(job);
    ShowDialogBusy(false);
    Find = FindState{};
}

} // namespace

void RunFind() { RunSearchDialog(false); }

void RunSolveAny() { RunSearchDialog(true); }

void MakeHintTurn() {
    // One at a time: a second request while the first is searched adds nothing.
    if (Hint.Job != 0) return;
    Hint.Asked = ColoursOf(Facelets);
    Hint.Job = StartSolveAny(Hint.Asked, HintBudgetMs);
}

void MakeRandomPosition() {
    if (RandomPosition.Job != 0) return;
    // 45 bits of the program's generator, drawn one after another (in one expression their
    // order would be the compiler's).
    std::uint64_t seed = 0;
    for (int i = 0; i < 3; ++i) seed = seed << 15 | static_cast<std::uint64_t>(Rand());
    RandomPosition.Asked = SettledColours();
    RandomPosition.Job = Engine().StartRandomStateScramble(seed);
}

bool RandomPositionPending() { return RandomPosition.Job != 0; }

bool RandomPositionPreparingTables() { return RandomPosition.Preparing; }

bool SolutionDialogRunning() { return Find.Stage != FindStage::Idle; }

bool HintPending() { return Hint.Job != 0; }

bool HintPreparingTables() { return Hint.Preparing; }

void CancelFind() {
    // Only while the search runs: once its result is handled the message box is in front. A
    // result already sent but not yet handled is dropped: nothing recorded, the colours as they
    // were.
    if (Find.Stage != FindStage::Searching) return;
    Engine().Stop(Find.Job);
    Find.Job = 0;
    EndDialog();
}

} // namespace tesseron
