// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a program with arguments and collects its exit status and both output streams.

#include <string>
#include <vector>

namespace tesseron::test {

struct CommandResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args);

} // namespace tesseron::test
