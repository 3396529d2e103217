// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: --help and --version, and nothing else. They are answered
// before the window system is reached, so they work without a display (help2man reads them at
// build time).

#include <QCoreApplication>
#include <optional>

namespace tesseron {

// The application's name, version (the project's) and desktop file name (the application id
// that the desktop entry, the AppStream file and the icon carry).
void SetApplicationIdentity();

// Answers --help or --version on stdout and gives the exit status; nullopt when neither was
// asked for.
std::optional<int> AnswerInformationOptions(int argc, char** argv);

// With the application made (Qt's own options taken out): an unknown option or an argument
// ends the program with QCommandLineParser's message and status 1.
void CheckCommandLine(const QCoreApplication& app);

} // namespace tesseron
