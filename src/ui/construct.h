// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Construct mode: setting up a position cubie by cubie. A tap on a cubie offers the construct
// pop-up; Delete takes the cubie out (its facelets show the interior colour), Place puts a
// removed cubie of the slot's kind in, Rotate twists or flips the cubie in its slot. The mode
// is left only when no cubie is out. User-interface thread only.
//
// Slots are numbered like the cubies that belong in them: 0..7 corners, 8..19 edges.

#include <array>
#include <string>
#include <vector>

#include "base/platform.h"
#include "render/canvas.h"

namespace tesseron {

struct ConstructState {
    bool ConstructMode = false;
    int RemovedCubies = 0;  // bit c set: cubie c is out of the cube
    int SelectedCubie = -1; // the slot last tapped in construct mode, -1 before any
    // A cubie was deleted, placed or rotated since the mode was entered: once every cubie is
    // in again, the status line says whether turns can reach the position.
    int Edited = 0;
    friend bool operator==(const ConstructState&, const ConstructState&) = default;
};

// Read anywhere; changed only by the functions here.
extern const ConstructState& Construct;

// The start value: not in construct mode, no cubie out.
void ResetConstruct();
// The cube was reset to solved: every cubie is in again.
void ForgetRemovedCubies();
// A replay was loaded: the mode is left without its own checks, removed cubies stay removed.
void DropConstructMode();

inline bool IsCornerSlot(int slot) { return slot >= 0 && slot < 8; }

// Construct: enters construct mode (the history is emptied), or leaves it when no cubie is
// removed; with cubies removed it does nothing.
void EnterOrLeaveConstructMode();

// A release in construct mode: selects the slot of the cubie under the point and offers
// the construct pop-up there; the chosen item goes to the dispatcher. Centres and points beside
// the cube do nothing.
void ConstructTap(int x, int y);

// The pop-up's items for a slot: Place while a removed cubie fits the slot, Delete and Rotate
// while the slot is not empty.
std::array<PopUpMenuItem, 3> ConstructMenuItems(int slot);

// The removed cubies of a slot's kind, in increasing number.
std::vector<int> RemovedCubiesFor(int slot);

// The cubie whose colours stand in a slot of the live cube (0..7 corners, 8..19 edges), or -1
// when the slot is empty (interior colour) or its colours are no cubie's.
int IdentifyCubie(int slot);

// The construct pop-up's Place, Delete and Rotate on the selected slot. Place puts the one removed
// cubie of the slot's kind, or the one chosen in the "Place cubies" dialog, into the slot in its
// home orientation; a cubie that was there is removed in its stead.
void PlaceCubie();
void DeleteCubie();
void RotateCubie();

// The status line in construct mode: "Construct Mode", and once the position is complete
// after an edit, whether turns can reach it.
std::string ConstructStatusText();

// The cubie pictures: one strip of 20 cells of 23 by 27 pixels, cell c showing cubie c as the
// top, left and right faces of a small cube in its colours (an edge leaves the right face
// white). White is the mask colour. Drawn as one frame of the canvas.
constexpr int CubieImageWidth = 23, CubieImageHeight = 27;
void BuildCubieImages(Canvas& canvas);

} // namespace tesseron
