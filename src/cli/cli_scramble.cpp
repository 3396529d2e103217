// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli scramble: the program's own 40-turn scramble, or a random-state one. Plain C++
// without Qt.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/random.h"
#include "solver/any_solve.h"
#include "solver/random_state.h"

namespace tesseron::cli {

// Turns a seed into a list of move codes and prints either that list or the position it leads to.
// RunScramble reads the options, settles the seed and takes the codes from ProgramScramble or
// RandomStateCodes; both return the same kind of list, so the printing after them is shared. Codes
// and notation are written from the list itself, while colours and facelets first need the turns
// applied to a solved cube. ProgramScramble draws from a generator and a history kept outside it,
// so it has to reset both before its first turn.
const char* const ScrambleUsage =
    "Usage: tesseron-cli scramble [--random-state] [--seed N] "
    "[--format notation|codes|colours|facelets]\n"
    "\n"
    "Prints a scramble: 40 random turns chosen as Cube > Random chooses them, or with\n"
    "--random-state the turns that make, from the solved cube, a position drawn with equal\n"
    "chances among all those of a real cube (the inverse of its near-optimal solution, as\n"
    "competition scramblers make them). The same seed gives the same scramble; without\n"
    "--seed the clock (whole seconds) seeds it.\n"
    "\n"
    "The tables behind --random-state are those of solve --any, kept between runs in the\n"
    "user's cache folder ($XDG_CACHE_HOME/tesseron, else ~/.cache/tesseron).\n"
    "\n"
    "  --random-state  a random-state scramble\n"
    "  --seed N        the seed, 0..4294967295\n"
    "  --format FORM   what to print: notation (the default, half turns as cubers write\n"
    "                  them), codes (move codes 0..17 separated by commas), or the position\n"
    "                  the scramble makes: colours (its colour line) or facelets (its\n"
    "                  54-letter facelet string)\n"
    "  --help          show this text\n";

namespace {

struct ScrambleOptions {
    bool RandomState = false;
    std::optional<std::uint32_t> Seed;
    OutputFormat Format = OutputFormat::Notation;
};

// Returns 0 and fills the options, or the exit status of a usage error (already reported);
// -1 asks for the help text.
int ParseOptions(const std::vector<std::string>& args, ScrambleOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return -1;
        if (a == "--random-state") {
            o.RandomState = true;
            continue;
        }
        // OptionValue returns an empty string, not nullopt, when the option is last with no value,
        // so its branch is still entered and missing has to be tested before the value is used.
        bool missing = false;
        if (const auto seed = OptionValue(args, i, "--seed", missing)) {
            if (missing) return UsageError("scramble: --seed needs a number");
            std::uint32_t n = 0;
            const auto [end, ec] = std::from_chars(seed->data(), seed->data() + seed->size(), n);
            // The whole text must be one number in range: "12x" stops at the x and leaves end
            // short of the text's end, and 4294967296 sets ec because it does not fit 32 bits.
            if (seed->empty() || ec != std::errc() || end != seed->data() + seed->size())
                return UsageError("scramble: --seed takes a number 0..4294967295, not '" + *seed +
                                  "'");
            o.Seed = n;
        } else if (const auto form = OptionValue(args, i, "--format", missing)) {
            if (missing)
                return UsageError(
                    "scramble: --format needs notation, codes, colours or "
                    "facelets");
            const auto f = ParseFormat(*form);
            if (!f)
                return UsageError(
                    "scramble: --format takes notation, codes, colours or facelets, not '" + *form +
                    "'");
            o.Format = *f;
        } else if (a.size() > 1 && a[0] == '-') {
            return UsageError("scramble: unknown option '" + a + "'");
        } else {
            return UsageError("scramble: unexpected argument '" + a + "'");
        }
    }
    return 0;
}

// The window's Random: the program's generator, its turns never undoing the one before.
std::vector<int> ProgramScramble(std::uint32_t seed) {
    ResetHistory(); // the turn before the first is that of a fresh start
    // Seeding has to come before the first NextScrambleMove, or the turns would depend on earlier
    // draws and one seed would no longer name one scramble.
    SeedRandom(seed);
    std::vector<int> codes;
    for (int i = 0; i < ScrambleTurns; ++i) codes.push_back(NextScrambleMove());
    return codes;
}

// An empty optional means that the tables could not be had, which RunScramble reports as a
// failure. The same seed is handed on to the solver's own scramble maker.
std::optional<std::vector<int>> RandomStateCodes(std::uint32_t seed) {
    const std::string folder = CacheFolder();
    // With no cache folder the path stays empty instead of becoming "/" plus the file name, which
    // would point into the root folder.
    const LoadedTables<NearOptimalTables> tables =
        LoadNearOptimalTables(folder.empty() ? folder : folder + "/" + NearOptimalTableFileName);
    if (!tables.Tables) return std::nullopt;
    return MakeRandomStateScramble(*tables.Tables, seed).Codes;
}

} // namespace

int RunScramble(const std::vector<std::string>& args) {
    ScrambleOptions options;
    const int parsed = ParseOptions(args, options);
    // The help request has to be caught before the test for non-zero below, which would return -1
    // as the exit status.
    if (parsed == -1) {
        std::fputs(ScrambleUsage, stdout);
        return 0;
    }
    if (parsed != 0) return parsed;

    // The optional keeps --seed 0 apart from no seed at all: 0 is used as given, and the clock
    // counts only when the option is absent.
    const std::uint32_t seed = options.Seed.value_or(ClockSeed());
    const std::optional<std::vector<int>> codes =
        options.RandomState ? RandomStateCodes(seed) : ProgramScramble(seed);
    if (!codes) {
        std::fprintf(stderr, "tesseron-cli: scramble: the solver's tables could not be made\n");
        return ExitFailure;
    }
    // These two forms describe the turns, not the cube, so they return before a cube is built.
    if (options.Format == OutputFormat::Codes || options.Format == OutputFormat::Notation) {
        std::printf("%s\n", FormatMoveList(*codes, options.Format).c_str());
        return 0;
    }
    FaceletArray cube;
    BuildSolved(cube);
    for (int code : *codes) ApplyMove(cube, code);
    std::string error;
    const std::optional<std::string> text = FormatPosition(cube, options.Format, error);
    if (!text) {
        std::fprintf(stderr, "tesseron-cli: scramble: %s\n", error.c_str());
        return ExitFailure;
    }
    std::printf("%s\n", text->c_str());
    return 0;
}

} // namespace tesseron::cli
