// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main menu (menu 2001) as data: its five pop-ups with their items in resource order, and
// at the end of "Cube" the desktop's Undo and Redo. The shell builds its menu bar from this
// table, so texts, keyboard letters and command numbers live in one place.

#include <span>
#include <string_view>

namespace tesseron {

constexpr int MainMenuId = 2001;
constexpr int ConstructMenuId = 2002;

enum class MenuEntryKind { Command, Separator, SubMenu };

struct MenuEntry {
    MenuEntryKind Kind = MenuEntryKind::Command;
    std::string_view Text;            // empty for a separator
    char Mnemonic = 0;                // the letter of Text that picks the entry from the keyboard
    int Command = 0;                  // the command number of a Command entry, 0 otherwise
    bool Checkable = false;           // carries a check mark that the core sets
    std::span<const MenuEntry> Items; // the entries of a sub-menu
};

struct MenuPopup {
    std::string_view Caption; // as shown on the menu bar
    char Mnemonic = 0;        // Alt and this letter of Caption open the pop-up
    std::span<const MenuEntry> Items;
};

// "File", "Edit", "Cube", "View", "Options", left to right.
std::span<const MenuPopup> MainMenuPopups();

// The construct pop-up (menu 2002, "Construct"): "Place", "Delete", "Rotate".
std::span<const MenuEntry> ConstructMenuEntries();

} // namespace tesseron
