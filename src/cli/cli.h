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

#include "model/facelet.h"
#include "model/notation.h"

namespace tesseron::cli {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

int RunTurn(const std::vector<std::string>& args);
extern const char* const TurnUsage;

// Draws one frame with the real painter into a PNG file; needs no display. Qt's: only the Qt
// render helper (render_qt_main.cpp) has it.
int RunRender(const std::vector<std::string>& args);
extern const char* const RenderUsage;
// The same frame and file without Qt, in the render helper (render_main.cpp): the pixel canvas,
// the status line's font through FreeType. nullopt, with nothing written, where that cannot be
// Qt's very frame or the file cannot be written: RunRender then draws it, and reports in its
// own words.
std::optional<int> RenderWithoutQt(const std::vector<std::string>& args);
// tesseron-cli's render: reads the options as RunRender does (the help text and usage errors
// need no Qt), then becomes the render helper with the same arguments, which draws the frame.
// ExitFailure when the helper is missing or cannot start.
int LaunchRender(const std::vector<std::string>& args);
// The folder of the running executable, ending in '/'; empty when the system does not tell.
std::string OwnFolder();
// Becomes the program at `path` with `path` and args as its arguments; only a failed start
// returns, with ExitFailure, saying so on stderr.
int BecomeProgram(const std::string& path, const std::vector<std::string>& args);

// The shortest solution of up to six turns, by the program's search; needs no display. Exits
// with ExitFailure, saying so on stdout, when there is none.
int RunSolve(const std::vector<std::string>& args);
extern const char* const SolveUsage;

// A scramble: the program's 40 random turns, or with --random-state the turns to a position drawn
// with equal chances (its tables as solve --any keeps them); needs no display.
int RunScramble(const std::vector<std::string>& args);
extern const char* const ScrambleUsage;

// A replay or macro file played to its end at once; needs no display. ExitFailure when the
// file cannot be read.
int RunPlay(const std::vector<std::string>& args);
extern const char* const PlayUsage;

// The user's cache folder for the program, as the desktop program finds it: XDG_CACHE_HOME when
// it names an absolute folder, else ~/.cache; empty when neither is known.
std::string CacheFolder();

// Prints "tesseron-cli: MESSAGE" to stderr and returns ExitUsage.
int UsageError(const std::string& message);

// The value of "--name VALUE" or "--name=VALUE" at args[i], moving i past a separate value;
// nullopt when args[i] is another argument. Sets missing when the value is absent.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       std::string_view name, bool& missing);

// A move list as codes when it holds only digits, commas and white space, or starts with a digit
// or '-' (so that a mistyped code list reports its bad code as before); else as cubers'
// notation. Nothing, and the reason naming the token, when it is neither.
std::optional<std::vector<int>> ReadMoves(std::string_view text, std::string& error);

// A position as the 54-letter facelet string when it is 54 letters of URFDLB (white space
// allowed), else as a colour line.
std::optional<ColourLine> ReadPosition(std::string_view text, std::string& error);

// What --format chooses to print.
enum class OutputFormat { Codes, Notation, Colours, Facelets };
std::optional<OutputFormat> ParseFormat(std::string_view text);

// The cube as the chosen position form; nothing, with the reason, when the facelet string
// cannot show it.
std::optional<std::string> FormatPosition(const FaceletArray& cube, OutputFormat format,
                                          std::string& error);
// Codes as a comma list, or notation with half turns as cubers write them.
std::string FormatMoveList(const std::vector<int>& codes, OutputFormat format);

} // namespace tesseron::cli
