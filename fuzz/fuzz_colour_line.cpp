// SPDX-License-Identifier: GPL-3.0-or-later
// The colour line of tesseron-cli (--from COLOURS): the strict ParseColourLine of
// model/notation.h, beside the lenient one that replay files use.
//
// Properties: what either accepts holds 54 face colours 0..5 and is written back by
// FormatColourLine into a line the strict reading gives the same colours for; a refusal names
// what is wrong; every line the strict reading accepts, the lenient one accepts with the same
// colours (when it holds no white space but blanks, which a file's line cannot). The colours
// reach the cube as read.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_support.h"
#include "model/cube.h"
#include "model/notation.h"
#include "ui/replay_files.h"

namespace {

using namespace tesseron;

void CheckWrittenBack(const ColourLine& colours) {
    for (std::int8_t c : colours) FUZZ_CHECK(c >= 0 && c <= 5);
    FaceletArray cube;
    BuildSolved(cube);
    SetColours(cube, colours);
    const std::optional<ColourLine> again = ParseColourLine(FormatColourLine(cube), nullptr);
    FUZZ_CHECK(again && *again == colours);
}

bool HasOtherWhiteSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    ParseError error;
    const std::optional<ColourLine> strict = ParseColourLine(text, &error);
    ColourLine lenient{};
    const bool lenientValid = ParseColourLine(text, lenient);
    if (lenientValid) CheckWrittenBack(lenient);
    if (!strict) {
        FUZZ_CHECK(!error.Message.empty());
        return 0;
    }
    CheckWrittenBack(*strict);
    if (!HasOtherWhiteSpace(text)) FUZZ_CHECK(lenientValid && lenient == *strict);

    SetCubeColours(*strict);
    fuzz::CheckFaceletColours();
    FUZZ_CHECK(ColoursOf(Facelets) == *strict);
    return 0;
}
