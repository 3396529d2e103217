// Sections: the search behind the dialog; its outcomes; the hint; Reverse.

#include "ui/solution.h"

#include <cstdio>
#include <string>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "base/platform.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/painter.h"
#include "solver/any_solve.h"
#include "solver/solver_thread.h"
#include "ui/commands.h"

namespace tesseron {

namespace {

// Searching: the worker runs and the dialog shows its progress. Reporting: the result's message
// box is up. Idle otherwise; a result or progress that arrives then is stale and dropped.
enum class FindStage { Idle, Searching, Reporting };

struct FindState {
    FindStage Stage = FindStage::Idle;
    unsigned Search = 0; // the number of the search in hand; posted work names its own
};

FindState Find;
SolverThread Worker;

// A hint is searched on a worker of its own, so that the first one, which may wait for the
// search's tables, never holds up the window. Its turn is made only if, when the answer comes,
// the cube shows the colours it was asked for and a hint is still allowed.
struct HintState {
    bool Pending = false;
    unsigned Number = 0; // the hint in hand; posted answers name their own
    ColourSnapshot Asked{};
};

HintState Hint;
SolverThread HintWorker;

// Behind the dialog the search may improve its answer a while; a hint must come at once.
constexpr int SolveAnyBudgetMs = 500;
constexpr int HintBudgetMs = 20;

std::string StatusOf(int length) {
    char text[32];
    std::snprintf(text, sizeof text, "Turns=%d", length);
    return text;
}

// The dialog ends: the painter may draw the cube again.
void EndDialog() {
    Find.Stage = FindStage::Idle;
    Painter.SearchRunning = 0;
    ThePlatform().EndSolutionDialog();
}

// --- Outcomes ---

void Finish(unsigned search, const SearchResult& result) {
    if (search != Find.Search || Find.Stage != FindStage::Searching) return;
    Worker.Wait();
    switch (result.Outcome) {
    case SearchOutcome::AlreadySolved: break;
    case SearchOutcome::Found:
        // Recorded at the position, the cube left solved: Undo steps back through the solution.
        for (int code : result.Moves) {
            RecordMoveCode(code);
            ApplyMove(code);
        }
        Find.Stage = FindStage::Reporting;
        ThePlatform().ShowMessage("Solution is found!", "Message:");
        break;
    case SearchOutcome::NotFound:
        Find.Stage = FindStage::Reporting;
        ThePlatform().ShowMessage("Solution can not be found!", "Message:");
        break;
    case SearchOutcome::Stopped: break;
    }
    EndDialog();
}

} // namespace

// --- The search behind the dialog ---

namespace {

// Find and Solve any position share the dialog; only the search and its progress differ.
void RunSearchDialog(bool anyPosition) {
    // What undo took back can no longer be redone, whatever the outcome.
    CutRedoPart();
    const unsigned search = ++Find.Search;
    Platform& platform = ThePlatform();
    SolverThread::Callbacks callbacks;
    // All run on the worker thread; they only post to the user-interface thread. For Solve any
    // position the length is that of each shorter solution found, and the bar stays.
    callbacks.LengthStarted = [&platform, search, anyPosition](int length) {
        platform.PostToUserInterface([search, length, anyPosition] {
            if (search != Find.Search || Find.Stage != FindStage::Searching) return;
            ThePlatform().ShowSolutionStatus(StatusOf(length));
            if (!anyPosition) ThePlatform().ShowSolutionPosition(0);
        });
    };
    callbacks.FirstMove = [&platform, search](int move) {
        platform.PostToUserInterface([search, move] {
            if (search == Find.Search && Find.Stage == FindStage::Searching)
                ThePlatform().ShowSolutionPosition(move);
        });
    };
    callbacks.Done = [&platform, search](const SearchResult& result) {
        platform.PostToUserInterface([search, result] { Finish(search, result); });
    };
    // The worker gets a copy; the live cube is not touched until the result is handled.
    const ColourSnapshot colours = ColoursOf(Facelets);
    const bool started = anyPosition
                             ? Worker.StartAny(colours, SolveAnyBudgetMs, std::move(callbacks))
                             : Worker.Start(colours, std::move(callbacks));
    if (!started) return;
    Find.Stage = FindStage::Searching;
    Painter.SearchRunning = 1;
    platform.RunSolutionDialog();
    // However the dialog ended, the worker is done before the next search can start.
    Worker.Stop();
    Worker.Wait();
    Find.Stage = FindStage::Idle;
    Painter.SearchRunning = 0;
}

} // namespace

void RunFind() { RunSearchDialog(false); }

void RunSolveAny() { RunSearchDialog(true); }

namespace {

void FinishHint(unsigned number, const SearchResult& result) {
    if (number != Hint.Number || !Hint.Pending) return;
    HintWorker.Wait();
    Hint.Pending = false;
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

} // namespace

void MakeHintTurn() {
    // One at a time: a second request while the first is searched adds nothing.
    if (Hint.Pending) return;
    const unsigned number = ++Hint.Number;
    Platform& platform = ThePlatform();
    SolverThread::Callbacks callbacks;
    callbacks.Done = [&platform, number](const SearchResult& result) {
        platform.PostToUserInterface([number, result] { FinishHint(number, result); });
    };
    Hint.Asked = ColoursOf(Facelets);
    Hint.Pending = HintWorker.StartAny(Hint.Asked, HintBudgetMs, std::move(callbacks));
}

bool HintPending() { return Hint.Pending; }

void StopSolverWork() {
    Worker.Stop();
    HintWorker.Stop();
    Worker.Wait();
    HintWorker.Wait();
    Hint.Pending = false;
    ++Hint.Number; // an answer still on its way is dropped
}

void CancelFind() {
    // Only while the search runs: once its result is handled the message box is in front. A
    // result already posted but not yet handled is dropped: nothing recorded, the colours as
    // they were.
    if (Find.Stage != FindStage::Searching) return;
    Worker.Stop();
    Worker.Wait();
    EndDialog();
}

// --- Reverse ---

void ReverseHistory() {
    MoveHistoryState& h = MoveHistory;
    std::vector<std::int8_t> reversed;
    reversed.reserve(static_cast<std::size_t>(h.HistoryLength));
    for (int k = h.HistoryLength; k >= 1; --k) {
        const int inverse = InverseMove(h.Entries[k]);
        ApplyMove(inverse);
        reversed.push_back(static_cast<std::int8_t>(inverse));
    }
    for (int k = 1; k <= h.HistoryLength; ++k) h.Entries[k] = reversed[k - 1];
}

} // namespace tesseron
