// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cube.h"

#include "model/moves.h"

namespace tesseron {

namespace owned {
// Holds the one live cube and exposes it as a const reference, so that changes go through the
// functions here, which mostly pass it to the FaceletArray overloads.
FaceletArray Facelets;
} // namespace owned
const FaceletArray& Facelets = owned::Facelets;

bool IsSolved() { return IsSolved(owned::Facelets); }

void ApplyMove(int code) { ApplyMove(owned::Facelets, code); }

// Count drops to 0, so HitTestFacelet finds nothing until SolveCube fills the records.
void ResetCube() { owned::Facelets = FaceletArray{}; }

void SolveCube() { BuildSolved(owned::Facelets); }

void SetCubeColours(const ColourLine& colours) { SetColours(owned::Facelets, colours); }

void SetFaceletColour(int facelet, std::int8_t colour) {
    if (facelet >= 0 && facelet < FaceletCount) owned::Facelets.Records[facelet].Colour = colour;
}

} // namespace tesseron
