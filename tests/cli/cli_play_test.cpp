// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli play, run as a real process on the shipped replays and macros and on the
// malformed files of tests/data.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "model/facelet.h"
#include "model/moves.h"
#include "model/notation.h"
#include "support/temp_folder.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;

// Plays replay and macro files through the tool and compares the printed colour line with one
// computed in-process by applying the same codes to a cube. Shipped files come from the resources
// folder, malformed ones from the test data, and the fixture writes the rest into a temporary
// folder. A file's colour line, its resets and --from compete for the starting position, so many
// cases begin from a turned cube to show which one won.
const std::string Data = TESSERON_TEST_DATA "/";
const std::string Resources = TESSERON_RESOURCES "/";

using test::Cli;

// The cube begins solved, is replaced by the given start if there is one, and then takes the codes
// in order. The result has no newline, so it can be passed as the value of --from, while LineAfter
// adds the newline that the tool prints.
std::string ColoursAfter(const std::vector<int>& codes, const FaceletArray* from = nullptr) {
    FaceletArray cube;
    BuildSolved(cube);
    if (from) cube = *from;
    for (int c : codes) ApplyMove(cube, c);
    return FormatColourLine(cube);
}

// What play prints.
std::string LineAfter(const std::vector<int>& codes, const FaceletArray* from = nullptr) {
    return ColoursAfter(codes, from) + "\n";
}

// getline drops the newlines, so callers add one back when they compare a line with output. A file
// that does not open gives an empty list.
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CliPlay, TheShippedSolutionSolvesWhatTheShippedScramblePlays) {
    const auto scramble = Cli({"play", Resources + "Replay/Scramble.tsn"});
    EXPECT_EQ(scramble.Status, 0) << scramble.Err;
    EXPECT_EQ(scramble.Err, "");
    // A replay that starts with colours starts from that position, so the first line of the
    // solution file must be exactly where the scramble ends.
    EXPECT_EQ(scramble.Out, FileLines(Resources + "Replay/Solution.tsn").front() + "\n");

    const auto solution = Cli({"play", Resources + "Replay/Solution.tsn"});
    EXPECT_EQ(solution.Status, 0) << solution.Err;
    EXPECT_EQ(solution.Out, LineAfter({}));
}

// At the view at rest a macro's codes are the absolute ones.
TEST(CliPlay, ShippedMacrosTurnTheirCodesAtTheViewAtRest) {
    int played = 0;
    // Macros are numbered from 1 without gaps, and the loop stops at the first number that has no
    // file.
    for (int k = 1; fs::exists(Resources + "Macro/" + std::to_string(k) + ".mac"); ++k) {
        const std::string path = Resources + "Macro/" + std::to_string(k) + ".mac";
        SCOPED_TRACE(path);
        std::vector<std::string> lines = FileLines(path);
        std::vector<int> codes;
        for (size_t i = 1; i < lines.size(); ++i) codes.push_back(std::stoi(lines[i]));
        ASSERT_FALSE(codes.empty());
        const auto r = Cli({"play", path});
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, LineAfter(codes));
        // A macro that leaves the cube solved would also pass if play ignored its moves, so the
        // result must differ from solved.
        EXPECT_NE(r.Out, LineAfter({}));
        ++played;
    }
    // Without this count, a missing resources folder would end the loop at once and the test would
    // pass with nothing played.
    EXPECT_EQ(played, 6);
}

TEST(CliPlay, MalformedAndHandMadeFilesPlayAsTheProgramPlaysThem) {
    FaceletArray from;
    BuildSolved(from);
    // One turn makes the start differ from solved. A file that resets then ends elsewhere than a
    // file that plays on from the given start.
    ApplyMove(from, 7);
    const std::string fromLine = ColoursAfter({}, &from);
    // The same file can appear with both starts: replay_empty_first_line.tsn plays 12 and 1 from
    // whichever start it gets, while replay_reset_first.tsn gives up the turned start and ends as
    // if from solved. A macro with a title and no moves prints the start unchanged.
    const struct {
        std::string File;
        bool From; // start at fromLine instead of the solved cube
        std::string Expected;
    } cases[] = {
        // No colour line: a reset, then the moves.
        {"replay_53_colours.tsn", true, LineAfter({12, 1})},
        {"replay_55_colours.tsn", false, LineAfter({12, 1})},
        {"replay_colour_6.tsn", true, LineAfter({12, 1})},
        {"replay_removed_cubies.tsn", true, LineAfter({12, 1})},
        {"replay_reset_first.tsn", true, LineAfter({12, 1})},
        {"replay_move_first.tsn", true, LineAfter({12, 1})},
        {"replay_long_line.tsn", true, LineAfter({5, 12})},
        // Resets, low bytes, 18 and 100 passed over.
        {"replay_numbers.tsn", true, LineAfter({2, 13, 0, 12})},
        // Every line a move, from the start given.
        {"replay_empty_first_line.tsn", true, LineAfter({12, 1}, &from)},
        {"replay_empty_first_line.tsn", false, LineAfter({12, 1})},
        {"macro_resets.mac", true, LineAfter({1})},
        {"macro_title_only.mac", true, fromLine + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File + (c.From ? " from a turned cube" : ""));
        std::vector<std::string> args = {"play"};
        if (c.From) args.insert(args.end(), {"--from", fromLine});
        args.push_back(Data + c.File);
        const auto r = Cli(args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, c.Expected);
        EXPECT_EQ(r.Err, "");
    }
}

class CliPlayFiles : public ::testing::Test {
  protected:
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the tool is started. Binary mode writes the bytes as given.
    std::string Put(const std::string& name, const std::string& text) {
        std::ofstream(folder_ + name, std::ios::binary) << text;
        return folder_ + name;
    }
    test::TempFolder temp_{"cli-play"};
    // Members are initialised in the order they are declared, so temp_ has to stay above folder_,
    // which takes its path from it.
    const std::string folder_ = temp_.Path();
};

// A replay's colour line sets the start, whatever --from says.
TEST_F(CliPlayFiles, AColourLineWinsOverFrom) {
    // The file starts from the position after 4 and 9 and then plays 0. Had --from won, the output
    // would be the position after 15 and 0.
    const std::string path = Put("start.tsn", LineAfter({4, 9}) + "0\n");
    const auto r = Cli({"play", "--from=" + ColoursAfter({15}), path});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, LineAfter({4, 9, 0}));
}

// 1029 quarter turns of one slice: the first 1028 come back to the start, one more would not.
TEST_F(CliPlayFiles, OnlyTheQueuesRoomIsPlayed) {
    std::string moves;
    // Four quarter turns of a slice cancel out, and 1028 is 4 times 257. Playing all 1029 would
    // leave one turn over, and the output would be the position after a single 12.
    for (int i = 0; i < 1029; ++i) moves += "12\n";
    const auto replay = Cli({"play", Put("long.tsn", LineAfter({}) + moves)});
    EXPECT_EQ(replay.Status, 0) << replay.Err;
    EXPECT_EQ(replay.Out, LineAfter({}));
    const auto macro = Cli({"play", Put("long.mac", "Long\n" + moves)});
    EXPECT_EQ(macro.Status, 0) << macro.Err;
    EXPECT_EQ(macro.Out, LineAfter({}));
    // This run shows that one turn 12 does change the printed line, so the solved results above
    // mean that the last turn was dropped.
    const auto short_ = Cli({"play", Put("short.tsn", LineAfter({}) + "12\n")});
    EXPECT_EQ(short_.Out, LineAfter({12}));
}

TEST_F(CliPlayFiles, AFileThatCannotBeOpenedOrIsNoReplayFailsSayingWhy) {
    // A folder with a replay's extension exists but cannot be read as a file, which gives another
    // reason than a missing path.
    fs::create_directory(folder_ + "folder.tsn");
    const std::string words = Put("words.tsn", "3\nCheckerboard\n");
    const struct {
        std::string Path, Why; // Why: "" for a macro, whose reader tells no reason
    } cases[] = {
        {folder_ + "missing.tsn", "No such file or directory"},
        {folder_ + "missing.mac", ""},
        {folder_ + "folder.tsn", "Is a directory"},
        {words, "Not a replay: line 2 holds no number: \"Checkerboard\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        const auto r = Cli({"play", c.Path});
        // The command line itself is well formed here, so the status is 1. Status 2 is kept for
        // bad usage.
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("Cannot open file"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find(c.Why), std::string::npos) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    }
}

TEST(CliPlay, BadUsageIsOneLineOnStderr) {
    const std::string file = Data + "replay_reset_first.tsn";
    // The first list names its type so that the compiler can deduce the type of the whole braced
    // list, and the shorter lists after it are converted to that type. The cases are no file, two
    // files, an unknown option, a start of three values and --from without a value.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"play"},
                                                 {"play", file, file},
                                                 {"play", "--speed", file},
                                                 {"play", "--from", "1,2,3", file},
                                                 {"play", file, "--from"}}) {
        SCOPED_TRACE(args.size());
        const auto r = Cli(args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    }
}

// Without a display and with a platform plugin that does not exist, a Qt application could not
// start; play starts none.
TEST(CliPlay, NeedsNoDisplay) {
    // env removes the two display variables and sets the platform for the child process alone, so
    // the test's own environment stays as it was and needs no restoring.
    const auto r =
        test::RunCommand("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                          "QT_QPA_PLATFORM=no-such-platform", TESSERON_CLI, "play",
                                          Data + "replay_reset_first.tsn"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, LineAfter({12, 1}));
    EXPECT_EQ(r.Err, "");
}

TEST(CliPlay, HelpGoesToStdout) {
    const auto own = Cli({"play", "--help"});
    EXPECT_EQ(own.Status, 0);
    EXPECT_NE(own.Out.find("Usage: tesseron-cli play"), std::string::npos);
    const auto main = Cli({"--help"});
    EXPECT_NE(main.Out.find("  play "), std::string::npos);
}

} // namespace
} // namespace tesseron
