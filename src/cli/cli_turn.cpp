// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli turn: apply move codes to the solved cube or to a given colour line.

#include <cstdio>
#include <optional>

#include "cli/cli.h"
#include "model/facelet.h"
#include "model/moves.h"
#include "model/notation.h"

namespace tesseron::cli {

// Applies a list of moves to a cube and prints the position that results. RunTurn takes its
// options from anywhere among the arguments and gathers everything else into one text, which
// ReadMoves then parses as a whole. Only when all the input has been read is the cube built:
// solved, recoloured if --from was given, then turned move by move. Bad input ends in a usage
// error, and a position that cannot be written in the chosen form ends in a failure status.
const char* const TurnUsage =
    "Usage: tesseron-cli turn [--from COLOURS] [--format colours|facelets] MOVES...\n"
    "\n"
    "Applies MOVES to the solved cube, or to COLOURS, and prints the resulting colour line\n"
    "(or, with --format facelets, the 54-letter facelet string). MOVES are move codes (0..17,\n"
    "separated by commas and/or spaces) or cubers' notation such as \"R U R' U'\".\n"
    "\n"
    "  --from COLOURS  start position: 54 colour indices 0..5 separated by commas,\n"
    "                  facelets 0..53; or a facelet string of 54 letters U R F D L B\n"
    "  --format FORM   what to print: colours (the default) or facelets\n"
    "  --help          show this text\n";

int RunTurn(const std::vector<std::string>& args) {
    std::optional<ColourLine> from;
    OutputFormat format = OutputFormat::Colours;
    std::string codeText;
    bool optionsDone = false;
    bool missing = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsDone && (a == "--help" || a == "-h")) {
            std::fputs(TurnUsage, stdout);
            return 0;
        }
        // After "--" the option tests are skipped, OptionValue included, so even "--from" would be
        // added to the move text and would not swallow the argument behind it.
        if (!optionsDone && a == "--") {
            optionsDone = true;
        } else if (const auto value =
                       optionsDone ? std::nullopt : OptionValue(args, i, "--from", missing)) {
            if (missing) return UsageError("turn: --from needs a colour line");
            std::string error;
            from = ReadPosition(*value, error);
            if (!from) return UsageError("turn: " + error);
        } else if (const auto form =
                       optionsDone ? std::nullopt : OptionValue(args, i, "--format", missing)) {
            if (missing) return UsageError("turn: --format needs colours or facelets");
            const auto f = ParseFormat(*form);
            // An empty optional is unequal to both values, so unknown words are refused here
            // together with codes and notation.
            if (f != OutputFormat::Colours && f != OutputFormat::Facelets)
                return UsageError("turn: --format takes colours or facelets, not '" + *form + "'");
            format = *f;
        } else if (!optionsDone && a.size() > 1 && a[0] == '-' && (a[1] < '0' || a[1] > '9')) {
            // A dash followed by a digit does not come here: "-1" is kept as move text and left to
            // ReadMoves to judge.
            return UsageError("turn: unknown option '" + a + "'");
        } else {
            codeText += a;
            // The space keeps separate arguments apart: "turn 1 2" must read as the moves 1 and 2,
            // not as 12.
            codeText += ' ';
        }
    }
    std::string error;
    const std::optional<std::vector<int>> codes = ReadMoves(codeText, error);
    if (!codes) return UsageError("turn: " + error);

    FaceletArray cube;
    BuildSolved(cube);
    if (from) SetColours(cube, *from);
    for (int code : *codes) ApplyMove(cube, code);
    const std::optional<std::string> text = FormatPosition(cube, format, error);
    if (!text) {
        std::fprintf(stderr, "tesseron-cli: turn: %s\n", error.c_str());
        return ExitFailure;
    }
    std::printf("%s\n", text->c_str());
    return 0;
}

} // namespace tesseron::cli
