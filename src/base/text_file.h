// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the program's text files (the settings file, replays, macros) line by line so that no
// reader waits or reads for good, whatever the name points to: only a regular file is read,
// and only up to the line that reaches its first TextFileReadLimit bytes.

#include <cstdio>
#include <memory>
#include <string>

namespace tesseron {

// A descriptor for reading `path` (links followed), or -1 when it is no regular file or cannot be
// opened; never waits on a named pipe, never opens a device.
int OpenRegularFile(const std::string& path);

// 1 MiB: far more than any settings file, replay (1028 entries) or macro the program makes.
constexpr long TextFileReadLimit = 1L << 20;

class TextFileReader {
  public:
    // Opens `path` (links followed) when it is a regular file. Anything else stays closed: a
    // folder, a named pipe (without a writer the open would wait for one), a device such as
    // /dev/zero, a socket, and a file that cannot be opened.
    explicit TextFileReader(const std::string& path);

    bool IsOpen() const { return file_ != nullptr; }

    // As fgets(buffer, size, file): up to size - 1 bytes, through the first '\n', then a NUL;
    // nullptr at the end of the file, on a read error, and once the lines before have reached
    // TextFileReadLimit. So a huge file, or one of nothing but empty lines or NUL bytes, ends
    // there.
    char* ReadLine(char* buffer, int size);

    // A read failed.
    bool Failed() const { return file_ && std::ferror(file_.get()) != 0; }

  private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    long bytesRead_ = 0;
};

} // namespace tesseron
