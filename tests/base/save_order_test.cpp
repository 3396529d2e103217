// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which a save reaches the disk: the new file's text is flushed before the rename
// puts it in place, and the folder after it, so that a crash at any moment leaves under the name
// either the old file or the whole new one. This program's own fsync, fdatasync and rename
// functions stand in for the C library's (the core's calls bind to them when it is linked): each
// notes the call, while a test listens, and then makes it. They live in a program of their own,
// away from the other suites.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// What the stand-ins saw, as text; null while no test listens.
std::vector<std::string>* Heard = nullptr;

template <typename Function> Function Real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

std::string PathOfDescriptor(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    return length < 0 ? "?" : std::string(path, static_cast<std::size_t>(length));
}

// A path with its folder's links resolved, not its own: a rename replaces a link itself.
std::string Resolved(int folderFd, const char* path) {
    fs::path whole = path;
    if (whole.is_relative())
        whole = (folderFd == AT_FDCWD ? fs::current_path() : fs::path(PathOfDescriptor(folderFd))) /
                whole;
    std::error_code ignored;
    return (fs::weakly_canonical(whole.parent_path(), ignored) / whole.filename()).string();
}

void HearFlush(int fd) {
    if (!Heard) return;
    struct stat status;
    if (::fstat(fd, &status) != 0) return;
    Heard->push_back(S_ISDIR(status.st_mode) ? "flush folder " + PathOfDescriptor(fd)
                                             : "flush " + PathOfDescriptor(fd) + " of " +
                                                   std::to_string(status.st_size) + " bytes");
}

void HearRename(int fromFd, const char* from, int toFd, const char* to) {
    if (Heard) Heard->push_back("rename " + Resolved(fromFd, from) + " to " + Resolved(toFd, to));
}

} // namespace

extern "C" {

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    HearFlush(fd);
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    HearFlush(fd);
    return real(fd);
}

int rename(const char* from, const char* to) noexcept {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    HearRename(AT_FDCWD, from, AT_FDCWD, to);
    return real(from, to);
}

int renameat(int fromFd, const char* from, int toFd, const char* to) noexcept {
    static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    HearRename(fromFd, from, toFd, to);
    return real(fromFd, from, toFd, to);
}

int renameat2(int fromFd, const char* from, int toFd, const char* to, unsigned flags) noexcept {
    static const auto real =
        Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    HearRename(fromFd, from, toFd, to);
    return real(fromFd, from, toFd, to, flags);
}

} // extern "C"

namespace tesseron {
namespace {

const std::string Text = "AStep=10.000000\nHideBars=1\n";

// The calls of one save, its folders named from the test's folder and its temporary, whose
// letters are drawn at random, by the file it stands in for.
std::vector<std::string> CallsOfSave(const std::string& folder, const std::string& path,
                                     const std::vector<std::string_view>& parts) {
    std::vector<std::string> heard;
    Heard = &heard;
    const WriteOutcome outcome = WriteFileAtomically(path, parts);
    Heard = nullptr;
    EXPECT_EQ(outcome.Status, WriteStatus::Written) << outcome.Reason;
    std::vector<std::string> calls;
    std::set<std::string> temporaries;
    for (std::string call : heard) {
        for (std::size_t at; (at = call.find(folder)) != std::string::npos;)
            call.replace(at, folder.size(), "<folder>");
        for (std::size_t at = call.find(".tmp-"); at != std::string::npos;
             at = call.find(".tmp-", at + 1)) {
            const std::size_t start = call.rfind(' ', at) + 1;
            temporaries.insert(call.substr(start, at + 13 - start));
            call.replace(at + 5, 8, "*");
        }
        calls.push_back(call);
    }
    // The file flushed is the one renamed.
    EXPECT_LE(temporaries.size(), 1u);
    return calls;
}

TEST(SaveOrder, TheNewTextIsFlushedBeforeTheRenameAndItsFolderAfterIt) {
    const test::TempFolder temp("save-order");
    const std::string folder = fs::canonical(temp.Path()).string();
    fs::create_directories(folder + "/a");
    fs::create_directories(folder + "/b");
    std::ofstream(folder + "/b/old") << "old\n";
    fs::create_symlink("../b/old", folder + "/a/link");
    const std::string bytes = std::to_string(Text.size()) + " bytes";
    const struct {
        const char* Note;
        std::string Path;
        std::vector<std::string_view> Parts;
        std::vector<std::string> Calls;
    } cases[] = {
        {"a new file",
         folder + "/b/new",
         {Text},
         {"flush <folder>/b/new.tmp-* of " + bytes, "rename <folder>/b/new.tmp-* to <folder>/b/new",
          "flush folder <folder>/b"}},
        {"an old file replaced, the text in parts",
         folder + "/b/old",
         {std::string_view(Text).substr(0, 5), std::string_view(Text).substr(5)},
         {"flush <folder>/b/old.tmp-* of " + bytes, "rename <folder>/b/old.tmp-* to <folder>/b/old",
          "flush folder <folder>/b"}},
        // The rename and the flush are in the folder of the file, not of the link.
        {"through a link from another folder",
         folder + "/a/link",
         {Text},
         {"flush <folder>/b/old.tmp-* of " + bytes, "rename <folder>/b/old.tmp-* to <folder>/b/old",
          "flush folder <folder>/b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Note);
        EXPECT_EQ(CallsOfSave(folder, c.Path, c.Parts), c.Calls);
    }
}

} // namespace
} // namespace tesseron
