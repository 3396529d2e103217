#pragma once
// Construct mode: setting up a position cubie by cubie. User-interface thread only.

namespace tesseron {

struct ConstructState {
    int ConstructMode = 0;
    int RemovedCubies = 0;
    friend bool operator==(const ConstructState&, const ConstructState&) = default;
};

extern ConstructState Construct;

// A stylus release in construct mode: selects the cubie under the point and offers the
// construct pop-up menu.
void ConstructTap(int x, int y);

} // namespace tesseron
