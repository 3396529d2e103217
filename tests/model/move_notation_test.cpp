// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/move_notation.h"

#include <gtest/gtest.h>

#include <random>

#include "model/facelet.h"
#include "model/moves.h"

namespace tesseron {
namespace {

using Codes = std::vector<int>;

// A prime flips the low bit of a code, but the plain letter may be odd (U is 1) or even (R is 12).
// Wide turns and rotations expand into one code per slice, so Uw is U and E' (1, 3) and x is R, M'
// and L' (12, 14, 16). A count repeats the whole expansion: Fw2 gives 11, 9, 11, 9 and not 11, 11,
// 9, 9.
TEST(MoveNotation, MovesBecomeQuarterTurnCodes) {
    const struct {
        const char* Text;
        Codes Expected;
    } cases[] = {
        {"", {}},
        {"  \n// nothing\n", {}},
        {"U D L R F B", {1, 4, 17, 12, 11, 6}},
        {"U' D' L' R' F' B'", {0, 5, 16, 13, 10, 7}},
        {"M E S M' E' S'", {15, 2, 9, 14, 3, 8}},
        {"R2", {12, 12}},
        {"R2'", {13, 13}},
        {"R3", {12, 12, 12}},
        {"R3'", {13, 13, 13}},
        {"Uw u Rw' r'", {1, 3, 1, 3, 13, 15, 13, 15}},
        {"Dw Lw Fw Bw", {4, 2, 17, 15, 11, 9, 6, 8}},
        {"Fw2", {11, 9, 11, 9}},
        {"x y z", {12, 14, 16, 1, 3, 5, 11, 9, 7}},
        {"x'", {13, 15, 17}},
        {"RUR'U'", {12, 1, 13, 0}},
        {"R,U ,,F", {12, 1, 11}},
        {"R\xE2\x80\x99 U\xE2\x80\xB2", {13, 0}}, // ’ and ′
        {"(R U R' U')3", {12, 1, 13, 0, 12, 1, 13, 0, 12, 1, 13, 0}},
        {"(R)", {12}},
        {"((R)2 U)2", {12, 12, 1, 12, 12, 1}},
        {"R // U\nF", {12, 11}},
        {"R /* U\n D */F", {12, 11}},
        {"R2x", {12, 12, 12, 14, 16}},
    };
    for (const auto& c : cases) {
        NotationError error;
        const auto codes = ParseMoves(c.Text, &error);
        // Stops the test here on failure, because the next check dereferences the optional.
        ASSERT_TRUE(codes) << c.Text << ": " << error.Message;
        EXPECT_EQ(*codes, c.Expected) << c.Text;
    }
}

// Lines and columns count from 1, and columns count characters, not bytes: the three-byte prime in
// the third-from-first prime case puts X at column 4 instead of 6. An unclosed group or comment is
// reported where it opens, a bad repeat count where the count starts. In the nested case the group
// opened at column 3 would already hold 1000 * 1000 moves, so it is the one named.
TEST(MoveNotation, UnknownTokensAreNamedWithTheirColumn) {
    const struct {
        const char* Text;
        const char* Mentions;
        int Line, Column;
    } cases[] = {
        {"R U Q2 F", "'Q2'", 1, 5},
        {"R4", "'R4'", 1, 1},
        {"R U R''", "'R''", 1, 5},
        {"R'2", "'R'2'", 1, 1},
        {"Mw", "'Mw'", 1, 1},
        {"w", "'w'", 1, 1},
        {"R\xE2\x80\x99 X", "'X'", 1, 4}, // the prime is one character
        {"R\n  U k", "'k'", 2, 5},
        {"R )", "')'", 1, 3},
        {"U (R U", "not closed", 1, 3},
        {"R /* U", "not closed", 1, 3},
        {"(R)0", "repeat count '0'", 1, 4},
        {"(R)1001", "repeat count '1001'", 1, 4},
        {"((((R)1000)1000)1000)", "too many moves", 1, 3},
    };
    for (const auto& c : cases) {
        NotationError error;
        EXPECT_FALSE(ParseMoves(c.Text, &error)) << c.Text;
        EXPECT_NE(error.Message.find(c.Mentions), std::string::npos)
            << c.Text << ": " << error.Message;
        EXPECT_EQ(error.Line, c.Line) << c.Text;
        EXPECT_EQ(error.Column, c.Column) << c.Text << ": " << error.Message;
    }
}

// Equal neighbours are paired from the left, so three R turns become "R2 R". Opposite turns are
// not cancelled, which keeps the code count intact. Codes outside 0..17 are dropped before
// pairing: in {-1, 12, 18, 12} the two 12s become neighbours and give "R2".
TEST(MoveNotation, CodesAreWrittenShortest) {
    const struct {
        Codes Moves;
        const char* Text;
    } cases[] = {
        {{}, ""},
        {{12}, "R"},
        {{12, 12}, "R2"},
        {{13, 13}, "R2'"},
        {{12, 12, 12}, "R2 R"},
        {{12, 13}, "R R'"},
        {{14, 15, 2, 3, 8, 9}, "M' M E E' S' S"},
        {{15, 15}, "M2"},
        {{1, 3}, "U E'"},
        {{-1, 12, 18, 12}, "R2"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMoves(c.Moves), c.Text);
    // As cubers write them: a half turn has no sense.
    EXPECT_EQ(FormatMoves({13, 13, 15, 15, 14, 14, 1}, HalfTurns::Plain), "R2 M2 M2 U");
    // Ties MoveName to the parser: a name must read back as exactly its own single code.
    for (int code = 0; code < MoveCodeCount; ++code) {
        const auto back = ParseMoves(MoveName(code));
        ASSERT_TRUE(back) << MoveName(code);
        EXPECT_EQ(*back, Codes{code}) << MoveName(code);
    }
}

TEST(MoveNotation, WrittenCodesReadBackTheSame) {
    std::mt19937 random(2121);
    for (int round = 0; round < 2000; ++round) {
        Codes codes(random() % 30);
        // Few distinct codes, so that equal neighbours (the half turns) come often.
        const int spread = 1 + static_cast<int>(random() % MoveCodeCount);
        // A spread of 1 makes every code 0, the densest run of pairs; a spread of 18 allows the
        // full range.
        for (int& c : codes) c = static_cast<int>(random() % spread);
        const std::string text = FormatMoves(codes);
        NotationError error;
        const auto back = ParseMoves(text, &error);
        ASSERT_TRUE(back) << text << ": " << error.Message;
        ASSERT_EQ(*back, codes) << text;

        // The cubers' form loses the sense of a half turn, never the position.
        const std::string plain = FormatMoves(codes, HalfTurns::Plain);
        const auto plainBack = ParseMoves(plain, &error);
        ASSERT_TRUE(plainBack) << plain << ": " << error.Message;
        // The codes themselves may differ here, as 13, 13 is written "R2" and read back as 12, 12.
        // The number of quarter turns must still agree, and the two cubes below must end up equal.
        ASSERT_EQ(plainBack->size(), codes.size()) << plain;
        FaceletArray want, got;
        BuildSolved(want);
        BuildSolved(got);
        for (int c : codes) ApplyMove(want, c);
        for (int c : *plainBack) ApplyMove(got, c);
        ASSERT_EQ(got, want) << plain;
    }
}

} // namespace
} // namespace tesseron
