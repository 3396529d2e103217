// SPDX-License-Identifier: GPL-3.0-or-later
// What every subcommand shares in reading its arguments: the usage error line and option values;
// apart from main() so that the subcommands link without it (the fuzz targets call them
// in-process).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_folder.h"
#include "cli/cli.h"
#include "model/facelet_string.h"
#include "model/move_notation.h"

namespace tesseron::cli {

// Gives the subcommands one way to report a usage error, read option values, find the cache
// folder, and convert moves and positions from and to text. The readers guess the form of the text
// first and then call a single parser, so the error message fits what the user seems to have
// meant. Failure is an empty optional, with the reason in error where there is such a parameter;
// nothing but a usage error is printed here.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "tesseron-cli: %s\n", message.c_str());
    return ExitUsage;
}

// Returns nullopt when args[i] is not this option, so callers can try one name after another. For
// the form "--seed 5" it moves i on to the value, and the caller's loop then steps past it. If no
// argument follows, missing is set and an empty string returned; missing is never cleared here, so
// the caller has to start it at false.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& i,
                                       std::string_view name, bool& missing) {
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 >= args.size()) {
            missing = true;
            return std::string();
        }
        // The next argument is taken whatever it looks like: "--moves --stats" makes "--stats" the
        // value.
        return args[++i];
    }
    // The '=' must follow the name directly, so "--seeds=5" is not taken for "--seed". "--seed="
    // gives an empty value without setting missing, which leaves it to the caller's parser.
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=')
        return a.substr(name.size() + 1);
    return std::nullopt;
}

// A variable counts only if it holds an absolute path; a relative XDG_CACHE_HOME is passed over
// and HOME is tried. An empty result means that there is no folder, and callers must test for it
// before adding a file name.
std::string CacheFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.cache";
    return base.empty() ? base : base + "/" + InstalledFolderName;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// True for text made only of digits, commas and spaces, the empty text included. Otherwise the
// first character that is not a space decides: "3,x" and "-1" count as codes, "R2 U" as notation.
bool LooksLikeCodes(std::string_view text) {
    bool onlyCodeCharacters = true;
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != ',' && !IsSpace(c)) onlyCodeCharacters = false;
    if (onlyCodeCharacters) return true;
    for (char c : text) {
        if (IsSpace(c)) continue;
        return (c >= '0' && c <= '9') || c == '-';
    }
    return false;
}

// Needs exactly FaceletCount capital letters from the set, spaces aside. One letter too few sends
// the text to the colour line parser instead.
bool LooksLikeFacelets(std::string_view text) {
    int letters = 0;
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (std::string_view("URFDLB").find(c) == std::string_view::npos) return false;
        ++letters;
    }
    return letters == FaceletCount;
}

} // namespace

std::optional<std::vector<int>> ReadMoves(std::string_view text, std::string& error) {
    if (LooksLikeCodes(text)) {
        ParseError e;
        auto codes = ParseMoveCodes(text, &e);
        if (!codes) error = e.Message;
        return codes;
    }
    NotationError e;
    auto codes = ParseMoves(text, &e);
    if (!codes) error = e.Message;
    return codes;
}

std::optional<ColourLine> ReadPosition(std::string_view text, std::string& error) {
    ParseError e;
    auto line = LooksLikeFacelets(text) ? ParseFaceletString(text, &e) : ParseColourLine(text, &e);
    if (!line) error = e.Message;
    return line;
}

// Knows all the forms; each command narrows them to those it can print.
std::optional<OutputFormat> ParseFormat(std::string_view text) {
    if (text == "codes") return OutputFormat::Codes;
    if (text == "notation") return OutputFormat::Notation;
    if (text == "colours") return OutputFormat::Colours;
    if (text == "facelets") return OutputFormat::Facelets;
    return std::nullopt;
}

// Any format but Facelets gives the colour line, which cannot fail here, so error is set only for
// a facelet string.
std::optional<std::string> FormatPosition(const FaceletArray& cube, OutputFormat format,
                                          std::string& error) {
    if (format != OutputFormat::Facelets) return FormatColourLine(cube);
    ParseError e;
    auto text = FormatFaceletString(cube, &e);
    if (!text) error = e.Message;
    return text;
}

// Any format but Notation gives codes: 0, 3 and 17 become "0,3,17", and an empty list an empty
// string.
std::string FormatMoveList(const std::vector<int>& codes, OutputFormat format) {
    if (format == OutputFormat::Notation) return FormatMoves(codes, HalfTurns::Plain);
    std::string out;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(codes[i]);
    }
    return out;
}

} // namespace tesseron::cli
