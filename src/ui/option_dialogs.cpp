// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: saving and repainting; the speed slider; the rotation dialog; the colour dialog;
// the About box.

#include "ui/option_dialogs.h"

#include <optional>
#include <utility>

#include "base/platform.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "ui/commands.h"
#include "ui/macro_files.h"
#include "ui/replay_files.h"

#ifndef TESSERON_VERSION
#error "TESSERON_VERSION must name the project's version"
#endif

namespace tesseron {

namespace owned {
ColourDialogState ColourWork;
} // namespace owned
const ColourDialogState& ColourWork = owned::ColourWork;

void ResetColourWork() { owned::ColourWork = ColourDialogState{}; }

namespace {

// --- Saving and repainting ---

SettingsSaver Saver;

// After OK: the settings file is rewritten, and the whole window shows the new values (sliders
// shown or hidden, colours) before the next event.
void SaveAndRepaint() {
    SaveSettings();
    ThePlatform().InvalidateAll();
    ThePlatform().UpdateWindow();
}

} // namespace

void SetSettingsSaver(SettingsSaver saver) { Saver = std::move(saver); }

void SaveSettings() {
    if (Saver) Saver();
}

// --- The speed slider ---

int StepToSliderPosition() {
    for (int position = 0; position < static_cast<int>(SpeedTable.size()); ++position)
        if (SpeedTable[position] >= Settings.AnimationStep) return position;
    return 0;
}

void SliderPositionToStep(int position) {
    if (position < 0 || position >= static_cast<int>(SpeedTable.size())) return;
    SetAnimationStep(SpeedTable[position]);
}

// --- The rotation dialog ---

void RunRotateDialog() {
    const RotationChoices shown{StepToSliderPosition(), Settings.RotationMode != 0,
                                Settings.HideSliders != 0, Settings.RestoreSession != 0};
    const std::optional<RotationChoices> chosen = ThePlatform().RunRotationOptionsDialog(shown);
    if (!chosen) return;
    SetRotationMode(chosen->AroundFaces ? 1 : 0);
    SliderPositionToStep(chosen->SpeedPosition);
    SetHideSliders(chosen->HideTrackbars ? 1 : 0);
    SetRestoreSession(chosen->RestoreSession ? 1 : 0);
    SaveAndRepaint();
}

// --- The colour dialog ---

ColourParts PartsOf(ColourRef colour) {
    return {static_cast<int>(colour & 0xff), static_cast<int>((colour >> 8) & 0xff),
            static_cast<int>((colour >> 16) & 0xff)};
}

namespace {

// The sliders move to the selected entry's colour; their moves on the way are not the user's.
void ShowSelectedColour() {
    const ColourRef colour = owned::ColourWork.Working[owned::ColourWork.Selected];
    const ColourParts parts = PartsOf(colour);
    owned::ColourWork.Loading = true;
    ThePlatform().ShowColourSliders(parts.Red, parts.Green, parts.Blue);
    owned::ColourWork.Loading = false;
    ThePlatform().ShowColourSwatch(colour);
}

} // namespace

void RunColourDialog() {
    owned::ColourWork = ColourDialogState{ColourTable, -1, false};
    const bool ok = ThePlatform().RunColourOptionsDialog();
    const ColourTableType working = owned::ColourWork.Working;
    owned::ColourWork = ColourDialogState{};
    if (!ok) return;
    SetColourTable(working);
    SaveAndRepaint();
}

void SelectColourEntry(int entry) {
    if (entry < 0 || entry >= ColourCount) return;
    owned::ColourWork.Selected = entry;
    ShowSelectedColour();
}

void ColourSlidersMoved(int red, int green, int blue) {
    if (owned::ColourWork.Selected < 0 || owned::ColourWork.Loading) return;
    const ColourRef colour = static_cast<ColourRef>(red & 0xff) |
                             static_cast<ColourRef>(green & 0xff) << 8 |
                             static_cast<ColourRef>(blue & 0xff) << 16;
    owned::ColourWork.Working[owned::ColourWork.Selected] = colour;
    ThePlatform().ShowColourSwatch(colour);
}

void ResetWorkingColours() {
    SetDefaultColours(owned::ColourWork.Working);
    // The sliders follow, so that the next slider move starts from the default.
    if (owned::ColourWork.Selected >= 0) ShowSelectedColour();
}

// --- The About box ---

const char* ProgramVersion() { return TESSERON_VERSION; }

std::string AboutText() {
    return std::string("Tesseron\n\n") + "A 3x3x3 twisting cube to turn, scramble and solve\n" +
           "by the Tesseron developers\nLicence: GNU GPL, version 3 or later\n\n" + "Version " +
           ProgramVersion() + "\n\n" + FileLocationsText();
}

std::string FileLocationsText() {
    return "Settings: " + SettingsFolder() + "\nReplays: " + UserDataFolder() + ReplayFolderName +
           "/\nMacros: " + MacroSourceFolder() + MacroFolderName + "/\nHelp: " + ShippedFolder() +
           HelpPageName;
}

void RunAboutDialog() { ThePlatform().RunAboutBox(AboutText()); }

} // namespace tesseron
