// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The option dialogs (rotation, colours) and the About box: what they show, what OK, Cancel and
// Default do. The platform runs each dialog (base/platform.h); the colour dialog reports the
// user's actions back through the functions below. User-interface thread only.
//
// Both option dialogs change nothing until OK; OK stores the values, saves the settings file
// (also when nothing changed) and repaints the whole window, so that the view shows them at
// once.

#include <array>
#include <functional>
#include <string>

#include "render/colours.h"

namespace tesseron {

// --- Options > Rotate, Options > Colors and the About box ---

void RunRotateDialog();
void RunColourDialog();
void RunAboutDialog();

// --- Saving the settings ---

// Writes the settings file. The file belongs to the app layer, which installs its writer here at
// start-up; with none installed (the start value) OK saves nothing.
using SettingsSaver = std::function<void()>;
void SetSettingsSaver(SettingsSaver saver);
// Runs the installed saver, as OK does: for a setting changed by a command (View > Move list).
void SaveSettings();

// --- The rotation dialog's speed slider ---

// Slider position to AnimationStep: a quarter turn in 45 ticks at 0, in one tick at 7 ("off").
constexpr std::array<double, 8> SpeedTable = {2.0, 3.0, 5.0, 10.0, 15.0, 30.0, 45.0, 90.0};

// The position of the first table value at or above the present AnimationStep; 0 for a step
// above 90, so that a hand-edited value shows the next larger speed.
int StepToSliderPosition();
// Sets AnimationStep to the position's table value; a position outside 0..7 leaves it unchanged.
void SliderPositionToStep(int position);

// --- The colour dialog ---

// The list's entries in colour-index order.
constexpr std::array<const char*, ColourCount> ColourEntryNames = {
    "Right", "Top", "Front", "Back", "Bottom", "Left", "BackGround", "Lines", "Internal"};

// Kept while the colour dialog is open: the colours being edited, the entry whose colour the
// sliders show (-1 for none), and whether its colour is being loaded into the sliders (their
// moves then are not the user's).
struct ColourDialogState {
    ColourTableType Working{};
    int Selected = -1;
    bool Loading = false;
    friend bool operator==(const ColourDialogState&, const ColourDialogState&) = default;
};

// Read anywhere; changed only by the functions here.
extern const ColourDialogState& ColourWork;
void ResetColourWork();

// The user selected an entry of the list: the sliders and the swatch show its working colour,
// which stays as it is. An index outside 0..8 does nothing.
void SelectColourEntry(int entry);
// A slider moved: the selected entry's working colour becomes the three positions (each taken
// to 8 bits). Ignored while loading or with no entry selected.
void ColourSlidersMoved(int red, int green, int blue);
// "Default": every working colour goes back to its default, and the sliders and the swatch
// show the selected entry's.
void ResetWorkingColours();

// The red, green and blue of a colour, 0..255 each.
struct ColourParts {
    int Red = 0, Green = 0, Blue = 0;
    friend bool operator==(const ColourParts&, const ColourParts&) = default;
};
ColourParts PartsOf(ColourRef colour);

// --- The About box ---

// The version of the build, "major.minor".
const char* ProgramVersion();
// The title, the credits with the licence, the version and the file locations: the title on
// the first line, blank lines between the parts.
std::string AboutText();
// Where the files are, a line each: the settings folder, the user's replay folder, the macro
// folder read at start-up and the help page.
std::string FileLocationsText();

} // namespace tesseron
