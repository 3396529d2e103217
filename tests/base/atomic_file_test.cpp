// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/atomic_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/unprivileged_child.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;

const std::string NewText = "AStep=10.000000\nHideBars=1\n";

// Each test works in a folder of its own, removed afterwards. It runs in a working folder of its
// own that must stay empty: a relative link taken from the working folder instead of the link's
// own would put its file there.
class AtomicFile : public ::testing::Test {
  protected:
    void SetUp() override {
        SavedWorkingFolder = fs::current_path();
        fs::current_path(WorkingFolder);
    }

    void TearDown() override {
        std::error_code ignored;
        fs::current_path(SavedWorkingFolder, ignored);
        EXPECT_TRUE(fs::is_empty(WorkingFolder, ignored)) << "a file landed in the working folder";
    }

    std::string Path(const std::string& name) const { return Folder + name; }

    void Put(const std::string& name, const std::string& text, mode_t mode = 0644) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        ASSERT_EQ(chmod(Path(name).c_str(), mode), 0) << name;
    }

    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void MakeFolder(const std::string& name) const {
        ASSERT_TRUE(fs::create_directory(Path(name)));
    }

    void Link(const std::string& name, const std::string& target) const {
        ASSERT_EQ(symlink(target.c_str(), Path(name).c_str()), 0) << name;
    }

    // Takes the write permission off a folder, for everyone.
    void Lock(const std::string& name) { ASSERT_EQ(chmod(Path(name).c_str(), 0555), 0) << name; }

    mode_t ModeOf(const std::string& name) const {
        struct stat status;
        return lstat(Path(name).c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    // Every name under the folder, links not followed: a temporary left anywhere shows here.
    std::vector<std::string> Tree() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(Folder))
            names.push_back(entry.path().lexically_relative(Folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void ExpectLink(const std::string& name, const std::string& target) const {
        EXPECT_TRUE(fs::is_symlink(Path(name))) << name;
        EXPECT_EQ(fs::read_symlink(Path(name)).string(), target) << name;
    }

    test::TempFolder temp_{"atomic"}, workingTemp_{"atomic-cwd"};
    std::string Folder = temp_.Path();
    fs::path WorkingFolder = workingTemp_.Path();
    fs::path SavedWorkingFolder;
};

void ExpectWritten(const WriteOutcome& outcome) {
    EXPECT_EQ(outcome.Status, WriteStatus::Written) << outcome.Reason;
    EXPECT_EQ(outcome.Error, 0) << outcome.Reason;
}

// --- Writing and replacing ---

struct TextCase {
    const char* Note;
    std::optional<std::string> Old;
    std::string Text;
};

std::string EveryByte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

std::string LargeText() {
    std::string text;
    for (int i = 0; text.size() < (3u << 20); ++i) text += "Color" + std::to_string(i) + "=0\n";
    return text;
}

TEST_F(AtomicFile, WritesTheWholeTextAndLeavesOnlyTheFile) {
    const TextCase cases[] = {
        {"a new file", std::nullopt, NewText},
        {"a longer old file ends where the new text does", std::string(5000, 'x'), NewText},
        {"an empty text empties the file", "old\n", ""},
        {"bytes of every value, NUL included", "old\n", EveryByte()},
        {"more than one write takes", "old\n", LargeText()},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Note);
        fs::remove(Path("file"));
        if (c.Old) Put("file", *c.Old);
        ExpectWritten(WriteFileAtomically(Path("file"), c.Text));
        EXPECT_EQ(Get("file"), c.Text);
        EXPECT_EQ(Tree(), std::vector<std::string>{"file"});
    }
}

TEST_F(AtomicFile, TheOldFileIsReplacedNotOverwritten) {
    // A second name for the old file keeps the old text: the new text went into a new file.
    Put("file", "old\n");
    ASSERT_EQ(link(Path("file").c_str(), Path("second").c_str()), 0);
    ExpectWritten(WriteFileAtomically(Path("file"), NewText));
    EXPECT_EQ(Get("file"), NewText);
    EXPECT_EQ(Get("second"), "old\n");
    EXPECT_EQ(Tree(), (std::vector<std::string>{"file", "second"}));
}

struct ModeCase {
    const char* Note;
    std::optional<mode_t> Old; // none: the file is new
    mode_t Umask;
    mode_t Expected;
};

TEST_F(AtomicFile, TheFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask) {
    const ModeCase cases[] = {
        {"owner only is kept", 0600, 022, 0600},
        {"bits the umask would take off are kept", 0666, 077, 0666},
        {"executable and group-writable are kept", 0775, 022, 0775},
        {"others without group is kept", 0604, 0, 0604},
        {"new file, umask 022", std::nullopt, 022, 0644},
        {"new file, umask 027", std::nullopt, 027, 0640},
        {"new file, umask 077", std::nullopt, 077, 0600},
        {"new file, umask 0", std::nullopt, 0, 0666},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.Note);
        fs::remove(Path("file"));
        if (c.Old) Put("file", "old\n", *c.Old);
        const mode_t saved = umask(c.Umask);
        const WriteOutcome outcome = WriteFileAtomically(Path("file"), NewText);
        umask(saved);
        ExpectWritten(outcome);
        EXPECT_EQ(ModeOf("file"), c.Expected) << std::oct << ModeOf("file");
        EXPECT_EQ(Get("file"), NewText);
    }
}

std::string Octal(mode_t mode) {
    std::ostringstream text;
    text << std::oct << mode;
    return text.str();
}

// The set-user-ID, set-group-ID and sticky bits are kept too, by root and by a user saving a
// file of their own: the kernel takes the set-ID bits off a file that a user without rights
// writes to, so they must come after the text.
TEST_F(AtomicFile, TheReplacedFileKeepsItsSetIdAndStickyBits) {
    Put("probe", "x", 07755);
    if (ModeOf("probe") != 07755)
        GTEST_SKIP() << "the file system of " << Folder << " keeps only " << std::oct
                     << ModeOf("probe") << " of the mode 7755 on a file";
    fs::remove(Path("probe"));
    ASSERT_TRUE(test::HandToChildUser(Folder));
    const struct {
        const char* Note;
        mode_t Mode;
    } cases[] = {
        {"set-group-ID", 02640},
        {"sticky", 01644},
        {"set-user-ID and set-group-ID, executable", 06755},
        {"all three", 07775},
    };
    for (const auto& c : cases)
        for (const bool unprivileged : {false, true}) {
            SCOPED_TRACE(std::string(c.Note) + (unprivileged ? ", an unprivileged user's own file"
                                                             : ", as the tests run"));
            fs::remove(Path("file"));
            Put("file", "old\n");
            // A change of owner takes the set-ID bits off, so the mode is given after it.
            if (unprivileged) {
                ASSERT_TRUE(test::HandToChildUser(Path("file")));
            }
            ASSERT_EQ(chmod(Path("file").c_str(), c.Mode), 0);
            ASSERT_EQ(Octal(ModeOf("file")), Octal(c.Mode));
            const auto save = [&] { return WriteFileAtomically(Path("file"), NewText); };
            if (unprivileged) {
                const std::optional<WriteOutcome> outcome = test::RunUnprivileged(save);
                ASSERT_TRUE(outcome) << "the child could not run as an unprivileged user";
                ExpectWritten(*outcome);
            } else {
                ExpectWritten(save());
            }
            EXPECT_EQ(Octal(ModeOf("file")), Octal(c.Mode));
            EXPECT_EQ(Get("file"), NewText);
        }
}

TEST_F(AtomicFile, RootSavingAnotherUsersFileLeavesItTheirs) {
    // Only root can hand a file to another user, so only root can set this case up.
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a file another user's";
    Put("file", "old\n", 0640);
    ASSERT_TRUE(test::HandToChildUser(Path("file")));
    ExpectWritten(WriteFileAtomically(Path("file"), NewText));
    struct stat status;
    ASSERT_EQ(stat(Path("file").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, test::ChildUser());
    EXPECT_EQ(status.st_gid, static_cast<gid_t>(test::ChildUser()));
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Get("file"), NewText);
}

// --- Symbolic links ---

struct LinkCase {
    const char* Note;
    std::vector<std::pair<std::string, std::string>> Links; // name, what it points to
    std::string Written;                                    // the name given to the write
};

TEST_F(AtomicFile, ALinkIsFollowedToTheFileItPointsToAndStaysALink) {
    // The real file is "c/real"; a relative link counts from its own folder, never from the
    // working folder.
    const LinkCase cases[] = {
        {"absolute link", {{"a/link", Path("c/real")}}, "a/link"},
        {"relative link from another folder", {{"a/link", "../c/real"}}, "a/link"},
        {"relative link beside its file", {{"c/link", "real"}}, "c/link"},
        {"a chain through three folders",
         {{"a/first", "../b/second"}, {"b/second", Path("b/third")}, {"b/third", "../c/real"}},
         "a/first"},
        {"a chain within one folder", {{"a/one", "two"}, {"a/two", "../c/real"}}, "a/one"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.Note);
        fs::remove_all(Folder);
        ASSERT_TRUE(fs::create_directory(Folder));
        for (const char* name : {"a", "b", "c"}) MakeFolder(name);
        Put("c/real", "old\n", 0640);
        std::vector<std::string> before = {"a", "b", "c", "c/real"};
        for (const auto& [name, target] : c.Links) {
            Link(name, target);
            before.push_back(name);
        }
        std::sort(before.begin(), before.end());

        ExpectWritten(WriteFileAtomically(Path(c.Written), NewText));
        EXPECT_EQ(Get("c/real"), NewText);
        EXPECT_EQ(ModeOf("c/real"), 0640u);
        for (const auto& [name, target] : c.Links) ExpectLink(name, target);
        EXPECT_EQ(Tree(), before);
    }
}

TEST_F(AtomicFile, ALinkToNothingCreatesTheFileItPointsTo) {
    MakeFolder("a");
    MakeFolder("c");
    Link("a/link", "../c/new");
    const mode_t saved = umask(022);
    const WriteOutcome outcome = WriteFileAtomically(Path("a/link"), NewText);
    umask(saved);
    ExpectWritten(outcome);
    EXPECT_EQ(Get("c/new"), NewText);
    EXPECT_EQ(ModeOf("c/new"), 0644u);
    ExpectLink("a/link", "../c/new");
    EXPECT_EQ(Tree(), (std::vector<std::string>{"a", "a/link", "c", "c/new"}));
}

// --- Failures ---

struct FailureCase {
    const char* Note;
    std::string Path;
    int Error;
};

TEST_F(AtomicFile, APathThatCannotTakeTheFileFailsAndChangesNothing) {
    MakeFolder("folder");
    Put("folder/keep", "x");
    Put("file", "old\n");
    Link("loop1", "loop2");
    Link("loop2", "loop1");
    Link("dangling", "missing/new");
    Link("folder-link", "folder");
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
    const std::vector<std::string> before = Tree();

    const FailureCase cases[] = {
        {"a folder", Path("folder"), EISDIR},
        {"a folder named with a final '/'", Path("folder/"), EISDIR},
        {"a link to a folder", Path("folder-link"), EISDIR},
        {"a missing folder", Path("missing/file"), ENOENT},
        {"a file taken for a folder", Path("file/new"), ENOTDIR},
        {"a link into a missing folder", Path("dangling"), ENOENT},
        {"links in a loop", Path("loop1"), ELOOP},
        {"a named pipe is no file to replace", Path("pipe"), EINVAL},
        {"no name at all", "", ENOENT},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Note);
        const WriteOutcome outcome = WriteFileAtomically(c.Path, NewText);
        EXPECT_EQ(outcome.Status, WriteStatus::Failed);
        EXPECT_EQ(outcome.Error, c.Error) << outcome.Reason;
        EXPECT_NE(std::string(outcome.Reason), "");
        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(Get("file"), "old\n");
        EXPECT_EQ(Get("folder/keep"), "x");
    }
}

TEST_F(AtomicFile, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporary) {
    Put("file", "old\n");
    // A file size limit stops the write after 4096 bytes of the new text, in a child so that
    // the limit stays out of the test program.
    const std::optional<WriteOutcome> outcome = test::RunInChild(test::ChildRights::SameUser, [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        return WriteFileAtomically(Path("file"), LargeText());
    });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->Status, WriteStatus::Failed);
    EXPECT_EQ(outcome->Error, EFBIG) << outcome->Reason;
    EXPECT_EQ(Get("file"), "old\n");
    EXPECT_EQ(Tree(), std::vector<std::string>{"file"});
}

// --- Temporaries left by a killed save ---

TEST_F(AtomicFile, ASaveRemovesTheTemporariesOfKilledSavesAndNothingElse) {
    Put("file", "old\n");
    // Left by saves killed before their rename: nobody holds them. One was killed after it had
    // the old file's permissions, which let the user write but not read.
    Put("file.tmp-AbCd0123", "half");
    Put("file.tmp-Wr1teOn1", "half", 0200);
    // A save that still runs holds its temporary.
    Put("file.tmp-Running1", "half");
    const int running = open(Path("file.tmp-Running1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(flock(running, LOCK_EX | LOCK_NB), 0);
    // Names of no temporary of this file, and what is no regular file.
    for (const char* name : {"file.tmp-", "file.tmp-AbCd012", "file.tmp-AbCd01234",
                             "file.tmp-AbCd_123", "file.tmp", "other.tmp-AbCd0123"})
        Put(name, "keep");
    MakeFolder("file.tmp-Folder12");
    Link("file.tmp-Link1234", "file");
    ASSERT_EQ(mkfifo(Path("file.tmp-Pipe1234").c_str(), 0644), 0);
    MakeFolder("sub");
    Put("sub/file.tmp-AbCd0123", "another folder's");
    ASSERT_TRUE(test::HandToChildUser(Folder));
    for (const auto& entry : fs::recursive_directory_iterator(Folder))
        ASSERT_TRUE(test::HandToChildUser(entry.path().string())) << entry.path();
    std::vector<std::string> expected = Tree();
    std::erase(expected, "file.tmp-AbCd0123");
    std::erase(expected, "file.tmp-Wr1teOn1");

    // As a user who keeps to permission bits, so that the write-only leftover counts.
    const std::optional<WriteOutcome> outcome =
        test::RunUnprivileged([&] { return WriteFileAtomically(Path("file"), NewText); });
    close(running);
    ASSERT_TRUE(outcome) << "the child could not run as an unprivileged user";
    ExpectWritten(*outcome);
    EXPECT_EQ(Get("file"), NewText);
    EXPECT_EQ(Tree(), expected);
    EXPECT_EQ(Get("file.tmp-Running1"), "half");
}

// --- What the user may not write ---

struct PermissionCase {
    const char* Note;
    std::string Written; // the name given to the write
    WriteStatus Status;
    int Error;
    std::string File; // the file that is written or left alone
};

TEST_F(AtomicFile, AFileOrFolderTheUserMayNotWriteIsLeftAlone) {
    // The folder itself is writable, so a plain rename would replace the protected file; "open"
    // shows that the user may write there.
    ASSERT_TRUE(test::HandToChildUser(Folder));
    Put("open", "old\n");
    Put("protected", "old\n", 0444);
    Link("link-to-protected", "protected");
    MakeFolder("locked");
    Put("locked/file", "old\n");
    Link("locked/link-to-open", "../open");
    for (const char* name : {"open", "protected", "locked", "locked/file"})
        ASSERT_TRUE(test::HandToChildUser(Path(name)));
    Lock("locked");
    const std::vector<std::string> before = Tree();

    const PermissionCase cases[] = {
        {"a read-only file", "protected", WriteStatus::ReadOnly, EACCES, "protected"},
        {"a link to a read-only file", "link-to-protected", WriteStatus::ReadOnly, EACCES,
         "protected"},
        {"a file in a read-only folder", "locked/file", WriteStatus::Failed, EACCES, "locked/file"},
        {"a writable file", "open", WriteStatus::Written, 0, "open"},
        // The temporary goes beside the file the link points to, not beside the link.
        {"a link in a read-only folder to a writable file", "locked/link-to-open",
         WriteStatus::Written, 0, "open"},
    };
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.Note);
        Put("open", "old\n");
        ASSERT_TRUE(test::HandToChildUser(Path("open")));
        const std::optional<WriteOutcome> outcome =
            test::RunUnprivileged([&] { return WriteFileAtomically(Path(c.Written), NewText); });
        ASSERT_TRUE(outcome) << "the child could not run as an unprivileged user";
        EXPECT_EQ(outcome->Status, c.Status) << outcome->Reason;
        EXPECT_EQ(outcome->Error, c.Error) << outcome->Reason;
        EXPECT_EQ(Get(c.File), c.Status == WriteStatus::Written ? NewText : "old\n");
        EXPECT_EQ(Tree(), before);
    }
    EXPECT_EQ(ModeOf("protected"), 0444u);
    ExpectLink("link-to-protected", "protected");
    ExpectLink("locked/link-to-open", "../open");
}

} // namespace
} // namespace tesseron
