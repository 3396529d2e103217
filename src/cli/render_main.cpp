// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-render: the drawing half of `tesseron-cli render`, which tesseron-cli becomes with the
// arguments after "render" once it has read them. The only program of the command line that
// loads Qt, Cairo and libpng, so that the other commands start in a millisecond or two.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = tesseron::cli::RunRender(args);
    // The file is written and closed: what is left is Qt's and the libraries' teardown, which
    // changes nothing that anyone sees.
    std::fflush(nullptr);
    std::_Exit(status);
}
