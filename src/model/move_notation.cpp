// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/move_notation.h"

#include <algorithm>
#include <array>

#include "model/moves.h"

namespace tesseron {

namespace {

// A move's codes in its own (clockwise) sense, turned in this order.
struct MoveLetter {
    char Letter;
    std::array<int, 3> Codes;
    int Count;
};

constexpr MoveLetter Faces[] = {
    {'U', {1}, 1},
    {'D', {4}, 1},
    {'L', {17}, 1},
    {'R', {12}, 1},
    {'F', {11}, 1},
    {'B', {6}, 1},
    {'M', {15}, 1},
    {'E', {2}, 1},
    {'S', {9}, 1},
    // Rotations: the three slices of an axis, each in the sense of the face named.
    {'x', {12, 14, 16}, 3},
    {'y', {1, 3, 5}, 3},
    {'z', {11, 9, 7}, 3},
};

// Wide turns: the face and the middle slice beside it, in the face's sense.
constexpr MoveLetter Wide[] = {
    {'U', {1, 3}, 2},   {'D', {4, 2}, 2},  {'L', {17, 15}, 2},
    {'R', {12, 14}, 2}, {'F', {11, 9}, 2}, {'B', {6, 8}, 2},
};

// The token of each code: even codes first, as the codes are numbered.
constexpr std::array<std::string_view, MoveCodeCount> Names = {
    "U'", "U",  "E", "E'", "D",  "D'", "B", "B'", "S'",
    "S",  "F'", "F", "R",  "R'", "M'", "M", "L'", "L",
};

// A group repeated more often than this, or a text of more codes, is refused rather than
// filling memory.
constexpr int MaxRepeat = 1000;
constexpr size_t MaxCodes = 100000;

class Parser {
  public:
    Parser(std::string_view text, NotationError* error) : text_(text), error_(error) {}

    std::optional<std::vector<int>> Run() {
        std::vector<int> codes;
        if (!Sequence(codes, 0)) return std::nullopt;
        return codes;
    }

  private:
    std::string_view text_;
    size_t at_ = 0;
    NotationError* error_;

    bool More() const { return at_ < text_.size(); }
    char Peek(size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
    }

    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }

    // The length of a prime at `at`: ' or the UTF-8 of ’ (U+2019) or ′ (U+2032); 0 if none.
    size_t PrimeAt(size_t at) const {
        if (at < text_.size() && text_[at] == '\'') return 1;
        const std::string_view rest = text_.substr(at < text_.size() ? at : text_.size());
        if (rest.starts_with("\xE2\x80\x99") || rest.starts_with("\xE2\x80\xB2")) return 3;
        return 0;
    }

    bool Fail(size_t at, std::string message) {
        if (!error_) return false;
        int line = 1, column = 1;
        for (size_t i = 0; i < at && i < text_.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text_[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column; // UTF-8 continuation bytes are part of the character before
            }
        }
        error_->Line = line;
        error_->Column = column;
        error_->Message = message + " at " +
                          (line > 1 ? "line " + std::to_string(line) + ", " : "") + "column " +
                          std::to_string(column);
        return false;
    }

    // The token that starts at `at`: up to the next separator, bracket or comment.
    std::string TokenAt(size_t at) const {
        size_t end = at;
        while (end < text_.size() && !IsSpace(text_[end]) && text_[end] != ',' &&
               text_[end] != '(' && text_[end] != ')' && !text_.substr(end).starts_with("//") &&
               !text_.substr(end).starts_with("/*"))
            ++end;
        if (end == at) end = at + 1;
        return std::string(text_.substr(at, end - at));
    }

    // White space, commas and comments.
    bool SkipSeparators() {
        while (More()) {
            if (IsSpace(Peek()) || Peek() == ',') {
                ++at_;
            } else if (Peek() == '/' && Peek(1) == '/') {
                while (More() && Peek() != '\n') ++at_;
            } else if (Peek() == '/' && Peek(1) == '*') {
                const size_t end = text_.find("*/", at_ + 2);
                if (end == std::string_view::npos) return Fail(at_, "comment '/*' is not closed");
                at_ = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    // Digits at the cursor as a number; nothing when there are none.
    std::optional<int> Number() {
        if (Peek() < '0' || Peek() > '9') return std::nullopt;
        int value = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            value = std::min(value * 10 + (Peek() - '0'), 1000000);
            ++at_;
        }
        return value;
    }

    bool Sequence(std::vector<int>& codes, int depth) {
        for (;;) {
            if (!SkipSeparators()) return false;
            if (!More()) {
                return true;
            } else if (Peek() == ')') {
                if (depth == 0) return Fail(at_, "unknown token ')' (no group is open)");
                return true;
            } else if (Peek() == '(') {
                if (!Group(codes, depth)) return false;
            } else if (!Move(codes)) {
                return false;
            }
            if (codes.size() > MaxCodes)
                return Fail(at_, "too many moves (more than " + std::to_string(MaxCodes) + ")");
        }
    }

    bool Group(std::vector<int>& codes, int depth) {
        const size_t open = at_++;
        std::vector<int> inner;
        if (!Sequence(inner, depth + 1)) return false;
        if (!More()) return Fail(open, "group '(' is not closed");
        ++at_; // ')'
        const size_t countAt = at_;
        const int times = Number().value_or(1);
        if (times < 1 || times > MaxRepeat)
            return Fail(countAt, "bad repeat count '" +
                                     std::string(text_.substr(countAt, at_ - countAt)) +
                                     "' (expected 1.." + std::to_string(MaxRepeat) + ")");
        if (inner.size() * static_cast<size_t>(times) > MaxCodes)
            return Fail(open, "too many moves (more than " + std::to_string(MaxCodes) + ")");
        for (int i = 0; i < times; ++i) codes.insert(codes.end(), inner.begin(), inner.end());
        return true;
    }

    bool Move(std::vector<int>& codes) {
        const size_t start = at_;
        const char c = Peek();
        const MoveLetter* move = nullptr;
        const bool lowerWide = c >= 'a' && c <= 'z' && c != 'x' && c != 'y' && c != 'z';
        const bool upperWide = Peek(1) == 'w' && c >= 'A' && c <= 'Z';
        if (lowerWide || upperWide) {
            const char face = lowerWide ? static_cast<char>(c - 'a' + 'A') : c;
            for (const MoveLetter& m : Wide)
                if (m.Letter == face) move = &m;
        } else {
            for (const MoveLetter& m : Faces)
                if (m.Letter == c) move = &m;
        }
        if (!move) return Fail(start, "unknown token '" + TokenAt(start) + "'");
        at_ += upperWide ? 2 : 1;
        int quarters = Number().value_or(1);
        const size_t prime = PrimeAt(at_);
        at_ += prime;
        if (quarters != 1 && quarters != 2 && quarters != 3)
            return Fail(start, "unknown token '" + TokenAt(start) + "'");
        // A token glued to what follows ("R2x" is R2 then x) is fine; a digit or a second
        // prime right after is not.
        if ((Peek() >= '0' && Peek() <= '9') || PrimeAt(at_) > 0)
            return Fail(start, "unknown token '" + TokenAt(start) + "'");
        for (int q = 0; q < quarters; ++q)
            for (int i = 0; i < move->Count; ++i)
                codes.push_back(prime ? InverseMove(move->Codes[i]) : move->Codes[i]);
        return true;
    }
};

} // namespace

std::optional<std::vector<int>> ParseMoves(std::string_view text, NotationError* error) {
    return Parser(text, error).Run();
}

std::string_view MoveName(int code) { return IsMoveCode(code) ? Names[code] : std::string_view(); }

std::string FormatMoves(const std::vector<int>& given, HalfTurns halfTurns) {
    std::vector<int> codes;
    for (int code : given)
        if (IsMoveCode(code)) codes.push_back(code);
    std::string out;
    for (size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (!out.empty()) out += ' ';
        const std::string_view name = Names[code];
        if (i + 1 < codes.size() && codes[i + 1] == code) {
            // Two equal quarter turns: a half turn, primed in the exact form when they were
            // inverse turns so that the text reads back to these codes.
            out += name.substr(0, 1);
            out += '2';
            if (name.size() > 1 && halfTurns == HalfTurns::Exact) out += '\'';
            ++i;
        } else {
            out += name;
        }
    }
    return out;
}

} // namespace tesseron
