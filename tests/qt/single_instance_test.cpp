// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance lock and socket: a second start finds the first, two starts at the same
// moment leave exactly one running, a lock and socket left by a killed run are cleared, a holder
// that never answers is not taken over, and the request brings a minimised window back.

#include "qt/single_instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "main_window_fixture.h"
#include "qt/main_window.h"
#include "wait_for.h"

namespace tesseron {
namespace {

using Role = SingleInstance::Role;

// The window only where a test starts it; the program folder holds the sockets.
class SingleInstanceTest : public test::MainWindowTest {
  protected:
    void SetUp() override {}
    // A socket path of its own, so that a running program does not answer.
    QString Name(int n = 0) const { return InProgramFolder("instance" + QString::number(n)); }
};

// instance_probe: one start of the program's single-instance part in a process of its own.
class Probe {
  public:
    explicit Probe(const QString& name) {
        process_.setProgram(TESSERON_INSTANCE_PROBE);
        process_.setArguments({name});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~Probe() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(test::WaitLimitMs);
    }
    bool Started() { return process_.waitForStarted(test::WaitLimitMs); }
    void Go() { process_.write("\n"); }
    // Waits until the probe has printed this many lines; the lines printed so far.
    QStringList Lines(int count) {
        (void)test::WaitFor([&] { return Printed().size() >= count || Ended(); });
        return Printed();
    }
    // Closes its standard input, which ends a running probe; its exit code, or -1.
    int Finish() {
        process_.closeWriteChannel();
        if (!Ended() && !process_.waitForFinished(test::WaitLimitMs)) return -1;
        if (process_.exitStatus() != QProcess::NormalExit) return -1;
        return process_.exitCode();
    }
    void Kill() {
        process_.kill();
        // Reaped, so that its process id names no process, as after a crash.
        process_.waitForFinished(test::WaitLimitMs);
    }

  private:
    bool Ended() { return process_.state() == QProcess::NotRunning; }
    QStringList Printed() {
        output_ += process_.readAllStandardOutput();
        return QString::fromUtf8(output_).split('\n', Qt::SkipEmptyParts);
    }
    QProcess process_;
    QByteArray output_;
};

TEST_F(SingleInstanceTest, SecondStartReachesTheFirstAndAsksForIt) {
    SingleInstance first(Name());
    ASSERT_EQ(first.Start(), Role::Run); // nobody there yet
    ASSERT_TRUE(first.IsListening());
    int requests = 0;
    QObject::connect(&first, &SingleInstance::ActivationRequested, [&] { ++requests; });

    SingleInstance second(Name());
    EXPECT_EQ(second.Start(), Role::Forwarded);
    EXPECT_FALSE(second.IsListening());
    EXPECT_TRUE(test::WaitFor([&] { return requests == 1; }));
}

TEST_F(SingleInstanceTest, TwoStartsAtTheSameMomentLeaveExactlyOneRunning) {
    // Several rounds, each on a name of its own: the two probes wait for the same signal, so
    // they take the lock, listen and ask within microseconds of each other.
    for (int round = 0; round < 8; ++round) {
        Probe a(Name(round)), b(Name(round));
        ASSERT_TRUE(a.Started() && b.Started()) << round;
        a.Go();
        b.Go();
        const QStringList first = a.Lines(1), second = b.Lines(1);
        ASSERT_FALSE(first.isEmpty() || second.isEmpty()) << round;
        Probe& running = first[0] == "run" ? a : b;
        Probe& other = first[0] == "run" ? b : a;
        const QStringList roles = {first[0], second[0]};
        EXPECT_EQ(roles.count("run"), 1) << round << ": " << roles.join(", ").toStdString();
        EXPECT_EQ(roles.count("forwarded"), 1) << round << ": " << roles.join(", ").toStdString();
        EXPECT_EQ(other.Finish(), 0) << round;
        // The running one was asked to come to the front, once.
        EXPECT_EQ(running.Lines(2), QStringList({"run", "activated"})) << round;
        EXPECT_EQ(running.Finish(), 0) << round;
    }
}

TEST_F(SingleInstanceTest, LockAndSocketOfAKilledRunDoNotStopTheNextStart) {
    Probe killed(Name());
    ASSERT_TRUE(killed.Started());
    killed.Go();
    ASSERT_EQ(killed.Lines(1), QStringList("run"));
    killed.Kill();
    ASSERT_TRUE(QFile::exists(Name() + ".lock"));
    ASSERT_TRUE(QFile::exists(Name()));

    SingleInstance next(Name());
    EXPECT_EQ(next.Start(), Role::Run);
    EXPECT_TRUE(next.IsListening());
    // The socket is the new copy's: a later start reaches it.
    SingleInstance later(Name());
    EXPECT_EQ(later.Start(), Role::Forwarded);
}

TEST_F(SingleInstanceTest, StaleSocketOfACrashedRunIsRemoved) {
    // What a crashed copy leaves: a bound socket file with nobody listening.
    const QByteArray path = QFile::encodeName(Name());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    ASSERT_TRUE(QFile::exists(Name()));

    SingleInstance next(Name());
    EXPECT_EQ(next.Start(), Role::Run);
    EXPECT_TRUE(next.IsListening());
}

TEST_F(SingleInstanceTest, LiveHolderThatNeverListensIsNotTakenOver) {
    // A copy of this process holds the lock and has made no socket (yet, or ever).
    QLockFile holder(Name() + ".lock");
    ASSERT_TRUE(holder.tryLock(0));

    SingleInstance next(Name());
    EXPECT_EQ(next.Start(300), Role::NoAnswer);
    EXPECT_FALSE(next.IsListening());
    EXPECT_FALSE(QFile::exists(Name()));
    // The holder's lock is untouched.
    qint64 pid = 0;
    ASSERT_TRUE(holder.getLockInfo(&pid, nullptr, nullptr));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
}

TEST_F(SingleInstanceTest, WithoutALockFileTheCopyRunsOnItsOwn) {
    // A folder that does not exist: neither the lock nor the socket can be made.
    SingleInstance alone(InProgramFolder("missing/instance"));
    EXPECT_EQ(alone.Start(), Role::Run);
    EXPECT_FALSE(alone.IsListening());
}

TEST_F(SingleInstanceTest, NameIsTheUsersAndFitsASocketPath) {
    const QString name = SingleInstanceName();
    EXPECT_TRUE(name.contains("tesseron"));
    EXPECT_LT(QFile::encodeName(name).size(), 100); // sun_path holds 108 bytes
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        EXPECT_TRUE(name.startsWith(runtime));
    else
        EXPECT_TRUE(name.endsWith(QString::number(getuid())));
}

TEST_F(SingleInstanceTest, RequestRestoresAMinimisedWindow) {
    ASSERT_NO_FATAL_FAILURE(Start());
    MainWindow* window = window_.get();
    SingleInstance first(Name());
    ASSERT_EQ(first.Start(), Role::Run);
    QObject::connect(&first, &SingleInstance::ActivationRequested, window,
                     &MainWindow::BringToFront);
    window->showMinimized();
    ASSERT_TRUE(test::WaitFor([&] { return window->isMinimized(); }));

    SingleInstance second(Name());
    ASSERT_EQ(second.Start(), Role::Forwarded);
    EXPECT_TRUE(test::WaitFor([&] { return !window->isMinimized(); }));
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace tesseron
