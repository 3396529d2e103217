// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/unprivileged_child.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tesseron::test {
namespace {

constexpr uid_t Nobody = 65534;

bool IsRoot() { return ::geteuid() == 0; }

bool DropRoot() {
    // Supplementary groups first, then the group, then the user: after setuid no other change
    // is allowed.
    return ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0 &&
           ::geteuid() == Nobody;
}

// A pipe may take only part of a write, so the loop resumes at the first unsent byte: if 4096 of
// 10000 bytes go, the next call offers 5904.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

uid_t ChildUser() { return IsRoot() ? Nobody : ::geteuid(); }

bool HandToChildUser(const std::string& path) {
    // lchown changes a symbolic link itself, not the file it points to.
    return !IsRoot() || ::lchown(path.c_str(), Nobody, Nobody) == 0;
}

std::optional<std::string> RunChildForBytes(ChildRights rights,
                                            const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (rights == ChildRights::Unprivileged && IsRoot() && !DropRoot()) ::_exit(2);
        // _exit: the child must not run the test program's exit handlers (gtest, leak checks).
        ::_exit(WriteAll(fds[1], body()) ? 0 : 3);
    }
    ::close(fds[1]);
    std::string bytes;
    char buffer[4096];
    // Reads to the end of the stream before waiting: a child with more bytes than the pipe holds
    // would block in write, and waitpid would never return. The end is seen only because the
    // parent has closed its own write end.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The bytes count only after exit status 0: death by a signal, 2 (root not dropped) or 3
    // (write failed) gives nothing. A body returning an empty string still yields an empty string,
    // not nullopt.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return bytes;
}

} // namespace tesseron::test
