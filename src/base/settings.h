#pragma once
// The user's settings as values: animation step, slider visibility and rotation mode. Reading
// and writing the settings file is app/settings_file.h's business; the colours live in the
// colour table (render/colours.h). User-interface thread only.

namespace tesseron {

struct SettingsState {
    double AStep = 10.0; // degrees a turn advances per tick
    int HideBars = 1;    // 1: on-screen sliders hidden
    int RotBy = 1;       // 1: rotate the view around the faces; 0: around the screen axes
    friend bool operator==(const SettingsState&, const SettingsState&) = default;
};

extern SettingsState Settings;

} // namespace tesseron
