// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: paths and links; the temporary file; temporaries left by a killed save; the public
// write.

#include "base/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace tesseron {

namespace {

// The kernel gives up after 40 links in a row as well.
constexpr int MaxLinksFollowed = 40;

// A temporary's name is the file's name, cut to this length, and a suffix, so that it stays
// within the 255 characters a name may have.
constexpr std::size_t MaxNameKept = 200;

constexpr int TemporaryAttempts = 100;

constexpr char TemporaryLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TemporaryLetterCount = 8;

WriteOutcome Failure(int error, const char* reason) { return {WriteStatus::Failed, error, reason}; }

// --- Paths and links ---

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows `path` through symbolic links to the file that is really written; a relative link
// counts from the folder of the link itself. A path to nothing is where the file will be
// created. Returns 0 or the errno that stopped it.
int FollowLinks(std::string& path) {
    for (int followed = 0; followed <= MaxLinksFollowed; ++followed) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(status.st_mode)) return 0;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0) return errno;
        if (static_cast<std::size_t>(length) == sizeof target) return ENAMETOOLONG;
        const std::string next(target, static_cast<std::size_t>(length));
        path = !next.empty() && next.front() == '/' ? next : FolderOf(path) + "/" + next;
    }
    return ELOOP;
}

// --- The temporary file ---

std::uint64_t RandomBits() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == sizeof bits) return bits;
    // O_EXCL keeps a guessed name from clobbering anything, so a weaker source is enough.
    static std::uint64_t counter = 0;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^
           (++counter * 0x9e3779b97f4a7c15u);
}

// A temporary's name up to its random letters: "<name>.tmp-".
std::string TemporaryPrefix(const std::string& name) {
    return name.substr(0, MaxNameKept) + ".tmp-";
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A save holds an exclusive lock on its temporary until the rename is done; the kernel drops
// it when the process dies, however it dies. So a temporary nobody holds was left by a save
// that never finished. False when a cleaner (below) holds the new file and will remove it, or
// already has: the name is then given up. Where the file system has no locks, the save goes on
// without one (and its leftovers then stay).
bool HoldTemporary(int fd, const std::string& temporary) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(temporary.c_str(), &named) == 0 &&
           SameFile(opened, named);
}

// Creates "<name>.tmp-XXXXXXXX" in `folder` with a name no file has yet, holds it, and returns
// its descriptor (or -1 with errno set) and its path in `temporary`.
int CreateTemporary(const std::string& folder, const std::string& name, std::string& temporary) {
    constexpr std::uint64_t LetterCount = sizeof TemporaryLetters - 1;
    for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        std::uint64_t bits = RandomBits();
        temporary = folder + "/" + TemporaryPrefix(name);
        for (std::size_t i = 0; i < TemporaryLetterCount; ++i, bits /= LetterCount)
            temporary += TemporaryLetters[bits % LetterCount];
        // 0666: the kernel takes off the umask (or applies the folder's default ACL), as for any
        // new file the user saves.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fd;
        if (fd < 0) continue;
        if (HoldTemporary(fd, temporary)) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::span<const std::string_view> parts) {
    for (std::string_view text : parts)
        while (!text.empty()) {
            const ssize_t written = ::write(fd, text.data(), text.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    return true;
}

// Gives the new file the old one's owner and group where the user may: root may give it to
// anyone, any user to a group of their own. Otherwise it stays the user's. Done before fchmod,
// since a change of owner clears the set-user-ID and set-group-ID bits.
void KeepOwner(int fd, const struct stat& old) {
    struct stat fresh;
    if (::fstat(fd, &fresh) != 0) return;
    if (fresh.st_uid == old.st_uid && fresh.st_gid == old.st_gid) return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // neither is allowed: the new file stays the user's own
    }
}

struct StepFailure {
    int Error = 0; // 0: the step went through
    const char* Reason = "";
};

// Puts the text into the temporary, makes it look like the old file and flushes it: without the
// flush a crash soon after the rename could leave the file's name on an empty file.
StepFailure FillTemporary(int fd, std::span<const std::string_view> parts, const struct stat* old) {
    if (!WriteAll(fd, parts)) return {errno, "cannot write the new text"};
    if (old != nullptr) {
        KeepOwner(fd, *old);
        if (::fchmod(fd, old->st_mode & 07777) != 0)
            return {errno, "cannot give the new file the old file's permissions"};
    }
    if (::fsync(fd) != 0) return {errno, "cannot flush the new text to the disk"};
    return {};
}

// --- Temporaries left by a killed save ---

bool IsTemporaryName(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + TemporaryLetterCount || !entry.starts_with(prefix))
        return false;
    const std::string_view letters(TemporaryLetters, sizeof TemporaryLetters - 1);
    return entry.substr(prefix.size()).find_first_not_of(letters) == std::string_view::npos;
}

// Removes the temporary `name` in the folder unless a save still holds it. The lock is tried
// on the file that was opened, and only that file is removed: the name may have changed hands
// in between.
void RemoveIfAbandoned(int folderFd, const char* name) {
    int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A save killed after it gave its temporary the old file's permissions may have left one
    // the user can write but not read.
    if (fd < 0 && errno == EACCES)
        fd = ::openat(folderFd, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened, named;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
        ::unlinkat(folderFd, name, 0);
    ::close(fd);
}

// After a save has put its file in place: removes the temporaries of the same name that
// earlier saves, killed before their rename, left in the folder, then makes the rename (and
// the removals) last through a crash. The new file cannot be taken back by now, so a folder
// that cannot be read or flushed (one without read permission cannot even be opened) changes
// nothing in the outcome.
void FinishInFolder(const std::string& folder, const std::string& name) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    const int listFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (DIR* list = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
        const std::string prefix = TemporaryPrefix(name);
        while (const dirent* entry = ::readdir(list))
            if (IsTemporaryName(entry->d_name, prefix)) RemoveIfAbandoned(fd, entry->d_name);
        ::closedir(list);
    } else if (listFd >= 0) {
        ::close(listFd);
    }
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// --- The public write ---

WriteOutcome WriteFileAtomically(const std::string& path, std::string_view text) {
    return WriteFileAtomically(path, std::span<const std::string_view>(&text, 1));
}

WriteOutcome WriteFileAtomically(const std::string& path, std::span<const std::string_view> parts) {
    std::string target = path;
    if (target.empty()) return Failure(ENOENT, "no file name given");
    if (const int error = FollowLinks(target))
        return Failure(error, "cannot follow the path to the file");

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Failure(errno, "cannot look at the file");
    if (exists) {
        if (S_ISDIR(old.st_mode)) return Failure(EISDIR, "the path names a folder");
        if (!S_ISREG(old.st_mode)) return Failure(EINVAL, "the path names no regular file");
        // The rename needs only the folder's permission, so it would silently replace a file the
        // user has protected.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return {WriteStatus::ReadOnly, errno, "the file is read-only"};
    }

    const std::string folder = FolderOf(target);
    std::string temporary;
    const int fd = CreateTemporary(folder, NameOf(target), temporary);
    if (fd < 0) return Failure(errno, "cannot create a file in the folder");

    StepFailure failure = FillTemporary(fd, parts, exists ? &old : nullptr);
    // The close may be the first to report a failed write (NFS), so it comes before the rename;
    // a copy of the descriptor keeps the lock on the temporary until the rename is done.
    const int holder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (::close(fd) != 0 && failure.Error == 0) failure = {errno, "cannot write the new text"};
    if (failure.Error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0)
        failure = {errno, "cannot put the new file in place of the old"};
    if (failure.Error != 0) ::unlink(temporary.c_str());
    if (holder >= 0) ::close(holder);
    if (failure.Error != 0) return Failure(failure.Error, failure.Reason);
    FinishInFolder(folder, NameOf(target));
    return {};
}

} // namespace tesseron
