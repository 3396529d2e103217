// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu_resources.h"

#include <array>

#include "ui/commands.h"

namespace tesseron {

namespace {

// Holds the menus as compile-time tables and checks their keyboard letters during the build. Item,
// Separator and SubMenu fill the entries, and a sub-menu refers to another table by span, so that
// table has to be defined above the one using it. Popups gathers the menu bar, while the construct
// menu stands apart. The static_asserts walk the tables, and the two functions at the end hand out
// views of them without copying.
constexpr MenuEntry Item(std::string_view text, char mnemonic, int command,
                         bool checkable = false) {
    return {MenuEntryKind::Command, text, mnemonic, command, checkable, {}};
}
constexpr MenuEntry Separator() { return {MenuEntryKind::Separator, {}, 0, 0, false, {}}; }
// Keeps only a view of the items, so they must be an array that lives as long as the program, as
// the tables here do.
constexpr MenuEntry SubMenu(std::string_view text, char mnemonic,
                            std::span<const MenuEntry> items) {
    return {MenuEntryKind::SubMenu, text, mnemonic, 0, false, items};
}

// Letters are written in the case the text shows, because the check compares exactly: 'x' fits
// "Exit", 'X' would stop the build.
constexpr std::array FileItems = {
    Item("About Tesseron", 'A', CommandAbout),
    Item("Help", 'H', CommandHelp),
    Separator(),
    Item("Save replay", 'S', CommandSaveReplay),
    Item("Load replay", 'L', CommandLoadReplay),
    Separator(),
    Item("Exit", 'x', CommandExit),
};

// "Paste" takes 'a' because "Copy position" already has 'p', and P and p are the same key.
constexpr std::array EditItems = {
    Item("Copy moves", 'C', CommandCopyMoves),
    Item("Copy position", 'p', CommandCopyPosition),
    Item("Paste", 'a', CommandPaste),
};

// A pop-up of its own, so S, R and C may be used here and again in the Cube menu that contains it.
constexpr std::array SolutionItems = {
    Item("Find (brute-force)", 'F', CommandFind),
    Item("Solve any position", 'S', CommandSolveAny),
    Item("Hint", 'H', CommandHint),
    Item("Reverse", 'R', CommandReverse),
    Item("Clear", 'C', CommandClearHistory),
};

// Placeholders: start-up gives them the titles of the macro files beside the program and
// removes the rest. Their keyboard letters come from those titles, so the shell picks them.
constexpr std::array MacroItems = {
    Item("m1", 0, CommandMacroFirst + 0),   Item("m2", 0, CommandMacroFirst + 1),
    Item("m3", 0, CommandMacroFirst + 2),   Item("m4", 0, CommandMacroFirst + 3),
    Item("m5", 0, CommandMacroFirst + 4),   Item("m6", 0, CommandMacroFirst + 5),
    Item("m7", 0, CommandMacroFirst + 6),   Item("m8", 0, CommandMacroFirst + 7),
    Item("m9", 0, CommandMacroFirst + 8),   Item("m10", 0, CommandMacroFirst + 9),
    Item("m11", 0, CommandMacroFirst + 10), Item("m12", 0, CommandMacroFirst + 11),
    Item("m13", 0, CommandMacroFirst + 12), Item("m14", 0, CommandMacroFirst + 13),
    Item("m15", 0, CommandMacroFirst + 14), Item("m16", 0, CommandMacroFirst + 15),
};
// LoadMacros reaches the placeholders as CommandMacroFirst plus the slot, so the last one has to
// land exactly on CommandMacroLast. Adding or dropping a placeholder alone stops the build.
static_assert(MacroItems.back().Command == CommandMacroLast);

// Reset holds R, so Random uses 'n', Random position 'p' and Redo 'd'.
constexpr std::array CubeItems = {
    SubMenu("Solution", 'S', SolutionItems),
    Item("Construct", 'C', CommandConstruct, true),
    Separator(),
    Item("Reset", 'R', CommandReset),
    Item("Random", 'n', CommandRandom),
    Item("Random position", 'p', CommandRandomPosition),
    SubMenu("Macro", 'M', MacroItems),
    Item("Enter moves…", 'E', CommandEnterMoves),
    // A desktop addition: the toolbar's undo and redo, where the keyboard and the menu find them.
    Separator(),
    Item("Undo", 'U', CommandUndo),
    Item("Redo", 'd', CommandRedo),
};

constexpr std::array ViewItems = {
    Item("Move list", 'M', CommandMoveList, true),
};

constexpr std::array OptionItems = {
    Item("Rotate", 'R', CommandRotateOptions),
    Item("Colors", 'C', CommandColourOptions),
};

// Not part of Popups, so the letter check below has to name it separately.
constexpr std::array ConstructItems = {
    Item("Place", 'P', CommandPlace),
    Item("Delete", 'D', CommandDelete),
    Item("Rotate", 'R', CommandRotateCubie),
};

// The order here is the order on the menu bar. A new pop-up also needs the array size raised and
// its table added to the letter check below, which does not walk Popups.
constexpr std::array<MenuPopup, 5> Popups = {{
    {"File", 'F', FileItems},
    {"Edit", 'E', EditItems},
    {"Cube", 'C', CubeItems},
    {"View", 'V', ViewItems},
    {"Options", 'O', OptionItems},
}};

// --- Keyboard letters ---

constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool Contains(std::string_view text, char c) { return text.find(c) != text.npos; }

// Macro placeholders carry letter 0, which the check below would refuse, so they are recognised by
// their command range and exempted.
constexpr bool IsMacroItem(const MenuEntry& e) {
    return e.Kind == MenuEntryKind::Command && e.Command >= CommandMacroFirst &&
           e.Command <= CommandMacroLast;
}

// A letter picks an entry only if its text shows that letter and no other entry of the same
// pop-up has it; Alt+X and X are one key, whatever the case.
constexpr bool LettersAreUsable(std::span<const MenuEntry> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        if (e.Kind == MenuEntryKind::Separator || IsMacroItem(e)) continue;
        // Letter 0 means none was given, which is an error for everything but separators and macro
        // items.
        if (e.Mnemonic == 0 || !Contains(e.Text, e.Mnemonic)) return false;
        // Comparing with later entries is enough, since each earlier pair was tested when the
        // other entry was e. Macro items met here cannot clash: their letter is 0 and e's is not.
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[j].Kind != MenuEntryKind::Separator &&
                Upper(entries[j].Mnemonic) == Upper(e.Mnemonic))
                return false;
        // The sub-menu's own letter was compared with its neighbours above; its entries are
        // compared only among themselves. Checking CubeItems therefore covers SolutionItems and
        // MacroItems too.
        if (e.Kind == MenuEntryKind::SubMenu && !LettersAreUsable(e.Items)) return false;
    }
    return true;
}

// Captions compete only with each other, so Edit on the bar and "Enter moves…" inside Cube can
// both have E.
constexpr bool CaptionLettersAreUsable() {
    for (std::size_t i = 0; i < Popups.size(); ++i) {
        if (!Contains(Popups[i].Caption, Popups[i].Mnemonic)) return false;
        for (std::size_t j = i + 1; j < Popups.size(); ++j)
            if (Upper(Popups[j].Mnemonic) == Upper(Popups[i].Mnemonic)) return false;
    }
    return true;
}

static_assert(CaptionLettersAreUsable(), "each menu bar caption needs a letter of its own");
static_assert(LettersAreUsable(FileItems) && LettersAreUsable(EditItems) &&
                  LettersAreUsable(CubeItems) && LettersAreUsable(ViewItems) &&
                  LettersAreUsable(OptionItems) && LettersAreUsable(ConstructItems),
              "each menu entry needs a letter of its text that no other entry of its pop-up has");

} // namespace

// The view stays valid for the whole run, as the table is static.
std::span<const MenuPopup> MainMenuPopups() { return Popups; }

std::span<const MenuEntry> ConstructMenuEntries() { return ConstructItems; }

} // namespace tesseron
