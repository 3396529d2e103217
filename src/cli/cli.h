// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subcommands of tesseron-cli. Each takes the arguments after its name and returns the exit
// status: 0 done, 1 failed (one line on stderr), 2 bad usage (one line on stderr, nothing on
// stdout).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesseron::cli {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

int RunTurn(const std::vector<std::string>& args);
extern const char* const TurnUsage;

// Draws one frame with the real painter into a PNG file; needs no display.
int RunRender(const std::vector<std::string>& args);
extern const char* const RenderUsage;

// The shortest solution of up to six turns, by the program's search; needs no display. Exits
// with ExitFailure, saying so on stdout, when there is none.
int RunSolve(const std::vector<std::string>& args);
extern const char* const SolveUsage;

// A replay or macro file played to its end at once; needs no display. ExitFailure when the
// file cannot be read.
int RunPlay(const std::vector<std::string>& args);
extern const char* const PlayUsage;

// Prints "tesseron-cli: MESSAGE" to stderr and returns ExitUsage.
int UsageError(const std::string& message);

// The value of "--name VALUE" or "--name=VALUE" at args[i], moving i past a separate value;
// nullopt when args[i] is another argument. Sets missing when the value is absent.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       std::string_view name, bool& missing);

} // namespace tesseron::cli
