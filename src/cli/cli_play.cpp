// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli play: a replay or macro file played to its end at once, through the program's
// own reader and playback queue. Plain C++ without Qt: it needs no display.

#include <cstdio>
#include <optional>
#include <string>

#include "animation/playback.h"
#include "animation/turn.h"
#include "app/startup.h"
#include "cli/cli.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/notation.h"
#include "render/faces_in_view.h"
#include "ui/macro_files.h"
#include "ui/replay_files.h"

namespace tesseron::cli {

// Plays a whole replay or macro without waiting for a timer and prints the colours the cube ends
// with. RunPlay first reads all the arguments, then resets the shared core state, sets the start
// position and loads the file; PlayQueueToTheEnd then drives the queue and the turn animation
// until both are idle. The colour line is printed only after that loop, when no turn is left under
// way.
const char* const PlayUsage =
    "Usage: tesseron-cli play [--from COLOURS] FILE\n"
    "\n"
    "Plays a replay file (.tsn) or, when FILE ends in .mac, a macro file on the solved cube,\n"
    "or on COLOURS, as the program plays it, and prints the resulting colour line. A replay\n"
    "whose first line is a colour line starts from that position instead. A macro is turned\n"
    "for the view at rest (Front lower left, Right lower right, Top on top). Entries below 0\n"
    "reset the cube to solved, entries above 17 are passed over, and only the first 1028\n"
    "entries are played.\n"
    "\n"
    "  --from COLOURS  start position: 54 colour indices 0..5 separated by commas, or a\n"
    "                  facelet string of 54 letters U R F D L B\n"
    "  --help          show this text\n";

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test has to come first: for a shorter text the unsigned subtraction would wrap
    // round and compare would throw.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The timer's work without the timer: each entry in turn, each turn carried to its end.
void PlayQueueToTheEnd() {
    // Both conditions are needed: a turn still under way is carried to its end even when the queue
    // is no longer active. A tick is given only when no turn is running.
    while (PlaybackQueue.PlaybackActive || Animation.TurnCode != NoMove) {
        if (Animation.TurnCode != NoMove) {
            RequestInstantTurns();
            AdvanceTurn();
        } else {
            PlaybackTick();
        }
    }
}

} // namespace

int RunPlay(const std::vector<std::string>& args) {
    std::optional<ColourLine> from;
    std::optional<std::string> file;
    bool optionsDone = false;
    bool missing = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsDone && (a == "--help" || a == "-h")) {
            std::fputs(PlayUsage, stdout);
            return 0;
        }
        if (!optionsDone && a == "--") {
            // From here on nothing is read as an option, so a FILE whose name starts with '-' can
            // be given.
            optionsDone = true;
        } else if (const auto value =
                       optionsDone ? std::nullopt : OptionValue(args, i, "--from", missing)) {
            if (missing) return UsageError("play: --from needs a colour line");
            std::string error;
            // A later --from replaces an earlier one, whereas a second FILE is an error.
            from = ReadPosition(*value, error);
            if (!from) return UsageError("play: " + error);
        } else if (!optionsDone && a.size() > 1 && a[0] == '-') {
            // The size test above lets a lone "-" through as the file name.
            return UsageError("play: unknown option '" + a + "'");
        } else if (file) {
            return UsageError("play: unexpected argument '" + a + "' (one FILE only)");
        } else {
            file = a;
        }
    }
    if (!file) return UsageError("play: a replay or macro FILE is required");

    ResetCoreState();
    // Set before the file is loaded, so that a replay's own colour line can still replace this
    // position.
    if (from) SetCubeColours(*from);
    // The comparison minds case: "x.MAC" is read as a replay.
    if (EndsWith(*file, ".mac")) {
        const std::optional<MacroContents> macro = ReadMacro(*file);
        if (!macro) {
            std::fprintf(stderr, "tesseron-cli: play: Cannot open file '%s'\n", file->c_str());
            return ExitFailure;
        }
        AddMacro(*macro);
        // The faces of the view at rest.
        ShowFacesOfTheStartView();
        // Started only after the faces in view are set, because a macro is turned for the view.
        StartMacro(0);
    } else if (ReplayProblem problem; !LoadReplayFile(*file, &problem)) {
        std::fprintf(stderr, "tesseron-cli: play: Cannot open file '%s': %s\n", file->c_str(),
                     DescribeProblem(problem).c_str());
        return ExitFailure;
    }
    PlayQueueToTheEnd();
    std::printf("%s\n", FormatColourLine(Facelets).c_str());
    return 0;
}

} // namespace tesseron::cli
