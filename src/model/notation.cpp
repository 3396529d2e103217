// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/notation.h"

#include <cctype>

namespace tesseron {

namespace {

// The cast to unsigned char is needed because std::isspace is undefined for negative values, which
// bytes above 127 become where char is signed.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A plain decimal number within 0..max; no sign, no other characters.
std::optional<int> ParseSmallNumber(std::string_view s, int max) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop below cannot
    // overflow. Leading zeros count towards the nine: "007" gives 7.
    if (s.empty() || s.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

// A null error is allowed: the caller then learns only that parsing failed.
void Fail(ParseError* error, std::string message) {
    if (error) error->Message = std::move(message);
}

// Splits on commas; each piece is trimmed.
std::vector<std::string_view> SplitCommas(std::string_view text) {
    // The pieces are views into text, so the caller must keep it alive while using them. There is
    // one piece more than there are commas: "1,,2" gives three, the middle one empty, and empty
    // text gives one empty piece.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        pieces.push_back(
            Trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return pieces;
}

} // namespace

std::optional<ColourLine> ParseColourLine(std::string_view text, ParseError* error) {
    const std::vector<std::string_view> pieces = SplitCommas(text);
    // A comma after the last value adds an empty 55th piece, so such a line is refused here.
    if (pieces.size() != FaceletCount) {
        Fail(error, "colour line has " + std::to_string(pieces.size()) + " values, expected 54: '" +
                        std::string(Trim(text)) + "'");
        return std::nullopt;
    }
    ColourLine line{};
    for (size_t i = 0; i < pieces.size(); ++i) {
        // An empty piece fails here too, since ParseSmallNumber refuses empty text.
        const std::optional<int> v = ParseSmallNumber(pieces[i], 5);
        if (!v) {
            Fail(error, "bad colour '" + std::string(pieces[i]) + "' at facelet " +
                            std::to_string(i) + " (expected 0..5)");
            return std::nullopt;
        }
        line[i] = static_cast<std::int8_t>(*v);
    }
    return line;
}

std::string FormatColourLine(const FaceletArray& cube) {
    std::string out;
    for (int i = 0; i < FaceletCount; ++i) {
        if (i) out += ',';
        // Colours are written unchecked; ParseColourLine reads the line back only if each is 0..5,
        // as it refuses a minus sign.
        out += std::to_string(cube.Records[i].Colour);
    }
    return out;
}

void SetColours(FaceletArray& cube, const ColourLine& colours) {
    for (int i = 0; i < FaceletCount; ++i) cube.Records[i].Colour = colours[i];
}

std::optional<std::vector<int>> ParseMoveCodes(std::string_view text, ParseError* error) {
    std::vector<int> codes;
    const std::vector<std::string_view> pieces = SplitCommas(text);
    // Empty text and a lone "," differ here: the first is a single empty piece and gives an empty
    // list, the second is two empty pieces and fails.
    const bool commaSeparated = pieces.size() > 1;
    for (std::string_view piece : pieces) {
        if (piece.empty()) {
            if (commaSeparated) {
                Fail(error, "empty move code between commas in '" + std::string(Trim(text)) + "'");
                return std::nullopt;
            }
            continue;
        }
        // Within a comma piece, values may also be separated by white space.
        size_t i = 0;
        // For "3 4,5" the first piece is "3 4", which this loop splits into 3 and 4; the next
        // piece adds 5, so the order of the text is kept.
        while (i < piece.size()) {
            while (i < piece.size() && IsSpace(piece[i])) ++i;
            size_t j = i;
            while (j < piece.size() && !IsSpace(piece[j])) ++j;
            if (j > i) {
                const std::string_view token = piece.substr(i, j - i);
                const std::optional<int> v = ParseSmallNumber(token, 17);
                if (!v) {
                    Fail(error, "bad move code '" + std::string(token) + "' (expected 0..17)");
                    return std::nullopt;
                }
                codes.push_back(*v);
            }
            i = j;
        }
    }
    return codes;
}

} // namespace tesseron
