// SPDX-License-Identifier: GPL-3.0-or-later
// The help page shipped beside the program, read as text: it must keep up with the menus, and
// stand on its own in a browser and in the program's help window.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "ui/menu_resources.h"

namespace tesseron {
namespace {

std::string ShippedPage() {
    std::ifstream file(TESSERON_HELP_PAGE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Upper(char letter) {
    return std::string(1, letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A')
                                                         : letter);
}

// Every entry, sub-menus included, as the page lists it: its letter, then its text.
void ExpectEntriesListed(const std::string& page, std::span<const MenuEntry> entries) {
    for (const MenuEntry& e : entries) {
        // The macro items take their titles and letters from the macro files at start-up.
        if (e.Kind == MenuEntryKind::Separator || e.Mnemonic == 0) continue;
        const std::string listed = "<kbd>" + Upper(e.Mnemonic) + "</kbd> " + std::string(e.Text);
        EXPECT_NE(page.find(listed), std::string::npos) << listed;
        if (e.Kind == MenuEntryKind::SubMenu) ExpectEntriesListed(page, e.Items);
    }
}

TEST(HelpPage, NamesEveryMenuEntryWithTheLetterThatPicksIt) {
    const std::string page = ShippedPage();
    ASSERT_FALSE(page.empty()) << TESSERON_HELP_PAGE;
    for (const MenuPopup& popup : MainMenuPopups()) {
        const std::string opens =
            std::string(popup.Caption) + " (<kbd>Alt+" + Upper(popup.Mnemonic) + "</kbd>)";
        EXPECT_NE(page.find(opens), std::string::npos) << opens;
        ExpectEntriesListed(page, popup.Items);
    }
}

TEST(HelpPage, LinksOnlyToItsOwnSectionsAndLoadsNothing) {
    const std::string page = ShippedPage();
    ASSERT_FALSE(page.empty()) << TESSERON_HELP_PAGE;
    std::set<std::string> ids;
    const std::regex id(R"re(\bid="([^"]*)")re");
    for (std::sregex_iterator i(page.begin(), page.end(), id), end; i != end; ++i) {
        EXPECT_TRUE(ids.insert((*i)[1]).second) << "id given twice: " << (*i)[1];
    }
    const std::regex href(R"re(\bhref="([^"]*)")re");
    int links = 0;
    for (std::sregex_iterator i(page.begin(), page.end(), href), end; i != end; ++i, ++links) {
        const std::string target = (*i)[1];
        EXPECT_TRUE(target.size() > 1 && target[0] == '#' && ids.count(target.substr(1)))
            << "link to " << target;
    }
    EXPECT_GT(links, 0);
    for (const char* fetches : {"<script", "<link", "@import", "url("})
        EXPECT_EQ(page.find(fetches), std::string::npos) << fetches;
    // Pictures come inside the page.
    const std::regex src(R"re(\bsrc="([^"]*)")re");
    for (std::sregex_iterator i(page.begin(), page.end(), src), end; i != end; ++i)
        EXPECT_EQ((*i)[1].str().rfind("data:image/png;base64,", 0), 0u)
            << "loads " << (*i)[1].str().substr(0, 40);
}

} // namespace
} // namespace tesseron
