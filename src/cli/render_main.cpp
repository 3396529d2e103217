// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-render: the drawing half of `tesseron-cli render`, which tesseron-cli becomes with the
// arguments after "render" once it has read them. The only program of the command line that
// loads Qt, Cairo and libpng, so that the other commands start in a millisecond or two.

#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tesseron::cli::RunRender(args);
}
