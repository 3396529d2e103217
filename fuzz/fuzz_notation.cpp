// SPDX-License-Identifier: GPL-3.0-or-later
// Cubers' move text and the 54-letter facelet string (model/move_notation.h,
// model/facelet_string.h), read from the same input.
//
// Properties: accepted moves are codes 0..17 that FormatMoves writes into a text read back to the
// same codes; a refusal names the problem at a line and column that exist. Accepted letters are
// face colours; a string accepted as a real cube is one CheckReachable passes, and it is written
// back as the same letters without the white space.

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "model/facelet_string.h"
#include "model/move_notation.h"
#include "model/reachable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesseron;
    const std::string_view text = fuzz::AsText(data, size);

    NotationError notationError;
    const auto codes = ParseMoves(text, &notationError);
    if (codes) {
        for (int c : *codes) FUZZ_CHECK(c >= 0 && c < 18);
        const auto again = ParseMoves(FormatMoves(*codes), nullptr);
        FUZZ_CHECK(again && *again == *codes);
    } else {
        FUZZ_CHECK(!notationError.Message.empty());
        FUZZ_CHECK(notationError.Line >= 1 && notationError.Column >= 1);
        FUZZ_CHECK(notationError.Column <= static_cast<int>(text.size()) + 1);
    }

    ParseError letterError;
    const auto letters = ParseFaceletLetters(text, &letterError);
    if (!letters)
        FUZZ_CHECK(!letterError.Message.empty());
    else
        for (std::int8_t c : *letters) FUZZ_CHECK(c >= 0 && c <= 5);
    ParseError cubeError;
    const auto cube = ParseFaceletString(text, &cubeError);
    if (!cube) {
        FUZZ_CHECK(!cubeError.Message.empty());
        return 0;
    }
    FUZZ_CHECK(letters && *letters == *cube);
    FUZZ_CHECK(CheckReachable(*cube).Reachable());
    FUZZ_CHECK(UnreachableReason(*cube).empty());
    std::string bare;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) bare += c;
    FUZZ_CHECK(FormatFaceletString(*cube) == bare);
    return 0;
}
