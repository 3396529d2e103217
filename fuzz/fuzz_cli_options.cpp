// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line options of tesseron-cli: turn, render, solve, play and scramble, called
// in-process with an argv made from the input, as main() calls them.
//
// The input up to its first NUL byte is the command line, one argument per line, the command
// first; what follows the NUL is the file that play reads. Play's FILE arguments are replaced by
// a file of the scratch folder holding those bytes (ending in .mac when the argument did), and
// render's output by a PNG path in it, so nothing outside the scratch folder is read or written.
// This build has no Qt: render runs its option parsing and its frame through a canvas that
// checks the calls, not the QImage canvas and the PNG writer.
//
// Properties: the exit status is 0, 1 or 2; bad usage prints one line on stderr and nothing on
// stdout; turn prints one colour line or (--format facelets) facelet string that it takes back
// as its start unchanged, or fails on one line when the facelet string cannot show the cube;
// play prints one colour line of face colours (the live cube's, whose colours stay 0..5 or 8,
// its queue within its room and at its end); solve prints at most six moves, as codes or
// notation, or its one failure line; render draws one frame of the requested size; scramble
// prints 40 turns as codes or notation, or the colour line or facelet string they make, and the
// same again for the same seed.
//
// Solve is called only when no --from colouring lacks nine stickers of a colour: such a
// colouring makes the search try all 18^6 sequences, seconds per input. Scramble is called only
// without --random-state, whose tables would be built, for seconds, in the user's cache folder.

#include <stdio.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_render_options.h"
#include "fuzz_support.h"
#include "model/cube.h"
#include "model/facelet_string.h"
#include "model/history.h"
#include "model/notation.h"

namespace {

using namespace tesseron;
using namespace tesseron::cli;
using tesseron::fuzz::ScratchFolder;

struct Run {
    int Status = 0;
    std::string Out;
    std::string Err;
};

// Runs a subcommand with stdout and stderr caught in memory (glibc lets the streams be
// replaced); sanitizer reports and failed properties still go to descriptor 2.
Run Captured(const std::function<int()>& command) {
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    FILE* out = open_memstream(&outText, &outSize);
    FILE* err = open_memstream(&errText, &errSize);
    FUZZ_CHECK(out && err);
    FILE* const savedOut = stdout;
    FILE* const savedErr = stderr;
    stdout = out;
    stderr = err;
    Run run;
    run.Status = command();
    stdout = savedOut;
    stderr = savedErr;
    std::fclose(out);
    std::fclose(err);
    run.Out.assign(outText, outSize);
    run.Err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return run;
}

bool OneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

void CheckUsageError(const Run& run) {
    FUZZ_CHECK(run.Out.empty());
    FUZZ_CHECK(OneLine(run.Err) && run.Err.rfind("tesseron-cli: ", 0) == 0);
}

std::optional<ColourLine> PrintedColourLine(const std::string& out) {
    if (!OneLine(out)) return std::nullopt;
    return ParseColourLine(std::string_view(out).substr(0, out.size() - 1), nullptr);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// --- turn ---

void Turn(const std::vector<std::string>& args) {
    const Run run = Captured([&] { return RunTurn(args); });
    FUZZ_CHECK(run.Status == 0 || run.Status == ExitFailure || run.Status == ExitUsage);
    if (run.Status == ExitUsage || run.Status == ExitFailure) return CheckUsageError(run);
    if (run.Out.rfind("Usage:", 0) == 0) return;
    FUZZ_CHECK(run.Err.empty());
    const std::string line = run.Out.substr(0, run.Out.size() - 1);
    if (PrintedColourLine(run.Out)) {
        // The printed line is a start position that turn takes back unchanged.
        const Run again = Captured([&] { return RunTurn({"--from", line}); });
        FUZZ_CHECK(again.Status == 0 && again.Out == run.Out);
        return;
    }
    FUZZ_CHECK(OneLine(run.Out) && ParseFaceletLetters(line, nullptr));
    // A facelet string of a real cube is taken back unchanged too.
    if (!ParseFaceletString(line, nullptr)) return;
    const Run again = Captured([&] { return RunTurn({"--from", line, "--format", "facelets"}); });
    FUZZ_CHECK(again.Status == 0 && again.Out == run.Out);
}

// --- solve ---

// A --from colouring without nine stickers of each colour: the search then tries every sequence
// of up to six turns, seconds of work that tell nothing new about the options.
bool HasOddColouring(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view value;
        if (args[i] == "--from" && i + 1 < args.size())
            value = args[i + 1];
        else if (args[i].rfind("--from=", 0) == 0)
            value = std::string_view(args[i]).substr(7);
        else
            continue;
        const std::optional<ColourLine> colours = ParseColourLine(value, nullptr);
        if (!colours) continue;
        std::array<int, 6> count{};
        for (std::int8_t c : *colours) ++count[c];
        if (std::any_of(count.begin(), count.end(), [](int n) { return n != 9; })) return true;
    }
    return false;
}

void Solve(const std::vector<std::string>& args) {
    if (HasOddColouring(args)) return;
    const Run run = Captured([&] { return RunSolve(args); });
    FUZZ_CHECK(run.Status == 0 || run.Status == ExitFailure || run.Status == ExitUsage);
    if (run.Status == ExitUsage) return CheckUsageError(run);
    if (run.Status == ExitFailure) {
        FUZZ_CHECK(run.Out == "Solution can not be found!\n");
        return;
    }
    if (run.Out.empty() || run.Out.rfind("Usage:", 0) == 0) return;
    FUZZ_CHECK(OneLine(run.Out));
    // Codes, or notation with --format notation; either reads back as moves.
    std::string error;
    const std::optional<std::vector<int>> codes =
        ReadMoves(std::string_view(run.Out).substr(0, run.Out.size() - 1), error);
    FUZZ_CHECK(codes && !codes->empty() && codes->size() <= 6);
}

// --- scramble ---

void ScrambleCommand(const std::vector<std::string>& args) {
    if (std::find(args.begin(), args.end(), "--random-state") != args.end()) return;
    const Run run = Captured([&] { return RunScramble(args); });
    FUZZ_CHECK(run.Status == 0 || run.Status == ExitUsage);
    if (run.Status == ExitUsage) return CheckUsageError(run);
    if (run.Out.rfind("Usage:", 0) == 0) return;
    FUZZ_CHECK(run.Err.empty() && OneLine(run.Out));
    const std::string line = run.Out.substr(0, run.Out.size() - 1);
    // The position as a colour line or a facelet string, else the turns.
    if (!PrintedColourLine(run.Out) && !ParseFaceletString(line, nullptr)) {
        std::string error;
        const std::optional<std::vector<int>> codes = ReadMoves(line, error);
        FUZZ_CHECK(codes && codes->size() == static_cast<std::size_t>(ScrambleTurns));
    }
    const bool seeded = std::any_of(args.begin(), args.end(),
                                    [](const std::string& a) { return a.rfind("--seed", 0) == 0; });
    if (seeded) FUZZ_CHECK(Captured([&] { return RunScramble(args); }).Out == run.Out);
}

// --- play ---

void Play(std::vector<std::string> args, std::string_view file) {
    const std::string replay = fuzz::WriteScratchFile("play.tsn", file);
    const std::string macro = fuzz::WriteScratchFile("play.mac", file);
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string& a = args[i];
        if (!optionsDone && a == "--") {
            optionsDone = true;
        } else if (!optionsDone && a == "--from") {
            ++i; // its value
        } else if (optionsDone || a.empty() || a[0] != '-') {
            a = EndsWith(a, ".mac") ? macro : replay;
        }
    }
    const Run run = Captured([&] { return RunPlay(args); });
    FUZZ_CHECK(run.Status == 0 || run.Status == ExitFailure || run.Status == ExitUsage);
    if (run.Status == ExitUsage) return CheckUsageError(run);
    if (run.Status == ExitFailure) {
        FUZZ_CHECK(run.Out.empty() && OneLine(run.Err));
        return;
    }
    if (run.Out.rfind("Usage:", 0) == 0) return;
    fuzz::CheckFaceletColours();
    fuzz::CheckPlaybackQueue();
    FUZZ_CHECK(!PlaybackQueue.PlaybackActive);
    FUZZ_CHECK(run.Out == FormatColourLine(Facelets) + "\n");
    // Played from face colours, the cube ends with face colours only.
    FUZZ_CHECK(PrintedColourLine(run.Out).has_value());
}

// --- render ---

// Checks that one frame of the client size is drawn, with points near the client area.
class CheckingCanvas : public Canvas {
  public:
    explicit CheckingCanvas(Size client) : client_(client) {}
    int Begun = 0, Ended = 0;

    using Canvas::BeginFrame;
    bool HasFrame() const override { return Begun > 0; }
    const PaintRegion& BeginFrame(int width, int height, const PaintRegion& region) override {
        FUZZ_CHECK(width == client_.width && height == client_.height);
        ++Begun;
        region_ = region;
        return region_;
    }
    void EndFrame() override { ++Ended; }
    void ShowLastFrame() override {}
    void FillRect(const Rect&, const Brush&) override { FUZZ_CHECK(Begun == 1 && Ended == 0); }
    void Rectangle(const Rect&, const Pen&, const Brush&) override {
        FUZZ_CHECK(Begun == 1 && Ended == 0);
    }
    void Polygon(const ScreenPoint* points, int count, const Pen&, const Brush&) override {
        CheckPoints(points, count);
    }
    void Polyline(const ScreenPoint* points, int count, const Pen&) override {
        CheckPoints(points, count);
    }
    void Line(ScreenPoint a, ScreenPoint b, const Pen&) override {
        const ScreenPoint ends[] = {a, b};
        CheckPoints(ends, 2);
    }
    int BottomCentredText(const std::string&, int, int) override { return 13; }

  private:
    void CheckPoints(const ScreenPoint* points, int count) {
        FUZZ_CHECK(Begun == 1 && Ended == 0 && count > 0);
        const int reach = 4 * std::max(client_.width, client_.height) + 1000;
        for (int i = 0; i < count; ++i)
            FUZZ_CHECK(std::abs(points[i].x) <= reach && std::abs(points[i].y) <= reach);
    }
    Size client_;
    PaintRegion region_;
};

void Render(std::vector<std::string> args) {
    const std::string png = ScratchFolder() + "out.png";
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string& a = args[i];
        if ((a == "-o" || a == "--output") && i + 1 < args.size())
            args[++i] = png;
        else if (a.rfind("-o=", 0) == 0)
            a = "-o=" + png;
        else if (a.rfind("--output=", 0) == 0)
            a = "--output=" + png;
    }
    RenderOptions options;
    const Run run = Captured([&] { return ParseRenderOptions(args, options); });
    FUZZ_CHECK(run.Status == 0 || run.Status == -1 || run.Status == ExitUsage);
    if (run.Status == ExitUsage) return CheckUsageError(run);
    if (run.Status == -1) return;
    FUZZ_CHECK(run.Out.empty() && run.Err.empty());
    FUZZ_CHECK(options.Output == png);
    CheckingCanvas canvas(options.Client);
    PaintFrame(options, canvas);
    FUZZ_CHECK(canvas.Begun == 1 && canvas.Ended == 1);
    fuzz::CheckFaceletColours();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::AsText(data, size);
    const std::size_t nul = input.find('\0');
    std::vector<std::string> args = SplitLines(input.substr(0, nul));
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "turn") Turn(args);
    if (command == "solve") Solve(args);
    if (command == "play")
        Play(args, nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1));
    if (command == "render") Render(args);
    if (command == "scramble") ScrambleCommand(args);
    return 0;
}
