// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/facelet_string.h"

#include <gtest/gtest.h>

#include <random>

#include "model/cube_frame.h"
#include "model/move_notation.h"
#include "model/moves.h"
#include "standard_cube.h"

namespace tesseron {
namespace {

std::string AfterMoves(const char* moves) {
    const auto codes = ParseMoves(moves);
    EXPECT_TRUE(codes) << moves;
    FaceletArray cube;
    BuildSolved(cube);
    for (int code : codes.value_or(std::vector<int>{})) ApplyMove(cube, code);
    return FormatFaceletString(cube).value_or("none");
}

// Strings known from outside the program: a face turned on the solved cube, the superflip and
// the checkerboard.
TEST(FaceletString, StandardPositions) {
    const struct {
        const char* Moves;
        const char* Facelets;
    } cases[] = {
        {"", "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"},
        {"R", "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB"},
        {"U", "UUUUUUUUUBBBRRRRRRRRRFFFFFFDDDDDDDDDFFFLLLLLLLLLBBBBBB"},
        {"F", "UUUUUULLLURRURRURRFFFFFFFFFRRRDDDDDDLLDLLDLLDBBBBBBBBB"},
        {"U R2 F B R B2 R U2 L B2 R U' D' R2 F R' L B2 U2 F2",
         "UBULURUFURURFRBRDRFUFLFRFDFDFDLDRDBDLULBLFLDLBUBRBLBDB"},
        {"U2 D2 F2 B2 L2 R2", "UDUDUDUDURLRLRLRLRFBFBFBFBFDUDUDUDUDLRLRLRLRLBFBFBFBFB"},
        // A whole-cube rotation does not change the string: letters follow the centres.
        {"x y2 z'", "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AfterMoves(c.Moves), c.Facelets) << c.Moves;
        ParseError error;
        const auto colours = ParseFaceletString(c.Facelets, &error);
        ASSERT_TRUE(colours) << c.Facelets << ": " << error.Message;
        EXPECT_EQ(FormatFaceletString(*colours), c.Facelets);
    }
    FaceletArray solved;
    BuildSolved(solved);
    EXPECT_EQ(*ParseFaceletString(SolvedFaceletString), ColoursOf(solved));
}

// Each move of the notation, and random sequences of them, against a cube of standard moves
// built from geometry alone: the frame, the net order of every face and each move's codes.
TEST(FaceletString, MovesMatchTheStandardCube) {
    std::vector<std::string> tokens;
    for (const char* letter : {"U", "D", "L", "R", "F", "B", "M", "E", "S", "x", "y", "z", "Uw",
                               "Dw", "Lw", "Rw", "Fw", "Bw"})
        for (const char* suffix : {"", "'", "2", "2'"})
            tokens.push_back(std::string(letter) + suffix);
    for (const std::string& token : tokens) {
        test::StandardCube standard;
        standard.Turn(token);
        EXPECT_EQ(AfterMoves(token.c_str()), standard.Facelets()) << token;
    }
    std::mt19937 random(21);
    for (int round = 0; round < 200; ++round) {
        test::StandardCube standard;
        std::string text;
        for (int i = 0; i < 12; ++i) {
            const std::string& token = tokens[random() % tokens.size()];
            standard.Turn(token);
            text += token + " ";
        }
        const std::string facelets = AfterMoves(text.c_str());
        ASSERT_EQ(facelets, standard.Facelets()) << text;
        EXPECT_TRUE(ParseFaceletString(facelets)) << text;
    }
}

std::string Changed(std::initializer_list<std::pair<int, char>> letters) {
    std::string s(SolvedFaceletString);
    for (const auto& [place, letter] : letters) s[place] = letter;
    return s;
}

// Places in the string: face s, facelet n (1..9).
constexpr int At(int s, int n) { return 9 * s + n - 1; }

TEST(FaceletString, BadStringsNameTheProblem) {
    const std::string solved(SolvedFaceletString);
    // U9 R1 F3 is the corner UFR, U8 F2 the edge UF, U6 R2 the edge UR.
    const struct {
        std::string Text;
        const char* Mentions;
    } cases[] = {
        {solved.substr(1), "53 letters"},
        {solved + "U", "55 letters"},
        {"", "0 letters"},
        {Changed({{At(StandardR, 3), 'X'}}), "'X' at R3"},
        {Changed({{At(StandardF, 1), 'u'}}), "'u' at F1, character 19 "},
        {"\xE2\x80\x99" + solved, "'\xE2\x80\x99' at U1, character 1 "},
        {"U\xC3\xA9" + solved, "'\xC3\xA9' at U2, character 2 "},
        {Changed({{0, 'R'}}), "8 U, 10 R"},
        {Changed({{At(StandardU, 5), 'R'}, {At(StandardR, 5), 'U'}}), "centre U5 is 'R'"},
        {Changed({{At(StandardU, 9), 'R'}, {At(StandardR, 1), 'F'}, {At(StandardF, 3), 'U'}}),
         "(twist)"},
        {Changed({{At(StandardU, 8), 'F'}, {At(StandardF, 2), 'U'}}), "(flip)"},
        {Changed({{At(StandardU, 8), 'U'},
                  {At(StandardF, 2), 'R'},
                  {At(StandardU, 6), 'U'},
                  {At(StandardR, 2), 'F'}}),
         "(parity)"},
        {Changed({{At(StandardU, 9), 'U'}, {At(StandardR, 1), 'F'}, {At(StandardF, 3), 'R'}}),
         "corner U9 R1 F3 shows UFR, which no corner has (cubies)"},
        {Changed({{At(StandardU, 8), 'U'}, {At(StandardF, 2), 'D'}, {At(StandardD, 2), 'F'}}),
         "edge U8 F2 shows UD, which no edge has (cubies)"},
        {Changed({{At(StandardR, 2), 'F'}, {At(StandardF, 6), 'R'}}),
         "edges U6 R2 and U8 F2 are the same edge (cubies)"},
    };
    for (const auto& c : cases) {
        ParseError error;
        EXPECT_FALSE(ParseFaceletString(c.Text, &error)) << c.Text;
        EXPECT_NE(error.Message.find(c.Mentions), std::string::npos)
            << c.Text << ": " << error.Message;
    }
    // Letters alone: any 54, white space anywhere.
    EXPECT_TRUE(ParseFaceletLetters(Changed({{At(StandardU, 5), 'R'}})));
    EXPECT_TRUE(
        ParseFaceletString("  UUUUUUUUU RRRRRRRRR FFFFFFFFF\nDDDDDDDDD LLLLLLLLL BBBBBBBBB\n"));
}

TEST(FaceletString, ColoursWithoutLettersAreNotWritten) {
    FaceletArray cube;
    BuildSolved(cube);
    cube.Records[0].Colour = InteriorColour; // a cubie removed in construct mode
    ParseError error;
    EXPECT_FALSE(FormatFaceletString(cube, &error));
    EXPECT_NE(error.Message.find("R3"), std::string::npos) << error.Message;
    BuildSolved(cube);
    cube.Records[4].Colour = 1; // the Right centre shows the Top colour
    EXPECT_FALSE(FormatFaceletString(cube, &error));
    EXPECT_NE(error.Message.find("same colour"), std::string::npos) << error.Message;
}

} // namespace
} // namespace tesseron
