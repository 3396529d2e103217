// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_lines.h"

#include <climits>

namespace tesseron {

int ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held at one above INT_MAX in each round, so a long row of digits cannot overflow value.
        // The extra one lets "-2147483648" come out exactly; without a sign it is cut to INT_MAX
        // below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

// Wraps instead of clamping: 200 becomes -56.
std::int8_t LowByte(int value) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xff));
}

} // namespace tesseron
