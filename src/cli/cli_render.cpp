// tesseron-cli render: one frame of the real painter, drawn offscreen into a PNG file.
//
// Sections: options; parsing of values; the offscreen platform; set-up and painting; Qt's
// start-up messages; writing.

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QMessageLogContext>
#include <QSaveFile>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "animation/turn.h"
#include "app/startup.h"
#include "app/window_proc.h"
#include "base/platform.h"
#include "base/settings.h"
#include "cli/cli.h"
#include "model/cube.h"
#include "model/moves.h"
#include "model/notation.h"
#include "qt/png_writer.h"
#include "qt/qimage_canvas.h"
#include "render/colours.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"

namespace tesseron::cli {

const char* const RenderUsage =
    "Usage: tesseron-cli render -o FILE.png [OPTIONS]\n"
    "\n"
    "Draws one frame of the cube view, as the program shows it, into a PNG file. Needs no\n"
    "display.\n"
    "\n"
    "  -o, --output FILE      the PNG file to write (required)\n"
    "  --size WxH             client size in logical pixels (default 240x268)\n"
    "  --ratio N              device pixel ratio, a positive number (default 1)\n"
    "  --from COLOURS         start position: 54 colour indices 0..5 separated by commas\n"
    "  --moves CODES          move codes 0..17 applied at once, separated by commas\n"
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

// --- Options ---

struct Rotation {
    char Axis; // 'X', 'Y' or 'Z'
    double Degrees;
};

struct RenderOptions {
    std::string Output;
    Size Client{240, 268};
    double Ratio = 1.0;
    std::string RatioText = "1";
    std::optional<ColourLine> From;
    std::vector<int> Moves;
    int RotBy = 1;
    std::vector<Rotation> Rotations;
    std::optional<int> TurnCode;
    std::optional<double> TurnAngle;
    bool Bars = false;
    bool Markers = false;
    std::vector<std::pair<int, ColourRef>> Colours;
};

// Large enough for any screen, small enough that the image always fits in memory.
constexpr int MaxDevicePixels = 16384;

// --- Parsing of values ---

// A plain decimal integer within min..max; no sign, nothing else.
std::optional<long> ParseInteger(std::string_view s, long min, long max) {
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
    if (count == 0 || points > 1 || count > 15) return std::nullopt;
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<Size> ParseSize(std::string_view s) {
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
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        const size_t colon = piece.find(':');
        const char axis = piece.empty() ? '\0' : piece[0];
        const char upper = axis >= 'x' && axis <= 'z' ? static_cast<char>(axis - 'x' + 'X') : axis;
        std::optional<double> degrees;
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

// Splits "--name=value" or takes the next argument; nullopt when the option is not this one.
// Sets missing when the value is absent.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& i,
                                       std::string_view name, bool& missing) {
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 >= args.size()) {
            missing = true;
            return std::string();
        }
        return args[++i];
    }
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=')
        return a.substr(name.size() + 1);
    return std::nullopt;
}

// Returns 0 and fills the options, or the exit status of a usage error (already reported);
// -1 asks for the help text.
int ParseOptions(const std::vector<std::string>& args, RenderOptions& o) {
    bool haveOutput = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            if (!ratio || *ratio <= 0)
                return UsageError("render: bad ratio '" + v + "' (expected a positive number)");
            o.Ratio = *ratio;
            o.RatioText = v;
        } else if (name == "--from") {
            ParseError error;
            o.From = ParseColourLine(v, &error);
            if (!o.From) return UsageError("render: " + error.Message);
        } else if (name == "--moves") {
            ParseError error;
            const auto codes = ParseMoveCodes(v, &error);
            if (!codes) return UsageError("render: " + error.Message);
            o.Moves.insert(o.Moves.end(), codes->begin(), codes->end());
        } else if (name == "--rotby") {
            const auto r = ParseInteger(v, 0, 1);
            if (!r) return UsageError("render: bad --rotby '" + v + "' (expected 0 or 1)");
            o.RotBy = static_cast<int>(*r);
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
            const auto ref = index ? ParseInteger(std::string_view(v).substr(eq + 1), 0, 0xffffff)
                                   : std::nullopt;
            if (!ref)
                return UsageError("render: bad colour '" + v +
                                  "' (expected INDEX=COLORREF, INDEX 0..8, COLORREF 0..16777215)");
            o.Colours.emplace_back(static_cast<int>(*index), static_cast<ColourRef>(*ref));
        }
    }
    if (!haveOutput) return UsageError("render: -o FILE.png is required");
    if (o.TurnCode.has_value() != o.TurnAngle.has_value())
        return UsageError(o.TurnCode ? "render: --turn needs --angle DEG"
                                     : "render: --angle needs --turn CODE");
    if (std::ceil(o.Client.width * o.Ratio) > MaxDevicePixels ||
        std::ceil(o.Client.height * o.Ratio) > MaxDevicePixels) {
        return UsageError("render: size " + std::to_string(o.Client.width) + "x" +
                          std::to_string(o.Client.height) + " at ratio " + o.RatioText +
                          " exceeds " + std::to_string(MaxDevicePixels) + " device pixels");
    }
    return 0;
}

// --- Set-up and painting ---

// The program's start-up, then the requested view and turn, then one paint as the window
// does it, into the canvas's buffer.
bool PaintFrame(const RenderOptions& o, QImageCanvas& canvas) {
    ResetCoreState();
    for (const auto& [index, ref] : o.Colours) ColourTable[index] = ref;
    if (o.From) SetColours(Facelets, *o.From);
    for (int code : o.Moves) ApplyMove(code);
    Settings.RotBy = o.RotBy;
    Settings.HideBars = o.Bars ? 0 : 1;
    Painter.FaceMarkers = o.Markers ? 1 : 0;

    HeadlessPlatform platform(o.Client);
    ScopedPlatform installed(platform);
    StartView();
    for (const Rotation& r : o.Rotations) {
        if (r.Axis == 'X') RotateViewX(r.Degrees);
        if (r.Axis == 'Y') RotateViewY(r.Degrees);
        if (r.Axis == 'Z') RotateViewZ(r.Degrees);
    }
    RefreshView();
    if (o.TurnCode) {
        StartTurn(*o.TurnCode);
        Animation.TurnAngle = *o.TurnAngle;
        RefreshView();
    }

    OnPaint(canvas);
    return canvas.HasFrame();
}

// --- Qt's start-up messages ---

// Qt reports the session's environment while it starts (a missing XDG_RUNTIME_DIR, say); the
// picture does not depend on it, and scripts want stderr to hold only our own line. Errors,
// and the platform plugin's reasons for failing to start, still get through.
QtMessageHandler QtStartupHandler = nullptr;

void QuietStartup(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool platformNews =
        context.category && std::string_view(context.category).starts_with("qt.qpa");
    if (type != QtCriticalMsg && type != QtFatalMsg && !(type == QtWarningMsg && platformNews))
        return;
    if (QtStartupHandler)
        QtStartupHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// --- Writing ---

// Written beside the target and renamed over it, so a failure leaves the old file or none.
// Straight from the canvas's buffer, which holds just the frame.
bool WritePng(const QImage& image, QSize size, const std::string& path, std::string& reason) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString().toStdString();
        return false;
    }
    const auto sink = [&file](const void* data, size_t length) {
        return file.write(static_cast<const char*>(data), static_cast<qint64>(length)) ==
               static_cast<qint64>(length);
    };
    if (!WritePngRows(image, size, sink, reason)) {
        if (file.error() != QFileDevice::NoError) reason = file.errorString().toStdString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reason = file.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace

int RunRender(const std::vector<std::string>& args) {
    RenderOptions options;
    const int parsed = ParseOptions(args, options);
    if (parsed == -1) {
        std::fputs(RenderUsage, stdout);
        return 0;
    }
    if (parsed != 0) return parsed;

    // Fonts and painting need a QGuiApplication; without a display the offscreen platform
    // serves, unless the caller chose one. It draws no OpenGL, so it needs no X server's GLX.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_OFFSCREEN_NO_GLX"))
        qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    static int argc = 1;
    static char name[] = "tesseron-cli";
    static char* argv[] = {name, nullptr};
    QtStartupHandler = qInstallMessageHandler(QuietStartup);
    const QGuiApplication app(argc, argv);
    qInstallMessageHandler(QtStartupHandler);

    QImageCanvas canvas(options.Ratio);
    if (!PaintFrame(options, canvas)) {
        std::fprintf(stderr, "tesseron-cli: cannot render: no memory for the image\n");
        return ExitFailure;
    }
    // The buffer holds just the frame: taking it copies nothing.
    const QImage frame = canvas.Frame();
    std::string reason;
    if (!WritePng(frame, frame.size(), options.Output, reason)) {
        std::fprintf(stderr, "tesseron-cli: cannot write %s: %s\n", options.Output.c_str(),
                     reason.c_str());
        return ExitFailure;
    }
    return 0;
}

} // namespace tesseron::cli
