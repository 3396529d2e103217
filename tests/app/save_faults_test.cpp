// SPDX-License-Identifier: GPL-3.0-or-later
// Saves under faults, through the program's own save functions: a save killed at any moment
// leaves the old file or the new one, whole, and the next save removes what it left behind; a
// full disk and a read-only folder fail the save, as the user is told (a replay) or not (the
// settings), and keep the old file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "app/startup.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "model/cube.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"
#include "render/colours.h"
#include "support/core_state.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "support/unprivileged_child.h"
#include "ui/option_dialogs.h"
#include "ui/replay_files.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Message = std::pair<std::string, std::string>;

const Message Saved{"Replay saved succesfully!", "Cube"};
const Message CannotOpen{"Cannot open file", "Error"};
const std::string OldSettings = "AStep=3\nHideBars=0\nRotBy=0\n";
const std::string OldReplay = "-1\n13\n4\n16\n";

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Session {
    FaceletArray Cube;
    MoveHistoryState History;
};

// A history of 1000 turns from the solved cube, different for each seed: its replay file is
// large enough that a kill can land while it is written.
Session LongSession(std::uint32_t seed) {
    Session session;
    BuildSolved(session.Cube);
    std::mt19937 random(seed);
    for (int k = 1; k <= 1000; ++k) {
        const int code = static_cast<int>(random() % 18);
        ApplyMove(session.Cube, code);
        session.History.Entries[k] = static_cast<std::int8_t>(code);
    }
    session.History.HistoryLength = session.History.HistoryPosition = 1000;
    return session;
}

void Use(const Session& session) {
    owned::Facelets = session.Cube;
    owned::MoveHistory = session.History;
}

// Each test has a program folder of its own, removed afterwards.
class SaveFaults : public test::ProgramFolderTest {
  protected:
    SaveFaults() : ProgramFolderTest("faults") {}

    test::ScopedRecordingPlatform platform;
};

// --- Killed saves ---

struct KillFigures {
    int Kills = 0;
    int MidSave = 0;    // the kill left a temporary: it came between the new file and its rename
    int OldKept = 0;    // the file holds the text from before the kills
    int NewInPlace = 0; // the file holds one of the saved texts
};

// The save under test, in a loop: save(k) writes texts[1 + k % 2]. Run in a forked child that
// is killed at a random moment `kills` times; after each kill the file must hold one of
// `texts` (texts[0] is the old one, put back before each round) whole, and the next save, here,
// must leave the file alone in the folder with its new text.
KillFigures KillSaves(const std::string& folder, const std::string& name,
                      const std::vector<std::string>& texts, const std::function<void(int)>& save,
                      int kills, std::uint32_t seed) {
    const std::string path = folder + name;
    KillFigures figures;

    // The kills are spread over the first four saves in the child; one save takes this long.
    std::vector<Clock::duration> durations;
    for (int k = 0; k < 9; ++k) {
        const Clock::time_point start = Clock::now();
        save(k);
        durations.push_back(Clock::now() - start);
    }
    std::sort(durations.begin(), durations.end());
    const auto saveMicros = std::max<long long>(
        1, std::chrono::duration_cast<std::chrono::microseconds>(durations[4]).count());
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delay(0, 4 * saveMicros);

    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Write(path, texts[0]);
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            break;
        }
        const pid_t child = fork();
        if (child < 0) {
            ADD_FAILURE() << "no child";
            break;
        }
        if (child == 0) {
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(2);
            for (int k = 0;; ++k) save(k);
        }
        close(ready[1]);
        char go = 0;
        const bool started = read(ready[0], &go, 1) == 1;
        close(ready[0]);
        // A spin: a sleep would round the moment up to the scheduler's tick.
        const Clock::time_point moment = Clock::now() + std::chrono::microseconds(delay(random));
        while (Clock::now() < moment) {
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!started || !WIFSIGNALED(status)) {
            ADD_FAILURE() << "the saving child did not run until the kill";
            break;
        }
        ++figures.Kills;

        const std::string text = Read(path);
        const auto found = std::find(texts.begin(), texts.end(), text);
        if (found == texts.end()) {
            ADD_FAILURE() << "the file holds neither the old nor a new text whole (" << text.size()
                          << " bytes)";
            break;
        }
        ++(found == texts.begin() ? figures.OldKept : figures.NewInPlace);
        if (Names(folder) != std::vector<std::string>{name}) ++figures.MidSave;

        save(0);
        EXPECT_EQ(Read(path), texts[1]);
        if (Names(folder) != std::vector<std::string>{name}) {
            ADD_FAILURE() << "the next save left files behind: "
                          << testing::PrintToString(Names(folder));
            break;
        }
    }
    return figures;
}

void ExpectKillsLandedOnBothSides(const KillFigures& figures, int kills, const char* what) {
    EXPECT_EQ(figures.Kills, kills);
    // Otherwise the kills never met the moment that matters.
    EXPECT_GT(figures.MidSave, 0);
    EXPECT_GT(figures.NewInPlace, 0);
    std::printf(
        "%s: %d kills, %d during a save (temporary left), %d with the old text, %d with "
        "a new text\n",
        what, figures.Kills, figures.MidSave, figures.OldKept, figures.NewInPlace);
}

constexpr int KillsPerSave = 300;

TEST_F(SaveFaults, AKilledSettingsSaveLeavesTheOldOrTheNewFileWholeAndTheNextSaveCleansUp) {
    // Two settings of their own, both unlike the old file.
    const auto use = [](int k) {
        owned::Settings = {k % 2 == 0 ? 45.0 : 2.0, k % 2, 0};
        SetDefaultColours(owned::ColourTable);
        owned::ColourTable[k % 2] = 0x123456;
    };
    std::vector<std::string> texts = {OldSettings};
    for (int k = 0; k < 2; ++k) {
        use(k);
        ASSERT_TRUE(WriteSettingsFile(Folder + "probe.ini"));
        texts.push_back(Read(Folder + "probe.ini"));
    }
    fs::remove(Folder + "probe.ini");

    const KillFigures figures = KillSaves(
        Folder, "Tesseron.ini", texts,
        [&](int k) {
            use(k);
            WriteSettings();
        },
        KillsPerSave, 20240611);
    ExpectKillsLandedOnBothSides(figures, KillsPerSave, "settings file");
}

TEST_F(SaveFaults, AKilledReplaySaveLeavesTheOldOrTheNewFileWholeAndTheNextSaveCleansUp) {
    fs::create_directory(Folder + "Replay");
    const std::string path = Folder + "Replay/game.tsn";
    const Session sessions[] = {LongSession(1), LongSession(2)};
    std::vector<std::string> texts = {OldReplay};
    for (const Session& session : sessions) {
        Use(session);
        texts.push_back(ReplayText());
        ASSERT_GT(texts.back().size(), 2000u);
    }

    const KillFigures figures = KillSaves(
        Folder + "Replay/", "game.tsn", texts,
        [&](int k) {
            Use(sessions[k % 2]);
            platform.FileAnswers.push_back(path);
            platform.Messages.clear();
            SaveReplay();
        },
        KillsPerSave, 20240612);
    ExpectKillsLandedOnBothSides(figures, KillsPerSave, "replay file");
    EXPECT_EQ(platform.Messages, std::vector<Message>{Saved});
}

// --- A full disk and a read-only folder ---

// What the saves did, seen from the child that ran them.
struct FailedSaves {
    bool Ran = false;
    int SkipError = 0; // when set: the disk could not be made, for this reason
    const char* SkipStep = "";
    bool ReplaySaysCannotOpen = false;
    bool SettingsSaveFailed = false;
    bool SettingsSaveSilent = false;
    bool OldFilesKept = false;
    bool NothingElseInTheFolders = false;
};

// Start-up in the program folder, then a replay save of 1000 turns over Replay/game.tsn and an
// OK in the rotation dialog, which saves the settings file.
FailedSaves SaveBothInto(test::RecordingPlatform& platform) {
    FailedSaves result;
    result.Ran = true;
    const std::string folder = ProgramFolder;
    InitialiseState(folder, 1);
    Use(LongSession(1));
    platform.Messages.clear();
    platform.FileAnswers.push_back(folder + "Replay/game.tsn");
    SaveReplay();
    result.ReplaySaysCannotOpen = platform.Messages == std::vector<Message>{CannotOpen};

    platform.Messages.clear();
    platform.RotationAnswer = [](const RotationChoices&) {
        return RotationChoices{.SpeedPosition = 7, .AroundFaces = true, .HideTrackbars = true};
    };
    RunRotateDialog();
    result.SettingsSaveFailed = !WriteSettings();
    result.SettingsSaveSilent = platform.Messages.empty();
    // The dialog's values hold in memory all the same.
    result.SettingsSaveSilent = result.SettingsSaveSilent && Settings.AnimationStep == 90.0;

    result.OldFilesKept = Read(folder + "Tesseron.ini") == OldSettings &&
                          Read(folder + "Replay/game.tsn") == OldReplay;
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    result.NothingElseInTheFolders =
        !error &&
        (names == std::vector<std::string>{"Replay", "Replay/game.tsn", "Tesseron.ini", "filler"} ||
         names == std::vector<std::string>{"Replay", "Replay/game.tsn", "Tesseron.ini"});
    return result;
}

void PutOldFiles(const std::string& folder) {
    fs::create_directories(folder + "Replay");
    Write(folder + "Tesseron.ini", OldSettings);
    Write(folder + "Replay/game.tsn", OldReplay);
}

void ExpectFailedAndKept(const FailedSaves& result) {
    EXPECT_TRUE(result.Ran);
    EXPECT_TRUE(result.ReplaySaysCannotOpen) << "the replay save must say \"Cannot open file\"";
    EXPECT_TRUE(result.SettingsSaveFailed);
    EXPECT_TRUE(result.SettingsSaveSilent) << "a failed settings save shows nothing";
    EXPECT_TRUE(result.OldFilesKept);
    EXPECT_TRUE(result.NothingElseInTheFolders) << "a new file was left behind";
}

// Mounts a 64 KiB tmpfs on `folder` in a mount namespace of the calling process alone, so that
// it goes when the process ends. Root may do so; another user only in a user namespace of its
// own, where the system allows them. Returns the errno of the step that failed, or 0.
int MountSmallDisk(const std::string& folder, const char*& step) {
    if (geteuid() == 0) {
        step = "unshare(CLONE_NEWNS)";
        if (unshare(CLONE_NEWNS) != 0) return errno;
    } else {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        step = "unshare(CLONE_NEWUSER | CLONE_NEWNS) (the tests do not run as root)";
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return errno;
        const auto put = [](const char* file, const std::string& text) {
            std::ofstream out(file);
            out << text;
            return static_cast<bool>(out.flush());
        };
        step = "the user namespace's id maps";
        if (!put("/proc/self/setgroups", "deny") ||
            !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return EPERM;
    }
    step = "making the mounts private";
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
    step = "mount -t tmpfs -o size=64k";
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) return errno;
    return 0;
}

// Takes every byte the disk has left.
bool FillDisk(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'x');
    for (std::size_t size = block.size(); size > 0;) {
        const ssize_t written = write(fd, block.data(), size);
        if (written < 0 && errno == ENOSPC) {
            size /= 2; // the last pages, to the last byte
            continue;
        }
        if (written <= 0) break;
    }
    close(fd);
    return true;
}

TEST_F(SaveFaults, OnAFullDiskTheReplaySaysSoTheSettingsFailSilentlyAndTheOldFilesStay) {
    const std::string disk = Folder + "disk/";
    fs::create_directory(disk);
    const std::optional<FailedSaves> result = test::RunInChild(test::ChildRights::SameUser, [&] {
        FailedSaves skipped;
        skipped.SkipError = MountSmallDisk(disk, skipped.SkipStep);
        if (skipped.SkipError != 0) return skipped;
        owned::ProgramFolder = disk;
        PutOldFiles(disk);
        if (!FillDisk(disk + "filler")) return FailedSaves{};
        return SaveBothInto(platform);
    });
    ASSERT_TRUE(result) << "the child died";
    if (result->SkipError != 0)
        GTEST_SKIP() << "no small disk to fill: " << result->SkipStep
                     << " failed: " << std::strerror(result->SkipError);
    ExpectFailedAndKept(*result);
    // The disk went with the child's mount namespace.
    EXPECT_TRUE(fs::is_empty(disk));
}

TEST_F(SaveFaults, InAReadOnlyFolderTheReplaySaysSoTheSettingsFailSilentlyAndTheOldFilesStay) {
    // The files are the child's own and writable: only the folders stop the saves. Root ignores
    // permission bits, so the saves run in a child that keeps to them.
    PutOldFiles(Folder);
    for (const char* name : {"", "Replay", "Replay/game.tsn", "Tesseron.ini"})
        ASSERT_TRUE(test::HandToChildUser(Folder + name)) << name;
    for (const char* name : {"", "Replay"})
        fs::permissions(Folder + name,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    const std::optional<FailedSaves> result =
        test::RunUnprivileged([&] { return SaveBothInto(platform); });
    ASSERT_TRUE(result) << "the child could not run as an unprivileged user";
    ExpectFailedAndKept(*result);
    fs::permissions(Folder + "Replay", fs::perms::owner_all, fs::perm_options::add);
}

} // namespace
} // namespace tesseron
