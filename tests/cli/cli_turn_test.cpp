// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli turn, run as a real process.

#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "model/facelet.h"
#include "model/moves.h"
#include "model/notation.h"

namespace tesseron {
namespace {

using test::Cli;

// Runs the command line tool through Cli and checks its exit status, stdout and stderr. The
// expected colour lines are computed in the test's own process: a solved cube, the move codes
// applied in order, then the formatted line with the newline that the tool prints. Bad input must
// leave stdout empty and name the offending argument on stderr.
std::string LineAfter(std::initializer_list<int> codes, const FaceletArray* from = nullptr) {
    FaceletArray cube;
    BuildSolved(cube);
    if (from) cube = *from;
    for (int c : codes) ApplyMove(cube, c);
    return FormatColourLine(cube) + "\n";
}

TEST(CliTurn, AppliesCodesGivenInAnyForm) {
    const std::string expected = LineAfter({0, 13, 8});
    for (const std::vector<std::string>& args : {std::vector<std::string>{"turn", "0,13,8"},
                                                 {"turn", "0", "13", "8"},
                                                 {"turn", "0, 13", "8"},
                                                 {"turn", "0 13 8"}}) {
        const auto r = Cli(args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, expected);
        EXPECT_EQ(r.Err, "");
    }
}

TEST(CliTurn, StartsFromAGivenColourLineAndUndoesItself) {
    const auto scrambled = Cli({"turn", "3,16,7,10"});
    ASSERT_EQ(scrambled.Status, 0);
    // The newline is cut off because the line goes back in as an argument.
    std::string line = scrambled.Out.substr(0, scrambled.Out.size() - 1);
    // The undo takes the codes backwards, each with its lowest bit flipped: 10, 7, 16, 3 become
    // 11, 6, 17, 2.
    const auto back = Cli({"turn", "--from", line, "11,6,17,2"});
    EXPECT_EQ(back.Status, 0) << back.Err;
    EXPECT_EQ(back.Out, LineAfter({}));
    const auto same = Cli({"turn", "--from=" + line});
    EXPECT_EQ(same.Out, scrambled.Out);
}

TEST(CliTurn, BadInputIsOneLineOnStderrAndStatus2) {
    // Removes the first value with its separator, then the newline, which leaves 53 of 54 values.
    std::string shortLine = LineAfter({}).substr(2);
    shortLine.pop_back();
    const struct {
        std::vector<std::string> Args;
        const char* Mentions;
    } cases[] = {
        {{"turn", "18"}, "'18'"},       {{"turn", "1,two"}, "'two'"},
        {{"turn", "-1"}, "'-1'"},       {{"turn", "--from", shortLine, "1"}, "53 values"},
        {{"turn", "--from"}, "--from"}, {{"turn", "--frobnicate", "1"}, "'--frobnicate'"},
        {{"spin", "1"}, "'spin'"},      {{}, "Usage"},
    };
    for (const auto& c : cases) {
        const auto r = Cli(c.Args);
        EXPECT_EQ(r.Status, 2) << c.Mentions;
        EXPECT_EQ(r.Out, "") << c.Mentions;
        EXPECT_NE(r.Err.find(c.Mentions), std::string::npos) << r.Err;
        // Without arguments the tool prints its usage, which may take several lines.
        if (!c.Args.empty()) {
            EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
        }
    }
}

TEST(CliTurn, HelpGoesToStdout) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"turn", "--help"}}) {
        const auto r = Cli(args);
        EXPECT_EQ(r.Status, 0);
        EXPECT_NE(r.Out.find("Usage: tesseron-cli"), std::string::npos);
    }
}

} // namespace
} // namespace tesseron
