#pragma once
// Construct mode: setting up a position cubie by cubie. User-interface thread only.

namespace tesseron {

struct ConstructState {
    int ConstructMode = 0;
    int RemovedCubies = 0;  // bit c set: cubie c is out of the cube
    int SelectedCubie = -1; // the slot last tapped in construct mode, -1 before any
    friend bool operator==(const ConstructState&, const ConstructState&) = default;
};

extern ConstructState Construct;

// A stylus release in construct mode: selects the cubie under the point and offers the
// construct pop-up menu.
void ConstructTap(int x, int y);

// The cubie whose colours stand in a slot of the live cube (0..7 corners, 8..19 edges), or -1
// when the slot is empty (interior colour) or its colours are no cubie's.
int IdentifyCubie(int slot);

// Commands 6104 and 6200..6202.
void EnterOrLeaveConstructMode();
void PlaceCubie();
void DeleteCubie();
void RotateCubie();

} // namespace tesseron
