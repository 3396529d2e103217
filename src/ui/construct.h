#pragma once
// Construct mode: setting up a position cubie by cubie.

namespace tesseron {

struct ConstructState {
    int ConstructMode = 0;
    int RemovedCubies = 0;
};

extern ConstructState Construct;

} // namespace tesseron
