// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nine pictures of the colour dialog's list: a line drawing of the cube as the view shows it
// at rest, black on white, with the part that the entry colours drawn in red.

#include "render/canvas.h"

namespace tesseron {

constexpr int ColourImageWidth = 45;
constexpr int ColourImageHeight = 51;

// The cube's point (x, y, z) of the lattice's -3..3 in the picture.
ScreenPoint ColourImagePoint(double x, double y, double z);

// Draws the picture of a colour index (0..8) as one frame of ColourImageWidth by
// ColourImageHeight; another index draws the cube with nothing in red.
void DrawColourImage(Canvas& canvas, int entry);

} // namespace tesseron
