#include "ui/menu_resources.h"

#include <array>

#include "ui/commands.h"

namespace tesseron {

namespace {

constexpr MenuEntry Item(std::string_view text, int command, bool checkable = false) {
    return {MenuEntryKind::Command, text, command, checkable, {}};
}
constexpr MenuEntry Separator() { return {MenuEntryKind::Separator, {}, 0, false, {}}; }
constexpr MenuEntry SubMenu(std::string_view text, std::span<const MenuEntry> items) {
    return {MenuEntryKind::SubMenu, text, 0, false, items};
}

constexpr std::array FileItems = {
    Item("About Tesseron", CommandAbout),
    Item("Help", CommandHelp),
    Separator(),
    Item("Save replay", CommandSaveReplay),
    Item("Load replay", CommandLoadReplay),
    Separator(),
    Item("Exit", CommandExit),
};

constexpr std::array SolutionItems = {
    Item("Find (brute-force)", CommandFind),
    Item("Reverse", CommandReverse),
    Item("Clear", CommandClearHistory),
};

// Filled at run time from the macro files beside the program.
constexpr std::span<const MenuEntry> MacroItems;

constexpr std::array CubeItems = {
    SubMenu("Solution", SolutionItems),
    Item("Construct", CommandConstruct, true),
    Separator(),
    Item("Reset", CommandReset),
    Item("Random", CommandRandom),
    SubMenu("Macro", MacroItems),
};

constexpr std::array OptionItems = {
    Item("Rotate", CommandRotateOptions),
    Item("Colors", CommandColourOptions),
};

constexpr std::array<MenuPopup, 3> Popups = {{
    {"File", FileItems},
    {"Cube", CubeItems},
    {"Options", OptionItems},
}};

} // namespace

std::span<const MenuPopup> MainMenuPopups() { return Popups; }

} // namespace tesseron
