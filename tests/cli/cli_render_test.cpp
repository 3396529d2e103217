// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli render, run as a real process; the PNG files it writes are read back with QImage.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "model/facelet.h"
#include "model/moves.h"
#include "model/notation.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;

// Runs the render command, loads the PNG it wrote and compares single pixels with the colour
// expected at that spot. The fixture gives each test its own folder, so a test can also check
// which files a run left behind. Render expects a quiet success and hands back the image, while
// the tests of refusals call the tool directly and look at status and stderr. The fixed spots fit
// the default 240 x 268 picture and are scaled when the pixel ratio is not 1.
constexpr QRgb White = 0xffffffff, Black = 0xff000000, Green = 0xff00ff00, Blue = 0xff0000ff,
               Red = 0xffff0000, Magenta = 0xffff00ff, Yellow = 0xffffff00;

// Centres of the three faces seen in a 240 x 268 client, in logical pixels: the cube spans
// x 37..202 and y 38..229 there.
struct Spot {
    int x, y;
};
constexpr Spot TopCentre{120, 88}, LowerLeftCentre{80, 158}, LowerRightCentre{160, 158};

// A folder of its own per test, removed afterwards.
class CliRender : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return (dir / name).string(); }

    // Renders into name with the extra options; expects success, quietly.
    QImage Render(const std::string& name, std::vector<std::string> options = {}) {
        // The output path comes first and the extra options follow it. A failed expectation here
        // does not stop the test: an unreadable file is reported and a null image is returned.
        std::vector<std::string> args = {"render", "-o", PathOf(name)};
        args.insert(args.end(), options.begin(), options.end());
        const test::CommandResult r = test::RunCommand(TESSERON_CLI, args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "");
        QImage image(QString::fromStdString(PathOf(name)));
        EXPECT_FALSE(image.isNull()) << name;
        return image;
    }

    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        // A directory iterator gives names in no fixed order, so they are sorted before tests
        // compare them with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder temp_{"render"};
    // Declared after temp_ because it is initialised from that folder's path.
    const fs::path dir = temp_.Path();
};

// Spots are in logical pixels and the image is in device pixels. At ratio 2, TopCentre (120, 88)
// is read at (240, 176).
QRgb At(const QImage& image, Spot s, int ratio = 1) {
    return image.pixel(s.x * ratio, s.y * ratio);
}

TEST_F(CliRender, IdentityViewInTheDefaultColoursAtEitherRatio) {
    for (int ratio : {1, 2}) {
        SCOPED_TRACE(ratio);
        const QImage image = Render("cube.png", {"--ratio", std::to_string(ratio)});
        // The ratio multiplies the picture's size too: 480 x 536 pixels at ratio 2.
        ASSERT_EQ(image.size(), QSize(240 * ratio, 268 * ratio));
        EXPECT_EQ(image.pixel(0, 0), White);
        EXPECT_EQ(image.pixel(image.width() - 1, 0), White);
        EXPECT_EQ(At(image, TopCentre, ratio), Green);
        EXPECT_EQ(At(image, LowerLeftCentre, ratio), White); // Front
        EXPECT_EQ(At(image, LowerRightCentre, ratio), Blue); // Right
    }
    const QImage other = Render("wide.png", {"--size", "320x200"});
    EXPECT_EQ(other.size(), QSize(320, 200));
    // Fitted to the height now: 11.1 pixels per lattice unit about the centre (160, 100).
    EXPECT_EQ(other.pixel(160, 67), Green);
    // Offsets from the picture's centre shrink by about 0.72 against the default size. The
    // lower-left centre lies 40 left and 24 below there, which becomes 29 left and 17 below here:
    // (160 - 29, 100 + 17).
    EXPECT_EQ(other.pixel(131, 117), White);
    EXPECT_EQ(other.pixel(189, 117), Blue);
    EXPECT_EQ(other.pixel(60, 100), White); // left of the cube
}

TEST_F(CliRender, ColourOptionsChangeTheTable) {
    // A colour value keeps red in its low byte, then green, then blue: 255 is pure red and 65535
    // is red plus green, so yellow. Entries 0, 1 and 2 colour the right, top and front faces in
    // the view at rest, and entry 6 is the background, seen at the corner (0, 0).
    const struct {
        std::vector<std::string> Options;
        Spot Where;
        QRgb Expected;
    } cases[] = {
        {{"--colour", "0=255"}, LowerRightCentre, Red},
        {{"--colour=2=16711935"}, LowerLeftCentre, Magenta},
        {{"--colour", "6=0"}, {0, 0}, Black},
        {{"--colour", "1=16776960", "--colour", "1=65535"}, TopCentre, Yellow}, // last one wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options[0] + " " + (c.Options.size() > 1 ? c.Options[1] : ""));
        EXPECT_EQ(At(Render("c.png", c.Options), c.Where), c.Expected);
    }
}

TEST_F(CliRender, FromAndMovesDrawTheSamePositionAsTurnComputes) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int code : {3, 16, 7}) ApplyMove(cube, code);
    // The codes are the ones applied to the cube above, so the tool's own turning is compared with
    // a position handed over as colours.
    const QImage moved = Render("moved.png", {"--moves", "3,16,7"});
    const QImage from = Render("from.png", {"--from", FormatColourLine(cube)});
    const QImage solved = Render("solved.png");
    EXPECT_EQ(moved, from);
    // If both options were ignored, the two pictures would still be equal, so the moved cube must
    // also differ from the solved one.
    EXPECT_NE(moved, solved);
    // A move then its inverse is the identity, on any start.
    EXPECT_EQ(Render("back.png", {"--from", FormatColourLine(cube), "--moves", "6,17,2"}), solved);
}

TEST_F(CliRender, RotationsApplyInOrderAboutTheChosenAxes) {
    // Y:90 keeps green on top and brings the blue right face to the lower left. Steps add up (22.5
    // and 67.5 make the same view as 90), axis letters work in either case, and a repeated
    // --rotate continues the list. X then Y differs from Y then X, which pins the order, and
    // --rotby 0 gives the same steps another result.
    const struct {
        std::vector<std::string> Options;
        QRgb Top, LowerLeft, LowerRight;
    } cases[] = {
        {{}, Green, White, Blue},
        {{"--rotate", "Y:90"}, Green, Blue, Red},
        {{"--rotate", "y:22.5,Y:67.5"}, Green, Blue, Red},
        {{"--rotate", "X:90,Y:90"}, Red, Blue, Magenta},
        {{"--rotate", "X:90", "--rotate=Y:90"}, Red, Blue, Magenta},
        {{"--rotate", "Y:90,X:90"}, Blue, Magenta, Red},
        {{"--rotby", "0", "--rotate", "X:90,Y:90"}, Yellow, Magenta, White},
        {{"--rotate", "Z:-90,Z:90"}, Green, White, Blue},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& o : c.Options) trace += o + " ";
        SCOPED_TRACE(trace);
        const QImage image = Render("r.png", c.Options);
        EXPECT_EQ(At(image, TopCentre), c.Top);
        EXPECT_EQ(At(image, LowerLeftCentre), c.LowerLeft);
        EXPECT_EQ(At(image, LowerRightCentre), c.LowerRight);
    }
}

TEST_F(CliRender, MidTurnFrameShowsTheInteriorOfTheRestingBlock) {
    // Interior panels in red. At rest this spot lies on the Front face's top row; with the top
    // slice at 45 degrees it shows the top panel of the block below.
    const Spot underTheTopSlice{50, 119};
    EXPECT_EQ(At(Render("rest.png", {"--colour", "8=255"}), underTheTopSlice), White);
    const QImage turning =
        Render("turn.png", {"--turn", "0", "--angle", "45", "--colour", "8=255"});
    // The pixel was white at rest with the same colour table, so the red comes from the turned
    // slice uncovering the block and not from the colour option.
    EXPECT_EQ(At(turning, underTheTopSlice), Red);
    EXPECT_EQ(At(turning, LowerRightCentre), Blue); // the lower layers stay
}

TEST_F(CliRender, BarsAndMarkersAreDrawnOnlyWhenAsked) {
    // The plain picture is the control: the same pixels are looked at with and without the extras.
    const QImage plain = Render("plain.png");
    const QImage bars = Render("bars.png", {"--bars"});
    // The left reset button's corner and the left slider's border.
    EXPECT_EQ(plain.pixel(5, 5), White);
    EXPECT_EQ(bars.pixel(5, 5), Black);
    EXPECT_EQ(bars.pixel(5, 134), Black);

    // A plus on the lower-left face: black pixels around its centre, none without markers.
    const auto darkAround = [](const QImage& image, Spot s) {
        int n = 0;
        // The window is 9 by 9 pixels, and a pixel counts when it is exactly black, so blended
        // edge pixels are left out. Asking for at least 5 of the 81 does not tie the test to the
        // exact shape of the marker.
        for (int y = s.y - 4; y <= s.y + 4; ++y)
            for (int x = s.x - 4; x <= s.x + 4; ++x) n += image.pixel(x, y) == Black;
        return n;
    };
    const QImage marked = Render("marked.png", {"--markers"});
    EXPECT_EQ(darkAround(plain, LowerLeftCentre), 0);
    EXPECT_GE(darkAround(marked, LowerLeftCentre), 5);
    EXPECT_GE(darkAround(marked, LowerRightCentre), 5);
    // Markers are expected on the two lower faces and not on the top one.
    EXPECT_EQ(darkAround(marked, TopCentre), 0);
}

TEST_F(CliRender, BadUsageIsOneLineOnStderrAndStatus2) {
    const std::string out = PathOf("bad.png");
    std::string shortLine = "0";
    // One value and 52 more make 53, one short of the 54 that a cube needs.
    for (int i = 1; i < 53; ++i) shortLine += ",0";
    // Limits are tried just outside their range: 18 follows the last move code, 9 the last colour
    // entry, and 16777216 is one more than 24 bits hold. A width of 10000 at ratio 2 makes 20000
    // device pixels, so the 16384 limit applies after scaling. --turn and --angle need each other,
    // and the trailing comma in "X:10," leaves an empty step.
    const struct {
        std::vector<std::string> Args;
        const char* Mentions;
    } cases[] = {
        {{"--size", "0x10"}, "'0x10'"},
        {{"--size", "10x0"}, "'10x0'"},
        {{"--size", "10x"}, "'10x'"},
        {{"--size", "ten"}, "'ten'"},
        {{"--size", "-5x10"}, "'-5x10'"},
        {{"--size", "20000x10"}, "'20000x10'"},
        {{"--size", "10000x100", "--ratio", "2"}, "16384"},
        {{"--size"}, "--size"},
        {{"--ratio", "0"}, "'0'"},
        {{"--ratio", "-1"}, "'-1'"},
        {{"--ratio", "two"}, "'two'"},
        {{"--ratio", "inf"}, "'inf'"},
        {{"--rotby", "2"}, "'2'"},
        {{"--rotate", "W:10"}, "'W:10'"},
        {{"--rotate", "X:abc"}, "'X:abc'"},
        {{"--rotate", "X:10,"}, "''"},
        {{"--rotate", "X10"}, "'X10'"},
        {{"--turn", "18", "--angle", "10"}, "'18'"},
        {{"--turn", "1,2", "--angle", "10"}, "'1,2'"},
        {{"--turn", "3"}, "--angle"},
        {{"--angle", "45"}, "--turn"},
        {{"--turn", "0", "--angle", "90"}, "'90'"},
        {{"--turn", "0", "--angle", "-1"}, "'-1'"},
        {{"--colour", "9=0"}, "'9=0'"},
        {{"--colour", "0=16777216"}, "'0=16777216'"},
        {{"--colour", "0"}, "'0'"},
        {{"--colour", "0=-1"}, "'0=-1'"},
        {{"--from", shortLine}, "53 values"},
        {{"--moves", "1,18"}, "'18'"},
        {{"--frobnicate"}, "'--frobnicate'"},
        {{"extra"}, "'extra'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render", "-o", out};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const auto r = test::RunCommand(TESSERON_CLI, args);
        EXPECT_EQ(r.Status, 2) << c.Mentions;
        EXPECT_EQ(r.Out, "") << c.Mentions;
        // rfind from position 0 can match at the very start only, so this checks the prefix of the
        // line.
        EXPECT_EQ(r.Err.rfind("tesseron-cli: ", 0), 0u) << r.Err;
        EXPECT_NE(r.Err.find(c.Mentions), std::string::npos) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    }
    // Here -o is absent or has no value, and the message has to name it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"render"}, {"render", "--size", "10x10"}, {"render", "-o"}}) {
        const auto r = test::RunCommand(TESSERON_CLI, args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("-o"), std::string::npos) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    }
    // All the refusals above must come before any output file is created.
    EXPECT_TRUE(FilesInDir().empty());
}

TEST_F(CliRender, UnwritableOutputIsStatus1AndLeavesNoFile) {
    std::ofstream(PathOf("plain-file")) << "x";
    fs::create_directory(dir / "folder");
    // Three ways to fail: the parent folder does not exist, the parent is a regular file, and the
    // target is itself a folder. The arguments are valid, so the status is 1 and not 2.
    const std::string targets[] = {PathOf("missing/cube.png"), PathOf("plain-file/cube.png"),
                                   PathOf("folder")};
    for (const std::string& target : targets) {
        const auto r = test::RunCommand(TESSERON_CLI, {"render", "-o", target});
        EXPECT_EQ(r.Status, 1) << target;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err.rfind("tesseron-cli: cannot write " + target + ": ", 0), 0u) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    }
    // The two entries are those the test made itself, so neither a partial picture nor a helper
    // file was left beside them.
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"folder", "plain-file"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST_F(CliRender, ReplacesAnExistingFileWhole) {
    // The old file is larger than the new picture. Writing over it without cutting it off would
    // leave the size at 100000 bytes, which the size check below would show.
    std::ofstream(PathOf("cube.png")) << std::string(100000, 'x');
    const QImage image = Render("cube.png");
    EXPECT_EQ(image.size(), QSize(240, 268));
    EXPECT_LT(fs::file_size(dir / "cube.png"), 100000u);
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"cube.png"});
}

TEST_F(CliRender, NeedsNoDisplayNorAPlatformChoice) {
    // The variables are removed from the test process, and the tool it starts inherits what is
    // left.
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(At(Render("cube.png"), LowerRightCentre), Blue);
}

TEST_F(CliRender, HelpGoesToStdout) {
    const auto help = test::RunCommand(TESSERON_CLI, {"render", "--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("Usage: tesseron-cli render"), std::string::npos);
    EXPECT_NE(help.Out.find("--angle"), std::string::npos);
    const auto main = test::RunCommand(TESSERON_CLI, {"--help"});
    EXPECT_NE(main.Out.find("render"), std::string::npos);
}

} // namespace
} // namespace tesseron
