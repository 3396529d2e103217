// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli reading cubers' notation and the facelet string, and printing them with --format,
// run as a real process.

#include <gtest/gtest.h>

#include <algorithm>

#include "cli/cli_run.h"
#include "model/facelet.h"
#include "model/facelet_string.h"
#include "model/moves.h"
#include "model/notation.h"

namespace tesseron {
namespace {

using test::Cli;

// Compares whole command outputs for moves written in letters and positions written as facelets.
// Expected text comes from a hand-written facelet string, from another run of the tool, or from a
// pair of formats that must agree. Each test starts its own processes, and the refusals at the end
// share one check of status, streams and message.
const char* const Sexy = "R U R' U'";

TEST(CliNotation, ReadsNotationAndFaceletsAndPrintsEachFormat) {
    const std::string sexyFacelets = "UULUUFUUFRRUBRRURRFFDFFUFFFDDRDDDDDDBLLLLLLLLBRRBBBBBB";
    // With no moves after the position, turn prints the start itself as a colour line. That output
    // then serves as the expected text for runs that reach the same position through notation.
    const auto viaCodes = Cli({"turn", "--from", sexyFacelets});
    ASSERT_EQ(viaCodes.Status, 0) << viaCodes.Err;
    const std::string sexyColours = viaCodes.Out;

    // R U R' U' done six times returns to solved, and U R U' R' undoes it once. Moves may come as
    // one argument or as several, and without --format turn prints colours.
    const struct {
        std::vector<std::string> Args;
        std::string Out;
    } cases[] = {
        {{"turn", Sexy, "--format", "facelets"}, sexyFacelets + "\n"},
        {{"turn", Sexy}, sexyColours},
        {{"turn", "--format=colours", "R", "U", "R'", "U'"}, sexyColours},
        {{"turn", "(R U R' U')6", "--format", "facelets"}, std::string(SolvedFaceletString) + "\n"},
        {{"turn", "--from", sexyFacelets, "U R U' R'", "--format", "facelets"},
         std::string(SolvedFaceletString) + "\n"},
        // The facelet string with white space between its faces.
        {{"turn", "--from", "UUUUUUUUU RRRRRRRRR FFFFFFFFF DDDDDDDDD LLLLLLLLL BBBBBBBBB", "R",
          "--format", "facelets"},
         "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB\n"},
        {{"solve", "--moves", Sexy, "--format", "notation"}, "U R U' R'\n"},
        {{"solve", "--from", sexyFacelets, "--format=notation"}, "U R U' R'\n"},
        {{"solve", "--any", "--from", sexyFacelets, "--format", "notation"}, "U R U' R'\n"},
    };
    for (const auto& c : cases) {
        const auto r = Cli(c.Args);
        EXPECT_EQ(r.Status, 0) << c.Args[1] << ": " << r.Err;
        EXPECT_EQ(r.Out, c.Out) << c.Args[1];
        EXPECT_EQ(r.Err, "") << c.Args[1];
    }
}

TEST(CliNotation, SolveCodesAndNotationNameTheSameMoves) {
    const auto codes = Cli({"solve", "--moves", "R U2 M'", "--format", "codes"});
    // Undoing R U2 M' reverses the order and the senses, which gives M U2 R'.
    const auto notation = Cli({"solve", "--moves", "R U2 M'", "--format", "notation"});
    ASSERT_EQ(codes.Status, 0) << codes.Err;
    ASSERT_EQ(notation.Status, 0) << notation.Err;
    // A half turn prints as cubers write it, whichever sense its two codes have.
    EXPECT_EQ(notation.Out, "M U2 R'\n");
    // The default stays codes.
    EXPECT_EQ(Cli({"solve", "--moves", "R U2 M'"}).Out, codes.Out);
    // Finding no character outside digits, commas and the newline shows that codes were printed,
    // not letters.
    EXPECT_EQ(codes.Out.find_first_not_of("0123456789,\n"), std::string::npos) << codes.Out;
}

TEST(CliNotation, RenderTakesNotationAndFacelets) {
    const std::string png = testing::TempDir() + "cli_notation_render.png";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"render", "--moves", "(R U R' U')3", "-o", png},
          {"render", "--from", std::string(SolvedFaceletString), "-o", png}}) {
        const auto r = Cli(args);
        EXPECT_EQ(r.Status, 0) << args[2] << ": " << r.Err;
    }
}

TEST(CliNotation, BadNotationOrFaceletsIsOneLineAndStatus2) {
    // The last sticker, a B, becomes an R, so there are ten R and eight B, and the letter count
    // gives the string away.
    std::string twoRedCorners(SolvedFaceletString);
    twoRedCorners[53] = 'R';
    // Columns count from 1 and include spaces: in "R Q" the Q is the third character. turn refuses
    // notation because it prints a position, and solve refuses facelets because it prints moves.
    const struct {
        std::vector<std::string> Args;
        const char* Mentions;
    } cases[] = {
        {{"turn", "R Q"}, "'Q' at column 3"},
        {{"solve", "--moves", "R U X'"}, "'X'' at column 5"},
        {{"render", "--moves", "R (U", "-o", "/dev/null"}, "column"},
        {{"turn", "--from", twoRedCorners, "R"}, "each letter must appear 9 times"},
        {{"solve", "--any", "--from", twoRedCorners}, "each letter must appear 9 times"},
        {{"turn", "--format", "notation", "R"}, "'notation'"},
        {{"solve", "--format", "facelets"}, "'facelets'"},
        // A code list with a mistyped code still names the code.
        {{"turn", "1,two"}, "bad move code 'two'"},
    };
    for (const auto& c : cases) test::ExpectUsageError(Cli(c.Args), c.Mentions);
}

} // namespace
} // namespace tesseron
