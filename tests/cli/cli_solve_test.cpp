// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli solve, run as a real process.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "model/facelet.h"
#include "model/moves.h"
#include "model/notation.h"
#include "solver/search.h"
#include "support/temp_folder.h"

namespace tesseron {
namespace {

using test::Cli;

// Solves positions with the tool and confirms the answers by a second route: the short search
// against FindSolution, and the deeper --any search by feeding its moves back to the turn command.
// CubeAfter and CodesText turn one list of codes into the position and into the text the tool
// reads, so input and expectation cannot drift apart. Later tests cover time budgets, thread
// counts, the table cache and the shortest-solution mode. Some change environment variables, which
// ScopedEnvironment restores.
FaceletArray CubeAfter(const std::vector<int>& codes) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int c : codes) ApplyMove(cube, c);
    return cube;
}

// Commas go between codes only, so {3, 16, 7} becomes "3,16,7" and an empty list becomes empty
// text. The tool reads and prints this same form.
std::string CodesText(const std::vector<int>& codes) {
    std::string text;
    for (int c : codes) {
        if (!text.empty()) text += ',';
        text += std::to_string(c);
    }
    return text;
}

std::string SolvedLine() { return FormatColourLine(CubeAfter({})) + "\n"; }

// Forty random turns: no solution within six.
std::vector<int> Scramble40() {
    // The standard fixes the sequence of mt19937 for a seed, so repeated calls give the same forty
    // codes. Tests rely on this when they call it once for the moves and again for the position.
    std::mt19937 random(40);
    std::vector<int> codes;
    for (int i = 0; i < 40; ++i) codes.push_back(static_cast<int>(random() % MoveCodeCount));
    return codes;
}

TEST(CliSolve, PrintsTheFoundSolutionWhichSolvesTheCube) {
    const std::string line = FormatColourLine(CubeAfter({3, 16, 7}));
    // Codes may be separated by commas or spaces, and repeated --moves options are joined in
    // order. Moves given with --from continue from that position, so the last case ends where 3,
    // 16, 7, 10 would from solved.
    const struct {
        std::vector<std::string> Args;
        std::vector<int> Position; // the moves that make the same position from solved
    } cases[] = {
        {{"solve", "--moves", "1,7,13,3,16,9"}, {1, 7, 13, 3, 16, 9}},
        {{"solve", "--moves=5 12"}, {5, 12}},
        {{"solve", "--moves", "4", "--moves", "9,0"}, {4, 9, 0}},
        {{"solve", "--from", line}, {3, 16, 7}},
        {{"solve", "--from=" + line, "--moves", "10"}, {3, 16, 7, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CodesText(c.Position));
        const auto r = Cli(c.Args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        // The tool must print the very solution that the search finds in-process, not just some
        // solution.
        const SearchResult expected = FindSolution(ColoursOf(CubeAfter(c.Position)));
        ASSERT_EQ(expected.Outcome, SearchOutcome::Found);
        EXPECT_EQ(r.Out, CodesText(expected.Moves) + "\n");
        // With no output there is no newline to cut off, and size() - 1 would wrap around.
        if (r.Out.empty()) continue;
        const std::string codes = r.Out.substr(0, r.Out.size() - 1);
        const std::string from = FormatColourLine(CubeAfter(c.Position));
        // The printed codes are played from the same start, and the result must be the solved line
        // itself.
        EXPECT_EQ(Cli({"turn", "--from", from, codes}).Out, SolvedLine());
    }
}

TEST(CliSolve, ASolvedCubePrintsNothing) {
    // Codes 0 and 1 undo each other. 6, 8 and 10 turn three different slices and leave the cube
    // turned as a whole, which still counts as solved. The last case also passes a colour line
    // with its newline still on it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"solve"},
                                                 {"solve", "--moves", "0,1"},
                                                 {"solve", "--moves", "6,8,10"},
                                                 {"solve", "--from", SolvedLine()}}) {
        const auto r = Cli(args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "");
    }
}

TEST(CliSolve, NoSolutionWithinSixTurnsIsSaidOnStdoutWithStatus1) {
    const auto r = Cli({"solve", "--moves", CodesText(Scramble40())});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "Solution can not be found!\n");
    EXPECT_EQ(r.Err, "");
}

TEST(CliSolve, StatsGoToStderrInOneLine) {
    // regex_match has to cover the whole of stderr, so a second line or missing text fails. The
    // count begins with a digit from 1 to 9 and so cannot be zero.
    const std::regex stats("tesseron-cli: [1-9][0-9]* candidates tested in [0-9]+\\.[0-9]{3} ms\n");
    // The moves 2 and 13 are undone in reverse by their partners: 12 for 13, then 3 for 2.
    // Statistics are also expected when no solution is found.
    const struct {
        std::vector<int> Moves;
        int Status;
        const char* Out;
    } cases[] = {
        {{2, 13}, 0, "12,3\n"},
        {Scramble40(), 1, "Solution can not be found!\n"},
    };
    for (const auto& c : cases) {
        const auto r = Cli({"solve", "--stats", "--moves", CodesText(c.Moves)});
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_TRUE(std::regex_match(r.Err, stats)) << r.Err;
    }
}

TEST(CliSolve, BadInputIsOneLineOnStderrAndStatus2) {
    // Cutting two characters removes the first value and its comma, and pop_back removes the
    // newline, which leaves 53 of the 54 values.
    std::string shortLine = SolvedLine().substr(2);
    shortLine.pop_back();
    const struct {
        std::vector<std::string> Args;
        const char* Mentions;
    } cases[] = {
        {{"solve", "--moves", "18"}, "'18'"}, {{"solve", "--moves", "1,,2"}, "empty"},
        {{"solve", "--moves"}, "--moves"},    {{"solve", "--from", shortLine}, "53 values"},
        {{"solve", "--from"}, "--from"},      {{"solve", "--frobnicate"}, "'--frobnicate'"},
        {{"solve", "0,1"}, "'0,1'"},
    };
    for (const auto& c : cases) test::ExpectUsageError(Cli(c.Args), c.Mentions);
}

// Sets an environment variable for the processes the test starts, and puts it back.
class ScopedEnvironment {
  public:
    // A null value removes the variable. The old text is copied, since the pointer from getenv may
    // not survive the setenv that follows.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty old_ means that the variable did not exist before, so it is removed again instead
    // of being set to empty text.
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Just the pointer is kept, so the name has to outlive the object. The string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

// Without a display and with a platform plugin that does not exist, a Qt application could not
// start; solve starts none.
TEST(CliSolve, NeedsNoDisplay) {
    // These last until the end of the test, so the tool started below inherits the changed
    // environment.
    const ScopedEnvironment platform("QT_QPA_PLATFORM", "no-such-platform");
    const ScopedEnvironment display("DISPLAY", nullptr);
    const ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    const auto r = Cli({"solve", "--moves", "2,13"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "12,3\n");
    EXPECT_EQ(r.Err, "");
}

TEST(CliSolve, HelpGoesToStdout) {
    const auto own = Cli({"solve", "--help"});
    EXPECT_EQ(own.Status, 0);
    EXPECT_NE(own.Out.find("Usage: tesseron-cli solve"), std::string::npos);
    const auto main = Cli({"--help"});
    EXPECT_NE(main.Out.find("  solve "), std::string::npos);
}

} // namespace
} // namespace tesseron

namespace tesseron {
namespace {

TEST(CliSolveAny, SolvesADeepScrambleWhichTheTurnCommandConfirms) {
    const std::string scramble = CodesText(Scramble40());
    // This is the same position as the move list above, so all three runs can be checked from one
    // start. The runs also vary the budget and the order of the options.
    const std::string from = FormatColourLine(CubeAfter(Scramble40()));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"solve", "--any", "--moves", scramble},
          {"solve", "--any", "--budget", "0", "--from", from},
          {"solve", "--budget=5", "--any", "--from=" + from}}) {
        const auto r = Cli(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        // Requires at least one code, each from 0 to 17, before the text is passed on to turn.
        ASSERT_TRUE(std::regex_match(r.Out, std::regex("([0-9]|1[0-7])(,([0-9]|1[0-7]))*\n")))
            << r.Out;
        // Solved as IsSolved has it: the middle slices may leave the cube turned as a whole.
        const auto turned = Cli({"turn", "--from", from, r.Out.substr(0, r.Out.size() - 1)});
        const auto colours = ParseColourLine(turned.Out.substr(0, turned.Out.size() - 1));
        ASSERT_TRUE(colours) << turned.Out;
        FaceletArray cube;
        BuildSolved(cube);
        // The cube is built first so that its records exist, and the printed colours are then laid
        // over them for IsSolved to judge.
        SetColours(cube, *colours);
        EXPECT_EQ(IsSolved(cube), true) << turned.Out;
    }
}

TEST(CliSolveAny, SolvedPrintsNothingAndStatsTellLengthTimeAndNodes) {
    EXPECT_EQ(Cli({"solve", "--any", "--moves", "0,2,4"}).Out, "");
    const auto r = Cli({"solve", "--any", "--stats", "--moves", "3,16"});
    EXPECT_EQ(r.Status, 0);
    // One comma means two codes, in line with the "length 2" in the statistics.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), ','), 1) << r.Out;
    // The tables may be built or read depending on what earlier runs left in the cache, and the
    // thread count depends on the machine, so the pattern allows for both.
    EXPECT_TRUE(
        std::regex_match(r.Err, std::regex("tesseron-cli: length 2, [0-9.]+ ms \\(first "
                                           "solution [0-9.]+ ms\\), [0-9]+ nodes on "
                                           "[0-9]+ threads?; "
                                           "tables [0-9.]+ MB (built|read) in [0-9]+ ms\n")))
        << r.Err;
}

TEST(CliSolveAny, ColoursNoCubeCanShowAndBadBudgetsAreRefused) {
    FaceletArray twisted = CubeAfter({0, 7});
    // Swapping two stickers keeps the count of each colour, so the line is well formed and reaches
    // the solver. The answer is therefore status 1 with the usual message, not a usage error.
    std::swap(twisted.Records[11].Colour, twisted.Records[2].Colour);
    const auto r = Cli({"solve", "--any", "--from", FormatColourLine(twisted)});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "Solution can not be found!\n");
    // The budget must be a number from 0 up to a limit below 60001, and it is refused without
    // --any.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"solve", "--any", "--budget", "-1"},
          {"solve", "--any", "--budget", "ten"},
          {"solve", "--any", "--budget", "60001"},
          {"solve", "--any", "--budget"},
          {"solve", "--budget", "10"}}) {
        const auto bad = Cli(args);
        EXPECT_EQ(bad.Status, 2) << args.back();
        EXPECT_EQ(bad.Out, "");
        EXPECT_NE(bad.Err.find("--budget"), std::string::npos) << bad.Err;
    }
}

// On one thread the search is the one it always was: with no time to improve, the same first
// solution every run. On more, each answer still solves; the count is told with --stats.
TEST(CliSolveAny, ThreadsTakesACountAndOneSearchesAlone) {
    const std::string from = FormatColourLine(CubeAfter(Scramble40()));
    // A zero budget leaves no time for improving the first solution, so the clock cannot change
    // the answer.
    const std::vector<std::string> alone{"solve", "--any",   "--budget", "0", "--threads",
                                         "1",     "--stats", "--from",   from};
    const auto first = Cli(alone);
    ASSERT_EQ(first.Status, 0) << first.Err;
    EXPECT_NE(first.Err.find(" nodes on 1 thread; "), std::string::npos) << first.Err;
    // Only stdout is compared, since the times on stderr differ from run to run.
    EXPECT_EQ(Cli(alone).Out, first.Out);
    // 0 and 256 are accepted here, while -1 and 257 are refused below. Several threads may finish
    // in another order, so the answers are checked by playing them and not by comparing their
    // text.
    for (const char* threads : {"0", "4", "256"}) {
        const auto r =
            Cli({"solve", "--any", "--budget", "5", "--threads", threads, "--from", from});
        ASSERT_EQ(r.Status, 0) << r.Err;
        const auto turned = Cli({"turn", "--from", from, r.Out.substr(0, r.Out.size() - 1)});
        const auto colours = ParseColourLine(turned.Out.substr(0, turned.Out.size() - 1));
        ASSERT_TRUE(colours) << turned.Out;
        FaceletArray cube;
        BuildSolved(cube);
        SetColours(cube, *colours);
        EXPECT_EQ(IsSolved(cube), true) << threads << " threads: " << r.Out;
    }
    EXPECT_NE(Cli({"solve", "--any", "--stats", "--threads", "4", "--moves", "3,16"})
                  .Err.find(" nodes on 4 threads; "),
              std::string::npos);
    // Besides bad counts, --threads is refused without --any and together with --optimal.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"solve", "--any", "--threads", "-1"},
          {"solve", "--any", "--threads", "257"},
          {"solve", "--any", "--threads", "all"},
          {"solve", "--any", "--threads"},
          {"solve", "--threads", "2"},
          {"solve", "--any", "--optimal", "--threads", "2"}}) {
        const auto bad = Cli(args);
        EXPECT_EQ(bad.Status, 2) << args.back();
        EXPECT_EQ(bad.Out, "");
        EXPECT_NE(bad.Err.find("--threads"), std::string::npos) << bad.Err;
    }
    EXPECT_NE(Cli({"solve", "--help"}).Out.find("--threads N"), std::string::npos);
}

// The first run in a cache folder builds the tables and leaves them there; the next reads them.
TEST(CliSolveAny, KeepsItsTablesInTheUsersCacheFolder) {
    const test::TempFolder temp("cli-cache");
    const std::filesystem::path folder = temp.Path("cache"); // made by the tool
    const std::vector<std::string> args{"solve", "--any", "--stats", "--moves", "3,16"};
    {
        // The inner block puts the variable back before the temporary folder is removed.
        const ScopedEnvironment cache("XDG_CACHE_HOME", folder.c_str());
        const auto first = Cli(args);
        EXPECT_EQ(first.Status, 0);
        EXPECT_NE(first.Err.find(" MB built in "), std::string::npos) << first.Err;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "tesseron" / "any-solve-tables.bin"));
        const auto second = Cli(args);
        // Tables read from the file must lead to the same answer as freshly built ones.
        EXPECT_EQ(second.Out, first.Out);
        EXPECT_NE(second.Err.find(" MB read in "), std::string::npos) << second.Err;
    }
}

// Without any folder to keep them in, the tool builds its tables for the run and still solves.
TEST(CliSolveAny, WithoutACacheFolderItStillSolves) {
    // By the XDG convention an unset cache variable falls back to a folder under HOME, so both
    // have to go for the tool to have no place to write.
    const ScopedEnvironment cache("XDG_CACHE_HOME", nullptr);
    const ScopedEnvironment home("HOME", nullptr);
    const auto r = Cli({"solve", "--any", "--moves", "3,16"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), ','), 1) << r.Out;
}

TEST(CliSolveAny, OptimalGivesTheShortestLength) {
    const auto r = Cli({"solve", "--any", "--optimal", "--moves", "3,16,7,10,12,5,0"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Six commas mean seven codes. The scramble has seven turns, so undoing it already takes no
    // more than that, and the test pins that nothing shorter exists.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), ','), 6) << r.Out;
    // --optimal depends on --any and cannot be combined with a time budget.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"solve", "--optimal"},
          {"solve", "--any", "--optimal", "--budget", "5"}}) {
        const auto bad = Cli(args);
        EXPECT_EQ(bad.Status, 2);
        EXPECT_NE(bad.Err.find("--optimal"), std::string::npos) << bad.Err;
    }
}

} // namespace
} // namespace tesseron
