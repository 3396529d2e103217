// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli: the cube core on the command line, for scripts, diagrams and tests. It links the
// core only; render's drawing is the render helper's, so no other command loads Qt.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "ui/option_dialogs.h"

namespace tesseron::cli {

namespace {

// Picks the subcommand from the first argument and hands it the rest, returning its status as the
// program's own. Help and version are answered here before any command is tried. An unknown word
// ends in a usage error.
const char* const MainUsage =
    "Usage: tesseron-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  turn      apply move codes to a cube and print its colour line\n"
    "  render    draw one frame of the cube view into a PNG file\n"
    "  solve     find the shortest solution of up to six turns\n"
    "  play      play a replay or macro file and print the colour line it ends with\n"
    "  scramble  print a scramble: 40 random turns, or a random-state scramble\n"
    "\n"
    "Run 'tesseron-cli COMMAND --help' for a command's options.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help\n"
    "  -v, --version  show the version\n";

} // namespace

} // namespace tesseron::cli

int main(int argc, char** argv) {
    using namespace tesseron::cli;
    // Leaves out the program's name, so args is empty when nothing was typed.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        // With no command this is an error, so the text goes to stderr with the usage status;
        // asked for by --help, it goes to stdout with 0.
        std::fputs(MainUsage, stderr);
        return ExitUsage;
    }
    // This has to be a copy: the erase below shifts the arguments down, and a reference would no
    // longer name the command.
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(MainUsage, stdout);
        return 0;
    }
    if (command == "--version" || command == "-v") {
        std::printf("tesseron-cli %s\n", tesseron::ProgramVersion());
        return 0;
    }
    if (command == "turn") return RunTurn(args);
    if (command == "render") return LaunchRender(args);
    if (command == "solve") return RunSolve(args);
    if (command == "play") return RunPlay(args);
    if (command == "scramble") return RunScramble(args);
    return UsageError("unknown command '" + command + "' (try --help)");
}
