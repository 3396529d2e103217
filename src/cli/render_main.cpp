// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-render: the drawing half of `tesseron-cli render`, which tesseron-cli becomes with the
// arguments after "render" once it has read them. It draws with the pixel canvas and the status
// line's font through FreeType, without Qt, so that a frame pays for no GUI toolkit. Where that
// cannot promise Qt's very pixels (fonts set up otherwise, a Qt variable in the environment, a
// character the font lacks, a very large pixel ratio) or the file cannot be written, it becomes
// the Qt render helper beside it with the same arguments, which draws the same frame and reports
// any failure in its own words.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto status = tesseron::cli::RenderWithoutQt(args)) {
        std::fflush(nullptr);
        std::_Exit(*status);
    }
    return tesseron::cli::BecomeProgram(tesseron::cli::OwnFolder() + "tesseron-render-qt", args);
}
