#include "model/cube.h"

#include "model/moves.h"

namespace tesseron {

FaceletArray Facelets;
ColourSnapshot SavedColours{};

int IsSolved() { return IsSolved(Facelets); }

void ApplyMove(int code) { ApplyMove(Facelets, code); }

void SaveColourSnapshot() { SavedColours = ColoursOf(Facelets); }

void RestoreColourSnapshot() {
    for (int i = 0; i < FaceletCount; ++i) Facelets.Records[i].Colour = SavedColours[i];
}

} // namespace tesseron
