// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: splitting a line into key and value; number conversions; reading and writing
// helpers; the path and the public reader and writer.

#include "app/settings_file.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>

#include "base/atomic_file.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "base/text_file.h"
#include "render/colours.h"

namespace tesseron {

namespace {

constexpr std::string_view SettingsFileName = "Tesseron.ini";
constexpr double DefaultAStep = SettingsState{}.AnimationStep;
// The smallest step read: a turn then takes at most 180 ticks of 60 ms.
constexpr double MinimumAStep = 0.5;
// The largest: any step from 90 on turns in one tick, and a larger one would be written back as
// "inf" (read as no number) or as a line longer than the reader's buffer.
constexpr double MaximumAStep = 1e9;
// The most solver threads read (the solver engine's own limit, MaxSolverThreads).
constexpr std::int32_t MaximumThreads = 256;

// fgets into a buffer of this size takes at most 255 characters; a longer line arrives in
// pieces, and each piece counts as a line of its own.
constexpr int LineBufferSize = 256;

std::string ColourKey(int index) { return "Color" + std::to_string(index); }

// --- Splitting a line ---

struct KeyValue {
    std::string_view Key;
    std::string_view Value;
};

bool IsSkippedBeforeValue(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 31; // control characters; a space is kept (and then ends the value)
}

bool EndsValue(char c) { return static_cast<unsigned char>(c) <= 32 || c == ';'; }

// The key is everything before the first '=', untouched, so "AStep = 5" has the key "AStep "
// and matches nothing. A line without '=' is all key, its line end included, with an empty
// value: "HideBars\n" matches nothing, but a last line "HideBars" with no line end sets
// HideBars to 0.
KeyValue SplitLine(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {line, {}};
    std::size_t begin = equals + 1;
    while (begin < line.size() && IsSkippedBeforeValue(line[begin])) ++begin;
    std::size_t end = begin;
    while (end < line.size() && !EndsValue(line[end])) ++end;
    return KeyValue{line.substr(0, equals), line.substr(begin, end - begin)};
}

// --- Number conversions ---
// Each takes the longest leading decimal number and gives 0 when there is none, as atol and
// atof do, but never looks at the process locale: Qt may set LC_NUMERIC to one with a decimal
// comma, and the file must read the same everywhere. Hexadecimal, "inf" and "nan" are not
// decimal numbers and read as 0, so "0x1" is 0.

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SignLength(std::string_view text) {
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// Length of the leading [sign] digits [. digits] [e [sign] digits] with at least one digit in
// the mantissa; an exponent without digits is not part of the number.
std::size_t LeadingDecimalLength(std::string_view text) {
    std::size_t i = SignLength(text);
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1 + SignLength(text.substr(i + 1));
        const std::size_t exponentStart = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j > exponentStart) i = j;
    }
    return i;
}

locale_t CLocale() {
    // The "C" locale object is static in the C library; nothing to free.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

double LeadingDouble(std::string_view text) {
    const std::size_t length = LeadingDecimalLength(text);
    if (length == 0) return 0.0;
    // The prefix is plain decimal, so strtod in the C locale reads all of it, rounding, and
    // overflowing to HUGE_VAL, exactly as atof would.
    const std::string number(text.substr(0, length));
    if (locale_t c = CLocale()) return strtod_l(number.c_str(), nullptr, c);
    double value = 0.0;
    const std::size_t skip = number[0] == '+' ? 1 : 0; // from_chars takes no '+'
    std::from_chars(number.data() + skip, number.data() + number.size(), value);
    return value;
}

struct LeadingInteger {
    bool Negative = false;
    std::uint64_t Magnitude = 0; // saturates far above 32 bits
};

LeadingInteger LeadingDigits(std::string_view text) {
    LeadingInteger result;
    std::size_t i = SignLength(text);
    result.Negative = i == 1 && text[0] == '-';
    constexpr std::uint64_t Saturated = std::uint64_t{1} << 40;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        if (result.Magnitude < Saturated)
            result.Magnitude = result.Magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
    return result;
}

// A 32-bit long, as the file's integers are: out-of-range values clamp, as strtol does.
std::int32_t LeadingInt32(std::string_view text) {
    const LeadingInteger n = LeadingDigits(text);
    constexpr std::int64_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    const std::int64_t value = n.Negative ? -static_cast<std::int64_t>(n.Magnitude)
                                          : static_cast<std::int64_t>(n.Magnitude);
    return static_cast<std::int32_t>(value < Min ? Min : value > Max ? Max : value);
}

// A colour is written as a signed 32-bit number, so one above 0x7fffffff comes back negative:
// negatives wrap to the same 32 bits, as strtoul does, and magnitudes beyond 32 bits clamp.
ColourRef LeadingColour(std::string_view text) {
    const LeadingInteger n = LeadingDigits(text);
    if (n.Magnitude > std::numeric_limits<std::uint32_t>::max())
        return std::numeric_limits<std::uint32_t>::max();
    const auto magnitude = static_cast<std::uint32_t>(n.Magnitude);
    return n.Negative ? 0u - magnitude : magnitude;
}

// --- Reading ---

void ApplyLine(std::string_view line) {
    const auto [key, value] = SplitLine(line);
    if (key == "AStep") {
        // The program's own rule: a turn ends when its angle reaches 90 degrees, so a step of 0
        // or less (text that is no number included) would never end one; it falls back to the
        // default. A tiny positive step would keep one turn going for hours or for good (the angle
        // stops growing once the step is lost in its rounding), so it is raised to the minimum.
        // One that overflows to infinity, or nearly, is lowered to the maximum.
        const double step = LeadingDouble(value);
        SetAnimationStep(step <= 0.0 ? DefaultAStep : std::clamp(step, MinimumAStep, MaximumAStep));
    } else if (key == "HideBars") {
        SetHideSliders(LeadingInt32(value));
    } else if (key == "RotBy") {
        SetRotationMode(LeadingInt32(value));
    } else if (key == "RestoreSession") {
        SetRestoreSession(LeadingInt32(value));
    } else if (key == "MoveList") {
        // Only 1 shows it: a missing key, 0 and anything else leave it hidden.
        SetMoveListShown(LeadingInt32(value) == 1);
    } else if (key == "Threads") {
        // Below 0 (text that is no number reads as 0) means all the cores, as 0 does; more
        // than the most is lowered to it, so that the file reads back the same.
        const std::int32_t threads = LeadingInt32(value);
        SetSolverThreads(threads < 0 ? 0 : std::min(threads, MaximumThreads));
    } else {
        for (int i = 0; i < ColourCount; ++i)
            if (key == ColourKey(i)) SetColour(i, LeadingColour(value));
    }
}

// --- Writing ---

void AppendInteger(std::string& text, std::string_view key, std::int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(key).append("=").append(digits, result.ptr).append("\n");
}

void AppendDouble(std::string& text, std::string_view key, double value) {
    // "%lf" in the C locale: fixed notation with six decimals; DBL_MAX takes 316 characters.
    char digits[400];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    text.append(key).append("=").append(digits, result.ptr).append("\n");
}

std::string SettingsText() {
    std::string text;
    AppendDouble(text, "AStep", Settings.AnimationStep);
    AppendInteger(text, "HideBars", Settings.HideSliders);
    AppendInteger(text, "RotBy", Settings.RotationMode);
    for (int i = 0; i < ColourCount; ++i)
        AppendInteger(text, ColourKey(i), static_cast<std::int32_t>(ColourTable[i]));
    // After the colours: the keys an older program wrote keep their order.
    AppendInteger(text, "RestoreSession", Settings.RestoreSession);
    AppendInteger(text, "MoveList", Settings.MoveListShown ? 1 : 0);
    AppendInteger(text, "Threads", Settings.SolverThreads);
    return text;
}

} // namespace

// --- The path and the public reader and writer ---

std::string SettingsFilePath() {
    std::string path = SettingsFolder();
    if (path.empty() || path.back() != '/') path += '/';
    return path.append(SettingsFileName);
}

void ReadSettingsFile(const std::string& path) {
    TextFileReader file(path);
    char line[LineBufferSize];
    // A read error ends the file like its end; the lines before it stay applied. A NUL byte
    // ends a line's text early, the buffer being a C string.
    while (file.ReadLine(line, sizeof line) != nullptr) ApplyLine(line);
}

bool WriteSettingsFile(const std::string& path) {
    return WriteFileAtomically(path, SettingsText()).Status == WriteStatus::Written;
}

void ReadSettings() { ReadSettingsFile(SettingsFilePath()); }

bool WriteSettings() {
    // An installed program's settings folder is made on the first save.
    if (FileFolders.Layout == FileLayout::Installed) {
        std::error_code ignored;
        std::filesystem::create_directories(SettingsFolder(), ignored);
    }
    return WriteSettingsFile(SettingsFilePath());
}

} // namespace tesseron
