// SPDX-License-Identifier: GPL-3.0-or-later
// Which layout a program's files follow, decided from what lies beside the executable, and the
// folders each layout gives.

#include "base/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;

// Makes the entries below `root`: a name ending in '/' is a folder, any other a file.
void Make(const std::string& root, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        // The two strings are simply joined, so `root` must end in '/': without it the first entry
        // would land beside the root instead of below it.
        const fs::path path = root + entry;
        // An entry must not be empty, since `back()` needs a last character. A folder that already
        // exists is accepted, so "bin/Help/" and "bin/Macro/" can share "bin", and
        // "data/tesseron/Macro/1.mac" brings its three parent folders with it.
        fs::create_directories(entry.back() == '/' ? path : path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before the layout is chosen.
        if (entry.back() != '/') std::ofstream(path) << "Title\n0\n";
    }
}

TEST(ChooseFolders, PortableBesideHelpAndMacroElseInstalledWithTheUsersMacrosOnceThereIsA1Mac) {
    const struct {
        const char* Name;
        std::vector<std::string> Entries;
        FileLayout Layout;
        // Read for installed rows only; a portable row leaves the loop body before this is looked
        // at.
        bool UsersMacros;
    } cases[] = {
        {"a build folder", {"bin/Help/", "bin/Macro/"}, FileLayout::Portable, false},
        {"portable, however the user's folders look",
         {"bin/Help/", "bin/Macro/", "data/tesseron/Macro/1.mac"},
         FileLayout::Portable,
         false},
        {"no help beside the program", {"bin/Macro/"}, FileLayout::Installed, false},
        {"no macros beside the program", {"bin/Help/"}, FileLayout::Installed, false},
        {"a file named Help is no folder",
         {"bin/Help", "bin/Macro/"},
         FileLayout::Installed,
         false},
        {"nothing beside the program", {"bin/"}, FileLayout::Installed, false},
        {"the user's macros", {"bin/", "data/tesseron/Macro/1.mac"}, FileLayout::Installed, true},
        {"the user's macros without a 1.mac",
         {"bin/", "data/tesseron/Macro/2.mac"},
         FileLayout::Installed,
         false},
        {"a folder named 1.mac",
         {"bin/", "data/tesseron/Macro/1.mac/"},
         FileLayout::Installed,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const test::TempFolder folder("layout"); // a fresh one for each case
        const std::string root = folder.Path();
        Make(root, c.Entries);
        // The relative shipped folder counts from the program's folder: "bin/" followed by
        // "../share/tesseron" comes out as "share/tesseron/" below the root. No row creates that
        // folder, so it is reported without having to exist.
        const FileFoldersState folders =
            ChooseFileFolders(root + "bin/", "../share/tesseron", {root + "config", root + "data"});
        EXPECT_EQ(folders.Layout, c.Layout);
        if (c.Layout == FileLayout::Portable) {
            // A portable result must equal a default-made state, even in the row where the user
            // has a 1.mac. The checks after this expect folders below the root and hold for
            // installed layouts only.
            EXPECT_EQ(folders, FileFoldersState{});
            continue;
        }
        EXPECT_EQ(folders.Shipped, root + "share/tesseron/");
        EXPECT_EQ(folders.Config, root + "config/tesseron/");
        EXPECT_EQ(folders.UserData, root + "data/tesseron/");
        // The expected value is the folder that contains "Macro", not "Macro" itself. With a
        // regular file 1.mac it is "data/tesseron/"; with only 2.mac, or a folder called 1.mac, it
        // falls back to the shipped folder.
        EXPECT_EQ(folders.Macros, c.UsersMacros ? folders.UserData : folders.Shipped);
        // Deciding creates nothing.
        EXPECT_FALSE(fs::exists(root + "config/tesseron"));
    }
}

// These rows create nothing on disk, so they count on the machine having no Help and Macro folders
// beside the named programs and no 1.mac below the named data folders.
TEST(ChooseFolderPaths, InstalledFoldersAreNormalAndEndInASlash) {
    const struct {
        const char* Program;
        const char* Shipped;
        const char* ConfigHome;
        const char* DataHome;
        const char* ExpectShipped;
        const char* ExpectConfig;
        const char* ExpectData;
    } cases[] = {
        {"/usr/bin/", "../share/tesseron", "/home/u/.config", "/home/u/.local/share",
         "/usr/share/tesseron/", "/home/u/.config/tesseron/", "/home/u/.local/share/tesseron/"},
        // A relocated prefix, the platform's folders given with a final '/'.
        {"/opt/t/bin/", "../share/tesseron/", "/cfg/", "/data//", "/opt/t/share/tesseron/",
         "/cfg/tesseron/", "/data/tesseron/"},
        // A data folder set apart from the programs' folder by an absolute path.
        {"/usr/games/", "/usr/share/games/tesseron", "/c", "/d", "/usr/share/games/tesseron/",
         "/c/tesseron/", "/d/tesseron/"},
        {"/", "../share/tesseron", "/c", "/d", "/share/tesseron/", "/c/tesseron/", "/d/tesseron/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Program);
        // In the last row ".." from "/" stays at "/", which gives "/share/tesseron/".
        const FileFoldersState folders =
            ChooseFileFolders(c.Program, c.Shipped, {c.ConfigHome, c.DataHome});
        // A wrong layout ends the whole test here, as the folder checks below would mean nothing.
        ASSERT_EQ(folders.Layout, FileLayout::Installed);
        EXPECT_EQ(folders.Shipped, c.ExpectShipped);
        EXPECT_EQ(folders.Config, c.ExpectConfig);
        EXPECT_EQ(folders.UserData, c.ExpectData);
        EXPECT_EQ(folders.Macros, c.ExpectShipped);
    }
}

} // namespace
} // namespace tesseron
