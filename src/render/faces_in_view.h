// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which faces the user sees lower left, lower right and on top of the picture. Keys, macros and
// free view drags name turns and rotations by these positions. Worked out from the projected
// cube at rest after every projection, never during a turn, so that input never depends on a
// paint having happened. User-interface thread only.

#include "base/geometry.h"

namespace tesseron {

struct FacesInViewState {
    // Faces seen lower left, lower right and on top; -1 when not determined.
    int LeftFace = 0, RightFace = 0, TopFace = 0;
    friend bool operator==(const FacesInViewState&, const FacesInViewState&) = default;
};

// Read anywhere; changed only by the functions here.
extern const FacesInViewState& FacesInView;

// The start value, and the faces of the start-up view at rest (the front lower left, the right
// lower right, the top on top), as a command-line tool's playback without a picture takes them.
void ResetFacesInView();
void ShowFacesOfTheStartView();

// A visible face centre on screen.
struct FaceCentre {
    int Face, x, y;
};

// The centres of the faces whose centre facelet faces the viewer, in face order (at most three);
// each is the mean of its four projected corners, shifted right by two. Returns the count.
int VisibleFaceCentres(FaceCentre (&centres)[3]);

// Classifies the visible face centres of the cube at rest.
void UpdateFacesInView();

// The rules behind it: up to three centres set the three faces, two side by side or one above
// the other leave one position -1 (CompleteRightFace derives a missing right face from the other
// two), one sets only the left face.
void ClassifyVisibleFaces(const FaceCentre* centres, int count);
void CompleteRightFace();

} // namespace tesseron
