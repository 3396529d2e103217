// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli scramble, run as a real process: the program's 40 random turns and the
// random-state scramble, each format telling the same scramble, and its refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "model/facelet.h"
#include "model/facelet_string.h"
#include "model/history.h"
#include "model/move_notation.h"
#include "model/moves.h"
#include "model/notation.h"
#include "model/random.h"
#include "solver/random_state.h"
#include "support/solver_tables.h"

namespace tesseron {
namespace {

using test::Cli;

// Checks a scramble by rebuilding it in-process: the printed codes must match what the model or
// solver produces for the same seed. The helpers build on each other: this one puts the command
// name in front, Printed runs it and strips the newline, and CodesOf parses the list.
// CheckFormatsAgree uses them to compare the formats of one seed and returns the codes for further
// checks. Fixed seeds make this possible, since each format is printed by a separate process.
std::vector<std::string> Scramble(std::vector<std::string> args) {
    args.insert(args.begin(), "scramble");
    return args;
}

// Expects a quiet success and returns the output without its last newline, ready to be compared or
// passed on as an argument. Failed expectations do not stop the function, so empty output is
// handled before back() or substr could go wrong on it.
std::string Printed(const std::vector<std::string>& args) {
    const auto r = Cli(Scramble(args));
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    EXPECT_TRUE(!r.Out.empty() && r.Out.back() == '\n') << r.Out;
    return r.Out.empty() ? r.Out : r.Out.substr(0, r.Out.size() - 1);
}

// A list that does not parse is reported with the parser's message and comes back empty, so the
// caller can go on.
std::vector<int> CodesOf(const std::string& list) {
    ParseError e;
    const auto codes = ParseMoveCodes(list, &e);
    EXPECT_TRUE(codes) << list << ": " << e.Message;
    return codes.value_or(std::vector<int>{});
}

// The scramble of the seed in all four formats: the same seed prints the same, the notation reads
// back to the codes' position, and the colours and facelets are that position. Returns the codes.
std::vector<int> CheckFormatsAgree(const std::vector<std::string>& mode, const std::string& seed) {
    // Joins the mode, the seed and the extra options, so the runs compared below differ in their
    // output format alone.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = mode;
        args.push_back("--seed");
        args.push_back(seed);
        args.insert(args.end(), more.begin(), more.end());
        return Printed(args);
    };
    const std::string notation = with({});
    EXPECT_EQ(with({"--format", "notation"}), notation);
    EXPECT_EQ(with({}), notation) << "the same seed, the same scramble";
    const std::vector<int> codes = CodesOf(with({"--format=codes"}));

    FaceletArray cube;
    BuildSolved(cube);
    for (int c : codes) ApplyMove(cube, c);
    NotationError e;
    const auto read = ParseMoves(notation, &e);
    EXPECT_TRUE(read) << notation << ": " << e.Message;
    FaceletArray byNotation;
    BuildSolved(byNotation);
    for (int c : read.value_or(std::vector<int>{})) ApplyMove(byNotation, c);
    // Positions are compared instead of codes, because a half turn such as U2 is two equal codes
    // and its notation does not tell their sense.
    EXPECT_EQ(ColoursOf(byNotation), ColoursOf(cube)) << notation;

    EXPECT_EQ(with({"--format", "colours"}), FormatColourLine(cube));
    // A cube that has no facelet string gives "?", which makes the comparison fail instead of
    // reading an empty optional.
    EXPECT_EQ(with({"--format", "facelets"}), FormatFaceletString(cube).value_or("?"));
    // The tool's own turn command agrees.
    EXPECT_EQ(Cli({"turn", notation}).Out, FormatColourLine(cube) + "\n");
    return codes;
}

TEST(CliScramble, PrintsTheTurnsCubeRandomChoosesForTheSeed) {
    const std::vector<int> codes = CheckFormatsAgree({}, "11");
    // The window's choice: the program's generator with that seed, from a fresh start.
    ResetHistory();
    // The history is cleared and the seed set before the first move is drawn. Each call then moves
    // the generator on, so the loop has to draw exactly as many moves as the tool does.
    SeedRandom(11);
    std::vector<int> expected;
    for (int i = 0; i < ScrambleTurns; ++i) expected.push_back(NextScrambleMove());
    EXPECT_EQ(codes, expected);
    // A tool that ignored its seed would print the same text twice.
    EXPECT_NE(Printed({"--seed", "12"}), Printed({"--seed", "11"}));
    // 4294967295 is the largest 32-bit seed and is accepted. One more is refused in the usage test
    // below.
    EXPECT_FALSE(Printed({"--seed", "4294967295", "--format", "codes"}).empty());
    // Without a seed the clock seeds it: forty turns all the same.
    const std::string unseeded = Printed({"--format", "codes"});
    EXPECT_EQ(CodesOf(unseeded).size(), static_cast<std::size_t>(ScrambleTurns));
}

TEST(CliScrambleRandomState, MakesThePositionOfTheSeedExactly) {
    for (const char* seed : {"1", "2026"}) {
        // The formats are checked first with the same mode, and the codes they agree on are used
        // for the exact comparison.
        const std::vector<int> codes = CheckFormatsAgree({"--random-state"}, seed);
        // The same scramble is made inside the test with the test's own solver tables, so equal
        // codes also mean that the tool's tables lead to the same answer.
        const RandomStateScramble s =
            MakeRandomStateScramble(test::NearTables(), std::stoull(seed));
        EXPECT_EQ(codes, s.Codes) << "seed " << seed;
        FaceletArray cube;
        BuildSolved(cube);
        for (int c : codes) ApplyMove(cube, c);
        // The colours must match sticker by sticker, so a cube that is right but turned as a whole
        // would fail.
        EXPECT_EQ(ColoursOf(cube), s.Position) << "seed " << seed;
    }
    EXPECT_NE(Printed({"--random-state", "--seed", "1"}),
              Printed({"--random-state", "--seed", "2"}));
}

TEST(CliScramble, BadUsageIsOneLineAndStatus2) {
    // An empty value after "--seed=" and a missing value after "--seed" get different messages.
    // "--random" is refused as unknown, so options cannot be shortened.
    const struct {
        std::vector<std::string> Args;
        const char* Mentions;
    } cases[] = {
        {{"--seed", "x"}, "--seed takes a number"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--seed=4294967296"}, "'4294967296'"},
        {{"--seed", "12a"}, "'12a'"},
        {{"--seed="}, "--seed takes a number"},
        {{"--seed"}, "--seed needs a number"},
        {{"--format", "png"}, "not 'png'"},
        {{"--random-state", "--format"}, "--format needs"},
        {{"--random"}, "unknown option '--random'"},
        {{"R", "U"}, "unexpected argument 'R'"},
    };
    for (const auto& c : cases) test::ExpectUsageError(Cli(Scramble(c.Args)), c.Mentions);
}

TEST(CliScramble, HelpGoesToStdoutAndTheToolNamesTheCommand) {
    const auto help = Cli({"scramble", "--help"});
    EXPECT_EQ(help.Status, 0);
    // The usage line must open the text, while the option and command names are searched for
    // anywhere in it.
    EXPECT_EQ(help.Out.rfind("Usage: tesseron-cli scramble", 0), 0u) << help.Out;
    EXPECT_NE(help.Out.find("--random-state"), std::string::npos);
    const auto main = Cli({"--help"});
    EXPECT_NE(main.Out.find("  scramble  "), std::string::npos) << main.Out;
}

} // namespace
} // namespace tesseron
