// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tesseron {

int OpenRegularFile(const std::string& path) {
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return -1;
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : NotRegularFile;
        return -1;
    }
    // O_NONBLOCK: should the name have become a named pipe since, the open still returns.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    int error = 0;
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (!S_ISREG(status.st_mode))
        error = S_ISDIR(status.st_mode) ? EISDIR : NotRegularFile;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string ErrorText(int error) {
    return error == NotRegularFile ? "Not a regular file" : std::strerror(error);
}

TextFileReader::TextFileReader(const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    file_.reset(::fdopen(fd, "r"));
    if (!file_) {
        error_ = errno;
        ::close(fd);
    }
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
    if (std::ferror(file_.get())) {
        error_ = errno;
        return nullptr;
    }
    if (length == 0) return nullptr;
    lineEnded_ = buffer[length - 1] == '\n';
    buffer[length] = '\0';
    return buffer;
}

} // namespace tesseron
