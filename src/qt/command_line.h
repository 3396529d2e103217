// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: --help and --version, answered before the window system is
// reached, so they work without a display (help2man reads them at build time); and
// --first-frame-exit, left out of the help, for the start-up benchmark.

#include <QCoreApplication>
#include <optional>

namespace tesseron {

// The application's name, version (the project's) and desktop file name (the application id
// that the desktop entry, the AppStream file and the icon carry).
void SetApplicationIdentity();

// Answers --help or --version on stdout and gives the exit status; nullopt when neither was
// asked for.
std::optional<int> AnswerInformationOptions(int argc, char** argv);

// What the command line asks of a start that runs.
struct CommandLineChoices {
    // End once the first frame is painted, saying so on stdout (bench/startup_time.sh).
    bool FirstFrameExit = false;
};

// What --first-frame-exit prints on stdout once the first frame is painted, followed by the
// moment on the system clock (seconds since 1970, to the microsecond) and a newline: the
// benchmark times exec to that moment, without the program's ending.
inline constexpr const char* FirstFramePaintedLine = "tesseron: first frame painted at";

// The line of FirstFramePaintedLine, now, on stdout.
void SayFirstFramePainted();

// With the application made (Qt's own options taken out): an unknown option or an argument
// ends the program with QCommandLineParser's message and status 1.
CommandLineChoices CheckCommandLine(const QCoreApplication& app);

} // namespace tesseron
