#pragma once
// The values kept in the settings file: animation step, slider visibility and rotation mode.

namespace tesseron {

struct SettingsState {
    double AStep = 10.0; // degrees a turn advances per tick
    int HideBars = 1;    // 1: on-screen sliders hidden
    int RotBy = 1;       // 1: rotate the view around the faces; 0: around the screen axes
};

extern SettingsState Settings;

} // namespace tesseron
