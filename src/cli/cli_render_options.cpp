// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli render: its options and the frame, without Qt.
//
// Sections: parsing of values; the options; set-up and painting.

#include "cli/cli_render_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "animation/turn.h"
#include "app/input_router.h"
#include "app/startup.h"
#include "base/platform.h"
#include "base/settings.h"
#include "cli/cli.h"
#include "model/cube.h"
#include "model/moves.h"
#include "render/colours.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"

namespace tesseron::cli {

// Turns the render arguments into a RenderOptions value and draws one frame from it on the canvas
// the caller supplies. ReadRenderOptions wraps ParseRenderOptions, which uses the small value
// parsers and reports what they reject. Parsing only fills the options; PaintFrame afterwards
// resets the shared state and applies them in an order of its own. So the order of different
// options on the command line does not change the frame, while repeated --moves, --rotate and
// --colour add up in the order given.
const char* const RenderUsage =
    "Usage: tesseron-cli render -o FILE.png [OPTIONS]\n"
    "\n"
    "Draws one frame of the cube view, as the program shows it, into a PNG file. Needs no\n"
    "display.\n"
    "\n"
    "  -o, --output FILE      the PNG file to write (required)\n"
    "  --size WxH             client size in logical pixels (default 240x268)\n"
    "  --ratio N              device pixel ratio, a positive number (default 1)\n"
    "  --from COLOURS         start position: 54 colour indices 0..5 separated by commas,\n"
    "                         or a facelet string of 54 letters U R F D L B\n"
    "  --moves CODES          move codes 0..17 applied at once, separated by commas, or\n"
    "                         notation such as \"R U R' U'\"\n"
    "  --rotby 0|1            rotate the view about the screen axes (0) or the cube's\n"
    "                         own axes (1, default)\n"
    "  --rotate AXIS:DEG,...  view rotations, applied in order; AXIS is X, Y or Z\n"
    "  --turn CODE --angle DEG\n"
    "                         a frame in mid-turn: move CODE at DEG degrees (0 <= DEG < 90)\n"
    "  --bars                 show the on-screen sliders\n"
    "  --markers              mark the faces seen lower left and lower right\n"
    "  --colour INDEX=COLORREF\n"
    "                         colour table entry 0..8 as a decimal 0x00BBGGRR value\n"
    "                         (0..16777215); may be repeated\n"
    "  --help                 show this text\n";

namespace {

// --- Parsing of values ---

// A plain decimal integer within min..max; no sign, nothing else.
std::optional<long> ParseInteger(std::string_view s, long min, long max) {
    // At most nine digits, so the sum below fits even a 32-bit long: 999999999 is less than
    // 2147483647. Leading zeros count towards the nine.
    if (s.empty() || s.size() > 9) return std::nullopt;
    long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

// A decimal number: optional sign, digits, optional fraction; no exponent, no "inf" or "nan".
std::optional<double> ParseDecimal(std::string_view s) {
    std::string_view digits = s;
    // Only the copy loses its sign for the check of the characters; s keeps a '-' for the
    // conversion.
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    int count = 0, points = 0;
    for (char c : digits) {
        if (c >= '0' && c <= '9')
            ++count;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    // A lone "-" or "." has no digit and fails here, while "5." and ".5" pass. A double keeps 15
    // decimal digits faithfully.
    if (count == 0 || points > 1 || count > 15) return std::nullopt;
    // from_chars takes a leading '-' but no '+'.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    double value = 0;
    // from_chars pays no heed to the locale, so the decimal separator is a point everywhere.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<Size> ParseSize(std::string_view s) {
    // Splits at the first x; a second one ends up in the height, where ParseInteger rejects it:
    // "240x268x1" fails on "268x1". An empty side fails the same way.
    const size_t x = s.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = ParseInteger(s.substr(0, x), 1, MaxDevicePixels);
    const auto h = ParseInteger(s.substr(x + 1), 1, MaxDevicePixels);
    if (!w || !h) return std::nullopt;
    return Size{static_cast<int>(*w), static_cast<int>(*h)};
}

// "X:30,Y:-45": appended to the list in order; the message names the bad piece.
bool ParseRotations(std::string_view text, std::vector<Rotation>& out, std::string& error) {
    size_t start = 0;
    // With "X:30,Y:-45" the first pass takes "X:30" up to the comma at 4 and goes on from 5; the
    // second finds no comma, takes "Y:-45" and ends. A trailing comma leaves an empty piece, which
    // is a bad rotation.
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        const size_t colon = piece.find(':');
        const char axis = piece.empty() ? '\0' : piece[0];
        // Lower-case axes are stored as capitals, because PaintFrame compares with capitals only.
        const char upper = axis >= 'x' && axis <= 'z' ? static_cast<char>(axis - 'x' + 'X') : axis;
        std::optional<double> degrees;
        // The colon at 1 makes the axis a single letter and ensures that substr(2) is within the
        // piece: "X:" yields an empty text, which ParseDecimal rejects.
        if (colon == 1 && upper >= 'X' && upper <= 'Z') degrees = ParseDecimal(piece.substr(2));
        if (!degrees) {
            error = "render: bad rotation '" + std::string(piece) +
                    "' (expected AXIS:DEG with AXIS X, Y or Z)";
            return false;
        }
        out.push_back({upper, *degrees});
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

} // namespace

// --- The options ---

// Returns 0 and fills the options, or the exit status of a usage error (already reported);
// -1 asks for the help text.
std::optional<int> ReadRenderOptions(const std::vector<std::string>& args, RenderOptions& options) {
    // The caller goes on to draw only on nullopt; a value is the exit status to end with, 0 after
    // the help text.
    const int parsed = ParseRenderOptions(args, options);
    if (parsed == -1) {
        std::fputs(RenderUsage, stdout);
        return 0;
    }
    if (parsed != 0) return parsed;
    return std::nullopt;
}

// Goes through the arguments from left to right and stops at the first it cannot use; rules that
// involve several options wait until the end. After an error the options may be partly filled, so
// they count only when 0 is returned. For an option that holds a single value, the last one given
// wins.
int ParseRenderOptions(const std::vector<std::string>& args, RenderOptions& o) {
    bool haveOutput = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help wins only over what follows it: a bad argument further left is reported first.
        if (a == "--help" || a == "-h") return -1;
        if (a == "--bars") {
            o.Bars = true;
            continue;
        }
        if (a == "--markers") {
            o.Markers = true;
            continue;
        }
        // Options with a value; the first that matches takes it.
        static const char* const valued[] = {"-o",     "--output", "--size",  "--ratio",
                                             "--from", "--moves",  "--rotby", "--rotate",
                                             "--turn", "--angle",  "--colour"};
        std::string name;
        std::optional<std::string> value;
        bool missing = false;
        // OptionValue moves i past a separate value, so the outer loop carries on behind it.
        for (const char* n : valued) {
            value = OptionValue(args, i, n, missing);
            if (value) {
                name = n;
                break;
            }
        }
        if (!value) {
            if (a.size() > 1 && a[0] == '-')
                return UsageError("render: unknown option '" + a + "'");
            return UsageError("render: unexpected argument '" + a + "'");
        }
        if (missing) return UsageError("render: " + name + " needs a value");
        const std::string& v = *value;

        if (name == "-o" || name == "--output") {
            if (v.empty()) return UsageError("render: " + name + " needs a file name");
            o.Output = v;
            haveOutput = true;
        } else if (name == "--size") {
            const auto size = ParseSize(v);
            if (!size)
                return UsageError("render: bad size '" + v + "' (expected WxH, 1.." +
                                  std::to_string(MaxDevicePixels) + " each)");
            o.Client = *size;
        } else if (name == "--ratio") {
            const auto ratio = ParseDecimal(v);
            // ParseDecimal allows a sign and zero, so both "-1" and "0" are turned away here.
            if (!ratio || *ratio <= 0)
                return UsageError("render: bad ratio '" + v + "' (expected a positive number)");
            o.Ratio = *ratio;
            // Kept as typed, so that the size message at the end shows the user's own text.
            o.RatioText = v;
        } else if (name == "--from") {
            std::string error;
            o.From = ReadPosition(v, error);
            if (!o.From) return UsageError("render: " + error);
        } else if (name == "--moves") {
            std::string error;
            const auto codes = ReadMoves(v, error);
            if (!codes) return UsageError("render: " + error);
            o.Moves.insert(o.Moves.end(), codes->begin(), codes->end());
        } else if (name == "--rotby") {
            const auto r = ParseInteger(v, 0, 1);
            if (!r) return UsageError("render: bad --rotby '" + v + "' (expected 0 or 1)");
            o.RotationMode = static_cast<int>(*r);
        } else if (name == "--rotate") {
            std::string error;
            if (!ParseRotations(v, o.Rotations, error)) return UsageError(error);
        } else if (name == "--turn") {
            const auto code = ParseInteger(v, 0, MoveCodeCount - 1);
            if (!code)
                return UsageError("render: bad --turn '" + v + "' (expected one move code 0..17)");
            o.TurnCode = static_cast<int>(*code);
        } else if (name == "--angle") {
            const auto angle = ParseDecimal(v);
            if (!angle || *angle < 0 || *angle >= 90)
                return UsageError("render: bad angle '" + v + "' (expected 0 <= DEG < 90)");
            o.TurnAngle = *angle;
        } else if (name == "--colour") {
            const size_t eq = v.find('=');
            const auto index =
                eq == std::string::npos
                    ? std::nullopt
                    : ParseInteger(std::string_view(v).substr(0, eq), 0, ColourCount - 1);
            // Tried only with a good index, so the one test of ref covers a missing '=', a bad
            // index and a bad value, and index is set when it is read below. "2=255" gives entry 2
            // the value 0x0000FF, which is pure red in 0x00BBGGRR order.
            const auto ref = index ? ParseInteger(std::string_view(v).substr(eq + 1), 0, 0xffffff)
                                   : std::nullopt;
            if (!ref)
                return UsageError("render: bad colour '" + v +
                                  "' (expected INDEX=COLORREF, INDEX 0..8, COLORREF 0..16777215)");
            o.Colours.emplace_back(static_cast<int>(*index), static_cast<ColourRef>(*ref));
        }
    }
    if (!haveOutput) return UsageError("render: -o FILE.png is required");
    // The two may come in either order, so the pair can be checked only after the loop. The
    // message names the one that is absent.
    if (o.TurnCode.has_value() != o.TurnAngle.has_value())
        return UsageError(o.TurnCode ? "render: --turn needs --angle DEG"
                                     : "render: --angle needs --turn CODE");
    // ParseSize bounds the logical size alone; this bounds the device pixels, and waits until here
    // because --ratio may follow --size. A part of a pixel counts as a whole one: 241 at ratio 1.5
    // is 361.5, taken as 362. The comparison stays in floating point, so a huge ratio cannot
    // overflow an int.
    if (std::ceil(o.Client.width * o.Ratio) > MaxDevicePixels ||
        std::ceil(o.Client.height * o.Ratio) > MaxDevicePixels) {
        return UsageError("render: size " + std::to_string(o.Client.width) + "x" +
                          std::to_string(o.Client.height) + " at ratio " + o.RatioText +
                          " exceeds " + std::to_string(MaxDevicePixels) + " device pixels");
    }
    return 0;
}

// --- Set-up and painting ---

void PaintFrame(const RenderOptions& o, Canvas& canvas) {
    // Comes before the options are applied, so that the frame depends on them and not on earlier
    // state.
    ResetCoreState();
    for (const auto& [index, ref] : o.Colours) SetColour(index, ref);
    // The position goes in before the moves, which start from it.
    if (o.From) SetCubeColours(*o.From);
    for (int code : o.Moves) ApplyMove(code);
    // Needed before the rotations below, since the mode decides which axes the view turns about.
    SetRotationMode(o.RotationMode);
    // The setting is the reverse of the option: 0 shows the sliders.
    SetHideSliders(o.Bars ? 0 : 1);
    SetFaceMarkers(o.Markers);

    // Declared before the ScopedPlatform that is given it, so it is destroyed after it; both last
    // until the painting is done.
    HeadlessPlatform platform(o.Client);
    ScopedPlatform installed(platform);
    StartView();
    // Kept in the order given, because rotations do not commute: X:90 then Y:90 ends in another
    // view than Y:90 then X:90.
    for (const Rotation& r : o.Rotations) {
        if (r.Axis == 'X') RotateViewX(r.Degrees);
        if (r.Axis == 'Y') RotateViewY(r.Degrees);
        if (r.Axis == 'Z') RotateViewZ(r.Degrees);
    }
    RefreshView();
    // The angle is read without a test of its own: ParseRenderOptions lets the two through only as
    // a pair, and other code that fills RenderOptions must keep to that. The turn acts on the
    // position left by the moves and is held at its angle, not carried to its end.
    if (o.TurnCode) {
        StartTurn(*o.TurnCode);
        SetTurnAngle(*o.TurnAngle);
        // Refreshed again now that the angle is set, before the frame is painted.
        RefreshView();
    }
    OnPaint(canvas);
}

} // namespace tesseron::cli
