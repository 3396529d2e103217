// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's live cube: the one FaceletArray that is drawn, turned and hit-tested. Read
// anywhere through Facelets; changed only by the functions here. User-interface thread only; a
// solver works on its own copy through model/facelet.h and model/moves.h and never includes this
// header.

#include <cstdint>

#include "model/facelet.h"
#include "model/notation.h"

namespace tesseron {

extern const FaceletArray& Facelets;

// The copy-based operations on the live cube.
bool IsSolved();
void ApplyMove(int code);

// Its start value (no facelets yet), the solved cube, the given colours, one facelet's colour.
void ResetCube();
void SolveCube();
void SetCubeColours(const ColourLine& colours);
void SetFaceletColour(int facelet, std::int8_t colour);

} // namespace tesseron
