// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/notation.h"

#include <gtest/gtest.h>

namespace tesseron {
namespace {

// Each value is one digit, so value i sits at character 2 * i and the line has 54 digits and 53
// commas, 107 characters. The tests below edit the line by position and depend on this.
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

// The solved line with its first (or last) value replaced.
std::string WithValue(bool first, const char* value) {
    std::string line = SolvedLine();
    // Replaces a single character, the first or the last digit; the commas and the count of 54
    // values stay as they are.
    line.replace(first ? 0 : line.size() - 1, 1, value);
    return line;
}

TEST(ColourLine, MalformedLinesNameTheBadValue) {
    std::string line53 = SolvedLine();
    line53.erase(0, 2); // 53 values
    std::string line55 = SolvedLine();
    line55.append(",5"); // 55 values
    std::string emptyValue = SolvedLine();
    // Takes out the second digit but leaves its comma. The line still has 54 fields, so the
    // complaint is about the empty value and not about the count.
    emptyValue.erase(2, 1); // "0,,0,..."
    const struct {
        std::string Line;
        const char* Mentions;
    } cases[] = {{line53, "53 values"},
                 {line55, "55 values"},
                 {WithValue(true, "6"), "'6'"},
                 {WithValue(false, "8"), "'8'"},
                 {WithValue(true, "x"), "'x'"},
                 {emptyValue, "''"},
                 {"-1", "1 values"},
                 {"", "1 values"}};
    // The number of values is judged before the values themselves: "-1" is reported as one value,
    // not as a bad colour. An empty line also counts as one value.
    for (const auto& c : cases) {
        ParseError error;
        EXPECT_FALSE(ParseColourLine(c.Line, &error)) << c.Line;
        EXPECT_NE(error.Message.find(c.Mentions), std::string::npos) << error.Message;
    }
}

// Commas, spaces or a mix of both separate codes, and a blank text is a valid empty list. Two
// commas in a row or a leading comma leave an empty code, which is an error.
TEST(MoveCodes, SeparatorsAndErrors) {
    const struct {
        const char* Text;
        std::vector<int> Codes;
    } good[] = {{"0", {0}},
                {"1,2,17", {1, 2, 17}},
                {"1 2  3", {1, 2, 3}},
                {"4, 5 ,6", {4, 5, 6}},
                {"", {}},
                {"  ", {}},
                {"07", {7}}};
    for (const auto& c : good) {
        const auto codes = ParseMoveCodes(c.Text);
        ASSERT_TRUE(codes) << c.Text;
        EXPECT_EQ(*codes, c.Codes) << c.Text;
    }
    const struct {
        const char* Text;
        const char* Mentions;
    } bad[] = {{"18", "'18'"},
               {"-1", "'-1'"},
               {"1,x", "'x'"},
               {"3a", "'3a'"},
               {"1,,2", "empty"},
               {",1", "empty"},
               {"99999999999", "'99999999999'"}};
    // The last text does not fit a 32-bit int; it must be refused and quoted whole, not wrapped
    // into some other number.
    for (const auto& c : bad) {
        ParseError error;
        EXPECT_FALSE(ParseMoveCodes(c.Text, &error)) << c.Text;
        EXPECT_NE(error.Message.find(c.Mentions), std::string::npos) << error.Message;
    }
}

} // namespace
} // namespace tesseron
