// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's settings as values: animation step, slider visibility, rotation mode, the session,
// the move list and the solver's threads. Reading
// and writing the settings file is app/settings_file.h's business, under keys of its own; the
// colours live in the colour table (render/colours.h). Read anywhere through Settings; changed
// only by the functions here. User-interface thread only.

namespace tesseron {

struct SettingsState {
    double AnimationStep = 10.0; // degrees a turn advances per tick
    // 0: the on-screen sliders are shown; 1: hidden, and free drags and the arrow keys turn the
    // view; any other value (from a hand-edited file): hidden, only the arrow keys turn it.
    int HideSliders = 1;
    // 0: the view turns about the screen's axes; any other value: about the cube's own faces.
    int RotationMode = 1;
    // 0: the program starts as a fresh one and keeps no session; any other value: it comes back
    // as it was left (app/session_file.h).
    int RestoreSession = 1;
    // The move list is shown beside the cube (View > Move list).
    bool MoveListShown = false;
    // Threads Solve any position and the hint search on: 0, all the cores; else that many
    // (1: the search's own thread alone).
    int SolverThreads = 0;
    friend bool operator==(const SettingsState&, const SettingsState&) = default;
};

extern const SettingsState& Settings;

// The start values.
void ResetSettings();
void SetAnimationStep(double degrees);
void SetHideSliders(int hide);
void SetRotationMode(int mode);
void SetRestoreSession(int restore);
void SetMoveListShown(bool shown);
void SetSolverThreads(int threads);

} // namespace tesseron
