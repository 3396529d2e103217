// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli render, on tesseron-cli's side: the options are read here, and the render helper
// (render_main.cpp), which alone links Cairo and the fonts, draws the frame, or hands it to the
// Qt render helper beside it. The helpers lie beside the program in a build folder or a copy of
// one, and in the package's private folder (TESSERON_PRIVATE_FROM_PROGRAM, relative to the
// program's folder) when installed. The render helper starts the Qt one the same way.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_render_options.h"

#ifndef TESSERON_PRIVATE_FROM_PROGRAM
#error "TESSERON_PRIVATE_FROM_PROGRAM must name the installed private folder, from the program's"
#endif

namespace tesseron::cli {

namespace {

constexpr const char* HelperName = "tesseron-render";

} // namespace

std::string OwnFolder() {
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
    const std::string exe(path.data(), static_cast<size_t>(length));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

int BecomeProgram(const std::string& path, const std::vector<std::string>& args) {
    // execv takes writable strings: copies of the path and the arguments.
    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(path.c_str(), argv.data());
    // Only a failed start comes back.
    const int error = errno;
    std::fprintf(stderr, "tesseron-cli: cannot render: cannot start %s: %s\n", path.c_str(),
                 std::strerror(error));
    return ExitFailure;
}

int LaunchRender(const std::vector<std::string>& args) {
    RenderOptions options;
    if (const auto exit = ReadRenderOptions(args, options)) return *exit;

    const std::string folder = OwnFolder();
    const std::string beside = folder + HelperName;
    const std::string installed = folder + TESSERON_PRIVATE_FROM_PROGRAM + "/" + HelperName;
    return BecomeProgram(::access(beside.c_str(), X_OK) == 0 ? beside : installed, args);
}

} // namespace tesseron::cli
