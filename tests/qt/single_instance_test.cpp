// The single-instance socket: a second start finds the first, a socket left by a crashed run
// is cleared, and the request brings a minimised window back.

#include "qt/single_instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/startup.h"
#include "qt/main_window.h"

namespace tesseron {
namespace {

class SingleInstanceTest : public ::testing::Test {
  protected:
    // A socket path of its own, so that a running program does not answer.
    QString Name() const { return dir_.path() + "/instance"; }
    QTemporaryDir dir_;
};

TEST_F(SingleInstanceTest, SecondStartReachesTheFirstAndAsksForIt) {
    SingleInstance first(Name());
    ASSERT_FALSE(first.AskRunningCopyToActivate(200)); // nobody there yet
    ASSERT_TRUE(first.Listen());
    int requests = 0;
    QObject::connect(&first, &SingleInstance::ActivationRequested, [&] { ++requests; });

    SingleInstance second(Name());
    EXPECT_TRUE(second.AskRunningCopyToActivate(1000));
    for (int i = 0; i < 50 && requests == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(requests, 1);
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
    EXPECT_FALSE(next.AskRunningCopyToActivate(200));
    EXPECT_TRUE(next.Listen());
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
    InitialiseState(dir_.path().toStdString() + "/", 1);
    std::unique_ptr<MainWindow> window = CreateMainWindow();
    ASSERT_NE(window, nullptr);
    SingleInstance first(Name());
    ASSERT_TRUE(first.Listen());
    QObject::connect(&first, &SingleInstance::ActivationRequested, window.get(),
                     &MainWindow::BringToFront);
    window->showMinimized();
    QTest::qWait(20);
    ASSERT_TRUE(window->isMinimized());

    SingleInstance second(Name());
    ASSERT_TRUE(second.AskRunningCopyToActivate(1000));
    for (int i = 0; i < 50 && window->isMinimized(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    window.reset();
    ShutDown();
}

} // namespace
} // namespace tesseron
