// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-render-qt: the drawing half of `tesseron-cli render` with Qt's canvas and text, which
// the render helper becomes where it cannot draw Qt's very frame without Qt (render_main.cpp).
// The only program of the command line that loads Qt.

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
