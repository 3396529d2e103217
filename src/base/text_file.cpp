// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tesseron {

int OpenRegularFile(const std::string& path) {
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    // O_NONBLOCK: should the name have become a named pipe since, the open still returns.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

TextFileReader::TextFileReader(const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return;
    file_.reset(::fdopen(fd, "r"));
    if (!file_) ::close(fd);
}

char* TextFileReader::ReadLine(char* buffer, int size) {
    if (!file_ || size < 2 || bytesRead_ >= TextFileReadLimit) return nullptr;
    int length = 0;
    while (length < size - 1) {
        const int c = getc_unlocked(file_.get());
        if (c == EOF) break;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    bytesRead_ += length;
    // As fgets: a read error gives nothing, even after some bytes of the line.
    if (length == 0 || std::ferror(file_.get())) return nullptr;
    buffer[length] = '\0';
    return buffer;
}

} // namespace tesseron
