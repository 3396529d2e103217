#pragma once
// The program's live cube: the one FaceletArray that is drawn, turned and hit-tested, and the
// solver's saved starting position. User-interface thread only; a solver works on its own copy
// through model/facelet.h and model/moves.h and never includes this header.

#include "model/facelet.h"

namespace tesseron {

extern FaceletArray Facelets;
extern ColourSnapshot SavedColours;

// The copy-based operations on the live cube.
int IsSolved();
void ApplyMove(int code);

void SaveColourSnapshot();
void RestoreColourSnapshot();

} // namespace tesseron
