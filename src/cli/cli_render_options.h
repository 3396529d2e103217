// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tesseron-cli render without Qt: its options, and the frame it paints through any canvas (the
// PNG file's QImage canvas, or one that only checks the calls).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "model/notation.h"
#include "render/canvas.h"

namespace tesseron::cli {

struct Rotation {
    char Axis; // 'X', 'Y' or 'Z'
    double Degrees;
};

struct RenderOptions {
    std::string Output;
    Size Client{240, 268};
    double Ratio = 1.0;
    std::string RatioText = "1";
    std::optional<ColourLine> From;
    std::vector<int> Moves;
    int RotationMode = 1;
    std::vector<Rotation> Rotations;
    std::optional<int> TurnCode;
    std::optional<double> TurnAngle;
    bool Bars = false;
    bool Markers = false;
    std::vector<std::pair<int, ColourRef>> Colours;
};

// Large enough for any screen, small enough that the image always fits in memory.
constexpr int MaxDevicePixels = 16384;

// Returns 0 and fills the options, or the exit status of a usage error (already reported);
// -1 asks for the help text.
int ParseRenderOptions(const std::vector<std::string>& args, RenderOptions& options);
// The same for a command that draws: nothing when there is a frame to draw, else the status to
// exit with, the help text printed when it was asked for.
std::optional<int> ReadRenderOptions(const std::vector<std::string>& args, RenderOptions& options);

// The program's start-up, then the requested view and turn, then one paint as the window
// does it, into the canvas.
void PaintFrame(const RenderOptions& options, Canvas& canvas);

} // namespace tesseron::cli
