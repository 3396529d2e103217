// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron --first-frame-exit, the start-up benchmark's way of ending a real start: the program
// says so on stdout once its first frame is painted and ends with 0, and only then; a start
// that paints nothing (a running copy takes it) ends otherwise and says nothing on stdout. The
// option is not shown by --help.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <regex>
#include <string>

#include "qt/command_line.h"
#include "qt/single_instance.h"
#include "support/temp_folder.h"
#include "wait_for.h"

namespace tesseron {
namespace {

// The one line of FirstFramePaintedLine with its moment: seconds and six decimals.
bool IsFirstFrameLine(const std::string& text) {
    return std::regex_match(
        text, std::regex(std::string(FirstFramePaintedLine) + " [0-9]{10,}\\.[0-9]{6}\n"));
}

struct Outcome {
    bool Ended = false;
    int ExitCode = -1;
    std::string Stdout;
    std::string Stderr;
};

class FirstFrameExit : public ::testing::Test {
  protected:
    void SetUp() override {
        // A runtime folder of the test's own, so that no running copy answers, and a home
        // that the program may read from.
        ASSERT_TRUE(QDir().mkpath(RuntimeFolder()));
        ASSERT_TRUE(QFile::setPermissions(RuntimeFolder(), QFileDevice::ReadOwner |
                                                               QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner));
        ASSERT_TRUE(QDir().mkpath(Home()));
    }

    QString RuntimeFolder() const { return QString::fromStdString(temp_.Path("run")); }
    QString Home() const { return QString::fromStdString(temp_.Path("home")); }

    // The real program on the offscreen platform, waited for until it ends.
    Outcome Run(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", RuntimeFolder());
        environment.insert("HOME", Home());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.remove(name);
        process.setProcessEnvironment(environment);
        process.start(TESSERON_PROGRAM, arguments);
        Outcome outcome;
        // The event loop runs meanwhile, so that a socket of the test's own can answer.
        outcome.Ended = test::WaitFor([&] { return process.state() == QProcess::NotRunning; });
        if (!outcome.Ended) {
            process.kill();
            process.waitForFinished(test::WaitLimitMs);
            return outcome;
        }
        if (process.exitStatus() == QProcess::NormalExit) outcome.ExitCode = process.exitCode();
        outcome.Stdout = process.readAllStandardOutput().toStdString();
        outcome.Stderr = process.readAllStandardError().toStdString();
        return outcome;
    }

    test::TempFolder temp_{"first-frame"};
};

TEST_F(FirstFrameExit, EndsWithZeroSayingSoOnceTheFirstFrameIsPainted) {
    const Outcome outcome = Run({"--first-frame-exit"});
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Stderr;
    // Exactly the one line: the benchmark reads it as the proof that a frame was drawn.
    EXPECT_TRUE(IsFirstFrameLine(outcome.Stdout)) << outcome.Stdout;
    // The start left no running copy behind: the next one runs and paints again.
    const Outcome again = Run({"--first-frame-exit"});
    ASSERT_TRUE(again.Ended);
    EXPECT_EQ(again.ExitCode, 0) << again.Stderr;
    EXPECT_TRUE(IsFirstFrameLine(again.Stdout)) << again.Stdout;
}

TEST_F(FirstFrameExit, AStartThatPaintsNothingEndsOtherwiseAndSaysNothing) {
    // A running copy of the test's own on the program's socket: the start hands over to it and
    // draws no frame.
    SingleInstance running(RuntimeFolder() + "/tesseron");
    ASSERT_EQ(running.Start(), SingleInstance::Role::Run);
    ASSERT_TRUE(running.IsListening());
    int activations = 0;
    QObject::connect(&running, &SingleInstance::ActivationRequested, [&] { ++activations; });

    const Outcome outcome = Run({"--first-frame-exit"});
    ASSERT_TRUE(outcome.Ended);
    EXPECT_NE(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Stdout, "");
    EXPECT_TRUE(test::WaitFor([&] { return activations == 1; }));

    // Without the option the same hand-over is a success, as it always was.
    const Outcome plain = Run({});
    ASSERT_TRUE(plain.Ended);
    EXPECT_EQ(plain.ExitCode, 0) << plain.Stderr;
    EXPECT_EQ(plain.Stdout, "");
}

TEST_F(FirstFrameExit, IsLeftOutOfTheHelpAndAWrongOptionIsStillRefused) {
    for (const char* help : {"--help", "--help-all"}) {
        const Outcome outcome = Run({help});
        ASSERT_TRUE(outcome.Ended);
        EXPECT_EQ(outcome.ExitCode, 0);
        EXPECT_TRUE(outcome.Stdout.starts_with("Usage: tesseron [options]")) << outcome.Stdout;
        EXPECT_TRUE(outcome.Stdout.find("--version") != std::string::npos);
        EXPECT_EQ(outcome.Stdout.find("first-frame"), std::string::npos) << help;
    }
    const Outcome wrong = Run({"--first-frame-exits"});
    ASSERT_TRUE(wrong.Ended);
    EXPECT_EQ(wrong.ExitCode, 1);
    EXPECT_NE(wrong.Stderr.find("Unknown option 'first-frame-exits'"), std::string::npos)
        << wrong.Stderr;
    EXPECT_EQ(wrong.Stdout, "");
}

} // namespace
} // namespace tesseron
