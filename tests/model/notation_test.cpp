#include "model/notation.h"

#include <gtest/gtest.h>

namespace tesseron {
namespace {

std::string SolvedLine() {
    FaceletArray cube;
    BuildSolved(cube);
    return FormatColourLine(cube);
}

TEST(ColourLine, FormatAndParseRoundTrip) {
    const std::string line = SolvedLine();
    EXPECT_EQ(line.substr(0, 20), "0,0,0,0,0,0,0,0,0,1,");
    const auto parsed = ParseColourLine(line);
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)[53], 5);
    EXPECT_TRUE(ParseColourLine(" " + line + "\n")); // white space around values
}

TEST(ColourLine, MalformedLinesNameTheBadValue) {
    std::string line53 = SolvedLine().substr(2);     // 53 values
    std::string line55 = SolvedLine() + ",5";         // 55 values
    std::string withSix = "6" + SolvedLine().substr(1);
    std::string withEight = SolvedLine().substr(0, SolvedLine().size() - 1) + "8";
    std::string withWord = "x" + SolvedLine().substr(1);
    std::string empty = "0," + SolvedLine().substr(2, 0) + SolvedLine().substr(4);
    const struct {
        std::string Line;
        const char* Mentions;
    } cases[] = {{line53, "53 values"}, {line55, "55 values"}, {withSix, "'6'"},
                 {withEight, "'8'"},    {withWord, "'x'"},     {"-1", "1 values"},
                 {"", "1 values"}};
    for (const auto& c : cases) {
        ParseError error;
        EXPECT_FALSE(ParseColourLine(c.Line, &error)) << c.Line;
        EXPECT_NE(error.Message.find(c.Mentions), std::string::npos) << error.Message;
    }
    (void)empty;
}

TEST(MoveCodes, SeparatorsAndErrors) {
    const struct {
        const char* Text;
        std::vector<int> Codes;
    } good[] = {{"0", {0}},         {"1,2,17", {1, 2, 17}}, {"1 2  3", {1, 2, 3}},
                {"4, 5 ,6", {4, 5, 6}}, {"", {}},           {"  ", {}},
                {"07", {7}}};
    for (const auto& c : good) {
        const auto codes = ParseMoveCodes(c.Text);
        ASSERT_TRUE(codes) << c.Text;
        EXPECT_EQ(*codes, c.Codes) << c.Text;
    }
    const struct {
        const char* Text;
        const char* Mentions;
    } bad[] = {{"18", "'18'"}, {"-1", "'-1'"}, {"1,x", "'x'"}, {"3a", "'3a'"},
               {"1,,2", "empty"}, {",1", "empty"}, {"99999999999", "'99999999999'"}};
    for (const auto& c : bad) {
        ParseError error;
        EXPECT_FALSE(ParseMoveCodes(c.Text, &error)) << c.Text;
        EXPECT_NE(error.Message.find(c.Mentions), std::string::npos) << error.Message;
    }
}

} // namespace
} // namespace tesseron
