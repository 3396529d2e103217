// The usage error line every subcommand reports; apart from main() so that the subcommands link
// without it (the fuzz targets call them in-process).

#include <cstdio>
#include <string>

#include "cli/cli.h"

namespace tesseron::cli {

int UsageError(const std::string& message) {
    std::fprintf(stderr, "tesseron-cli: %s\n", message.c_str());
    return ExitUsage;
}

} // namespace tesseron::cli
