// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tesseron::test {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() == fs::file_type::directory;
}

// Gives the owner every right on `folder` and on each folder below it, links not followed, so
// that the removal can list and empty them all.
void OpenUp(const fs::path& folder) {
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (IsFolder(it->path())) OpenUp(it->path());
}

} // namespace

TempFolder::TempFolder(std::string_view label) {
    const std::string pattern = ::testing::TempDir() + "tesseron-" + std::string(label) + "-XXXXXX";
    std::string made = pattern;
    if (!::mkdtemp(made.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    path_ = made + "/";
}

TempFolder::~TempFolder() {
    if (IsFolder(path_)) OpenUp(path_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace tesseron::test
