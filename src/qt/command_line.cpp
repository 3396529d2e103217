// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "ui/option_dialogs.h"

#ifndef TESSERON_APP_ID
#error "TESSERON_APP_ID must name the application id"
#endif

namespace tesseron {

namespace {

const QString FirstFrameExitOption = QStringLiteral("first-frame-exit");

// The options the program takes: --help (with -h and --help-all), --version (with -v) and,
// not shown in the help, --first-frame-exit.
void AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "A 3x3x3 twisting cube to turn, scramble and solve, in one window: mouse drags and the "
        "digit keys turn the slices, drags off the cube and the arrow keys turn the view. Only "
        "one copy runs at a time; starting it again brings the running window to the front.");
    parser.addHelpOption();
    parser.addVersionOption();
    // A tool for measuring, not a user's choice.
    QCommandLineOption firstFrameExit(FirstFrameExitOption);
    firstFrameExit.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(firstFrameExit);
}

} // namespace

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName("Tesseron");
    QCoreApplication::setApplicationVersion(ProgramVersion());
    QGuiApplication::setDesktopFileName(TESSERON_APP_ID);
}

std::optional<int> AnswerInformationOptions(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // The usage line names the program as it is installed, whatever path started it.
    if (!arguments.isEmpty()) arguments.first() = QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    AddOptions(parser);
    // Qt's own options (-platform and the rest) are unknown here: the full check comes later.
    parser.parse(arguments);
    const bool help = parser.isSet("help") || parser.isSet("help-all");
    if (!help && !parser.isSet("version")) return std::nullopt;
    int probeArgc = 1;
    QByteArray name = arguments.value(0, "tesseron").toLocal8Bit();
    char* probeArgv[] = {name.data(), nullptr};
    const QCoreApplication probe(probeArgc, probeArgv);
    SetApplicationIdentity();
    const QString text = help ? parser.helpText()
                              : QCoreApplication::applicationName() + ' ' +
                                    QCoreApplication::applicationVersion() + '\n';
    std::fputs(qPrintable(text), stdout);
    return 0;
}

CommandLineChoices CheckCommandLine(const QCoreApplication& app) {
    QCommandLineParser parser;
    AddOptions(parser);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "tesseron: unexpected argument '%s' (try --help)\n",
                     qPrintable(parser.positionalArguments().first()));
        std::exit(1);
    }
    return {.FirstFrameExit = parser.isSet(FirstFrameExitOption)};
}

void SayFirstFramePainted() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%s %lld.%06ld\n", FirstFramePaintedLine, static_cast<long long>(now.tv_sec),
                now.tv_nsec / 1000);
    std::fflush(stdout);
}

} // namespace tesseron
