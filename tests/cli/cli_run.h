// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tesseron-cli as the tests run it, and the shape of its refusal of bad input.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_command.h"

namespace tesseron::test {

inline CommandResult Cli(const std::vector<std::string>& args) {
    return RunCommand(TESSERON_CLI, args);
}

// Bad input: status 2, nothing on stdout, and one line on stderr that mentions `mentions`.
inline void ExpectUsageError(const CommandResult& r, const std::string& mentions) {
    EXPECT_EQ(r.Status, 2) << mentions;
    EXPECT_EQ(r.Out, "") << mentions;
    EXPECT_NE(r.Err.find(mentions), std::string::npos) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
}

} // namespace tesseron::test
