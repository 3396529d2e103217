// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/settings.h"

namespace tesseron {

namespace owned {
// Keeps the one writable copy of the settings, which other code reads through a const reference;
// the setters store what they are given without looking at its range, so range checks belong to
// the callers.
SettingsState Settings;
} // namespace owned
const SettingsState& Settings = owned::Settings;

void ResetSettings() { owned::Settings = SettingsState{}; }

void SetAnimationStep(double degrees) { owned::Settings.AnimationStep = degrees; }

void SetHideSliders(int hide) { owned::Settings.HideSliders = hide; }

void SetRotationMode(int mode) { owned::Settings.RotationMode = mode; }

void SetRestoreSession(int restore) { owned::Settings.RestoreSession = restore; }

void SetMoveListShown(bool shown) { owned::Settings.MoveListShown = shown; }

void SetSolverThreads(int threads) { owned::Settings.SolverThreads = threads; }

} // namespace tesseron
