// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli turn: apply move codes to the solved cube or to a given colour line.

#include <cstdio>
#include <optional>

#include "cli/cli.h"
#include "model/facelet.h"
#include "model/moves.h"
#include "model/notation.h"

namespace tesseron::cli {

const char* const TurnUsage =
    "Usage: tesseron-cli turn [--from COLOURS] CODES...\n"
    "\n"
    "Applies move codes (0..17, separated by commas and/or spaces) to the solved cube, or to\n"
    "COLOURS, and prints the resulting colour line.\n"
    "\n"
    "  --from COLOURS  start position: 54 colour indices 0..5 separated by commas,\n"
    "                  facelets 0..53\n"
    "  --help          show this text\n";

int RunTurn(const std::vector<std::string>& args) {
    std::optional<ColourLine> from;
    std::string codeText;
    bool optionsDone = false;
    bool missing = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsDone && (a == "--help" || a == "-h")) {
            std::fputs(TurnUsage, stdout);
            return 0;
        }
        if (!optionsDone && a == "--") {
            optionsDone = true;
        } else if (const auto value =
                       optionsDone ? std::nullopt : OptionValue(args, i, "--from", missing)) {
            if (missing) return UsageError("turn: --from needs a colour line");
            ParseError error;
            from = ParseColourLine(*value, &error);
            if (!from) return UsageError("turn: " + error.Message);
        } else if (!optionsDone && a.size() > 1 && a[0] == '-' && (a[1] < '0' || a[1] > '9')) {
            return UsageError("turn: unknown option '" + a + "'");
        } else {
            codeText += a;
            codeText += ' ';
        }
    }
    ParseError error;
    const std::optional<std::vector<int>> codes = ParseMoveCodes(codeText, &error);
    if (!codes) return UsageError("turn: " + error.Message);

    FaceletArray cube;
    BuildSolved(cube);
    if (from) SetColours(cube, *from);
    for (int code : *codes) ApplyMove(cube, code);
    std::printf("%s\n", FormatColourLine(cube).c_str());
    return 0;
}

} // namespace tesseron::cli
