// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder of the test's own in the temporary folder (TMPDIR, or /tmp, as ::testing::TempDir
// gives it): made at once, under a name no other process and no other test has, and removed with
// everything in it when the object goes, also where a test took rights away, removed the folder
// itself or made it again.

#include <string>
#include <string_view>

namespace tesseron::test {

class TempFolder {
  public:
    // Named tesseron-<label>-XXXXXX, so that one left behind says whose it was. Throws when the
    // folder cannot be made (the test then fails where its fixture is made).
    explicit TempFolder(std::string_view label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in '/'.
    const std::string& Path() const { return path_; }
    // A file or folder in it.
    std::string Path(std::string_view name) const { return path_ + std::string(name); }

  private:
    std::string path_;
};

} // namespace tesseron::test
