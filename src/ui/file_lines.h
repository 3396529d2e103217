// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What replay files and macros share: both are text, one decimal number per line, read as atoi
// reads it and kept as a signed byte (256 reads as 0, 255 as -1). Lines are read through a buffer
// of LineBufferSize bytes, so a longer line arrives as several lines; each is cut at its first
// control character. Only a regular file is read (a folder, a named pipe or a device such as
// /dev/zero cannot be opened), and reading stops after the line that reaches its first MiB
// (TextFileReadLimit in base/text_file.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_file.h"

namespace tesseron {

constexpr int LineBufferSize = 1032;

// One file read line by line through the fixed buffer, as fgets reads it: a line longer than
// the buffer arrives in pieces. Only a regular file is opened, and it ends after the line that
// reaches TextFileReadLimit: empty lines, which count for no entry, cannot keep it going.
class LineReader {
  public:
    explicit LineReader(const std::string& path) : file_(path) {}

    bool IsOpen() const { return file_.IsOpen(); }
    // The next line, cut at its first control character (its line end at the latest); nullptr
    // at the end of the file, past the limit or on a read error.
    const char* Next() {
        if (!file_.ReadLine(line_, sizeof line_)) return nullptr;
        for (char* c = line_; *c; ++c)
            if (static_cast<unsigned char>(*c) < 0x20) {
                *c = 0;
                break;
            }
        return line_;
    }
    // A read failed: the file is not read at all.
    bool Failed() const { return file_.Failed(); }

  private:
    TextFileReader file_;
    char line_[LineBufferSize] = {};
};

// atoi: blanks (the only ones a cut line can hold), an optional sign, then digits up to the
// first other character; no digits read as 0. A number beyond the int range, which atoi leaves
// undefined, reads as the nearest int.
int ReadNumber(std::string_view text);

// Entries are single signed bytes: the number's low byte.
std::int8_t LowByte(int value);

} // namespace tesseron
