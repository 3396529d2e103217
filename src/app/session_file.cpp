// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the session in and out of the program; the text; reading and writing the file; the
// program's own restore and save.

#include "app/session_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>
#include <type_traits>

#include "animation/turn.h"
#include "app/input_router.h"
#include "base/atomic_file.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "base/text_file.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/sliders.h"
#include "ui/construct.h"

namespace tesseron {

namespace {

// The longest line the program writes is the history's: 8 + 1024 codes of up to 2 digits and
// their commas, some 3,100 bytes. A longer line is no line of a session.
constexpr int SessionLineRoom = 4096;

// A saved view is a product of rotations, never re-orthonormalised: its rows stay unit
// vectors at right angles far beyond this, while a foreign matrix (a scaling, a shear) would
// distort the cube.
constexpr double RotationTolerance = 1e-6;

// --- The session in and out of the program ---

bool IsRotation(const Matrix3& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const double dot = m[r][0] * m[c][0] + m[r][1] * m[c][1] + m[r][2] * m[c][2];
            if (!(std::fabs(dot - (r == c ? 1.0 : 0.0)) <= RotationTolerance)) return false;
        }
    return true;
}

bool IsValid(const SessionData& s) {
    const auto isMove = [](std::int8_t code) { return code >= 0 && code < MoveCodeCount; };
    const auto isSliderAngle = [](double a) { return a >= -180.0 && a <= 180.0; };
    // Any face colours, as a replay's start may hold them.
    const auto isColour = [](std::int8_t c) { return c >= 0 && c <= 5; };
    return std::all_of(s.Colours.begin(), s.Colours.end(), isColour) &&
           s.History.size() <= HistoryRoom &&
           std::all_of(s.History.begin(), s.History.end(), isMove) && s.Position >= 0 &&
           s.Position <= static_cast<int>(s.History.size()) && IsRotation(s.View) &&
           std::all_of(s.SliderAngles.begin(), s.SliderAngles.end(), isSliderAngle) &&
           s.KeyLayout >= 0 && s.KeyLayout <= 2;
}

// --- The text ---

template <typename T> void AppendNumber(std::string& text, T value) {
    char digits[64];
    // Doubles in their shortest form that reads back as the same value.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

template <typename T>
void AppendList(std::string& text, std::string_view key, std::span<const T> values) {
    text.append(key).append("=");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += ',';
        AppendNumber(text, values[i]);
    }
    text += '\n';
}

// One number that is the whole of `field`: no sign but '-', no space, no other character;
// doubles finite.
template <typename T> std::optional<T> WholeNumber(std::string_view field) {
    T value{};
    const char* end = field.data() + field.size();
    const auto result = std::from_chars(field.data(), end, value);
    if (field.empty() || result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The comma-separated numbers of a value; an empty value is no number. None when any is bad.
template <typename T> std::optional<std::vector<T>> NumberList(std::string_view value) {
    std::vector<T> numbers;
    if (value.empty()) return numbers;
    for (;;) {
        const std::size_t comma = value.find(',');
        const std::optional<T> n = WholeNumber<T>(value.substr(0, comma));
        if (!n) return std::nullopt;
        numbers.push_back(*n);
        if (comma == std::string_view::npos) return numbers;
        value.remove_prefix(comma + 1);
    }
}

// The lines after the first, in their order: each "key=" is followed by its value.
constexpr std::array<std::string_view, 6> SessionKeys = {"Colours", "History", "Position",
                                                         "View",    "Sliders", "KeyLayout"};

// Reads the session line by line; any bad line, or a line too many or too few, spoils it.
class SessionParser {
  public:
    // A line with its '\n'. False once the session is spoilt.
    bool Take(std::string_view line) {
        if (spoilt_ || line.empty() || line.back() != '\n') return Spoil();
        line.remove_suffix(1);
        if (next_ == 0) {
            ++next_;
            return line == SessionFirstLine || Spoil();
        }
        if (next_ > SessionKeys.size()) return Spoil();
        const std::string_view key = SessionKeys[next_ - 1];
        if (line.size() <= key.size() || line.substr(0, key.size()) != key ||
            line[key.size()] != '=')
            return Spoil();
        const bool taken = TakeValue(next_ - 1, line.substr(key.size() + 1));
        ++next_;
        return taken || Spoil();
    }

    std::optional<SessionData> Result() const {
        if (spoilt_ || next_ != SessionKeys.size() + 1 || !IsValid(session_)) return std::nullopt;
        return session_;
    }

  private:
    bool Spoil() {
        spoilt_ = true;
        return false;
    }

    bool TakeValue(std::size_t index, std::string_view value) {
        switch (index) {
        case 0: {
            const auto colours = NumberList<int>(value);
            if (!colours || colours->size() != FaceletCount) return false;
            for (std::size_t i = 0; i < FaceletCount; ++i) {
                if ((*colours)[i] < 0 || (*colours)[i] > 5) return false;
                session_.Colours[i] = static_cast<std::int8_t>((*colours)[i]);
            }
            return true;
        }
        case 1: {
            const auto codes = NumberList<int>(value);
            if (!codes || codes->size() > HistoryRoom) return false;
            for (int code : *codes) {
                if (code < 0 || code >= MoveCodeCount) return false;
                session_.History.push_back(static_cast<std::int8_t>(code));
            }
            return true;
        }
        case 2: return Single(WholeNumber<int>(value), session_.Position);
        case 3: {
            const auto entries = NumberList<double>(value);
            if (!entries || entries->size() != 9) return false;
            for (std::size_t i = 0; i < 9; ++i) session_.View[i / 3][i % 3] = (*entries)[i];
            return true;
        }
        case 4: {
            const auto angles = NumberList<double>(value);
            if (!angles || angles->size() != 3) return false;
            std::copy(angles->begin(), angles->end(), session_.SliderAngles.begin());
            return true;
        }
        case 5: return Single(WholeNumber<int>(value), session_.KeyLayout);
        default: return false;
        }
    }

    static bool Single(std::optional<int> number, int& into) {
        if (!number) return false;
        into = *number;
        return true;
    }

    SessionData session_;
    std::size_t next_ = 0; // 0: the first line; then 1 + the index of the key expected
    bool spoilt_ = false;
};

} // namespace

SessionData CurrentSession() {
    SessionData s;
    // A running turn is part of the history already (or, for undo, already out of its applied
    // part): its colours are saved as it will leave them.
    FaceletArray cube = Facelets;
    if (IsMoveCode(Animation.TurnCode)) ApplyMove(cube, Animation.TurnCode);
    s.Colours = ColoursOf(cube);
    s.History.assign(MoveHistory.Entries.begin() + 1,
                     MoveHistory.Entries.begin() + 1 + MoveHistory.HistoryLength);
    s.Position = MoveHistory.HistoryPosition;
    s.View = ViewMatrix;
    s.SliderAngles = {Sliders.TopSliderAngle, Sliders.LeftSliderAngle, Sliders.RightSliderAngle};
    s.KeyLayout = Input.KeyLayoutMode;
    return s;
}

void ApplySession(const SessionData& session) {
    SetCubeColours(session.Colours);
    SetHistory(session.History, session.Position);
    SetViewMatrix(session.View);
    SetSliderAngle(SliderId::Top, session.SliderAngles[0]);
    SetSliderAngle(SliderId::Left, session.SliderAngles[1]);
    SetSliderAngle(SliderId::Right, session.SliderAngles[2]);
    SetKeyLayoutMode(session.KeyLayout);
}

// --- The text ---

std::string SessionText(const SessionData& session) {
    std::string text(SessionFirstLine);
    text += '\n';
    AppendList<std::int8_t>(text, "Colours", session.Colours);
    std::vector<int> history(session.History.begin(), session.History.end());
    AppendList<int>(text, "History", history);
    AppendList<int>(text, "Position", std::array{session.Position});
    std::array<double, 9> view{};
    for (std::size_t i = 0; i < 9; ++i) view[i] = session.View[i / 3][i % 3];
    AppendList<double>(text, "View", view);
    AppendList<double>(text, "Sliders", session.SliderAngles);
    AppendList<int>(text, "KeyLayout", std::array{session.KeyLayout});
    return text;
}

std::optional<SessionData> ParseSession(std::string_view text) {
    SessionParser parser;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        if (length >= SessionLineRoom || !parser.Take(text.substr(0, length))) return std::nullopt;
        text.remove_prefix(length);
    }
    return parser.Result();
}

// --- Reading and writing the file ---

std::string SessionFilePath() {
    std::string path = UserDataFolder();
    if (path.empty() || path.back() != '/') path += '/';
    return path.append(SessionFileName);
}

std::optional<SessionData> ReadSessionFile(const std::string& path) {
    TextFileReader file(path);
    if (!file.IsOpen()) return std::nullopt;
    SessionParser parser;
    char line[SessionLineRoom];
    while (file.ReadLine(line, sizeof line) != nullptr) {
        // A NUL byte hides the rest of its line, whose piece then lacks its '\n'; a line that
        // fills the buffer lacks it too: both spoil the session.
        if (!parser.Take(std::string_view(line, std::strlen(line)))) return std::nullopt;
    }
    // A file cut short by a read error, or at the reader's limit, is not the file written.
    if (file.Failed()) return std::nullopt;
    return parser.Result();
}

bool WriteSessionFile(const std::string& path) {
    return WriteFileAtomically(path, SessionText(CurrentSession())).Status == WriteStatus::Written;
}

// --- The program's own restore and save ---

namespace {

bool SessionKept() { return Settings.RestoreSession != 0 && !ProgramFolder.empty(); }

} // namespace

bool RestoreSavedSession() {
    if (!SessionKept()) return false;
    const std::optional<SessionData> session = ReadSessionFile(SessionFilePath());
    if (!session) return false;
    ApplySession(*session);
    return true;
}

bool SaveSession() {
    if (!SessionKept() || Construct.ConstructMode) return false;
    // An installed program's data folder is made on the first save.
    if (FileFolders.Layout == FileLayout::Installed) {
        std::error_code ignored;
        std::filesystem::create_directories(UserDataFolder(), ignored);
    }
    return WriteSessionFile(SessionFilePath());
}

} // namespace tesseron
