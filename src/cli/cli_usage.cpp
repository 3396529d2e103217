// SPDX-License-Identifier: GPL-3.0-or-later
// What every subcommand shares in reading its arguments: the usage error line and option values;
// apart from main() so that the subcommands link without it (the fuzz targets call them
// in-process).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"

namespace tesseron::cli {

int UsageError(const std::string& message) {
    std::fprintf(stderr, "tesseron-cli: %s\n", message.c_str());
    return ExitUsage;
}

std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& i,
                                       std::string_view name, bool& missing) {
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 >= args.size()) {
            missing = true;
            return std::string();
        }
        return args[++i];
    }
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=')
        return a.substr(name.size() + 1);
    return std::nullopt;
}

} // namespace tesseron::cli
