// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a colouring of the 54 facelets is a position that turns can make from the solved cube
// held in any orientation. Middle-slice turns move the centres, so the cubies are read relative
// to the centres as they stand: the colours are first renamed after the centre that carries
// them, which takes the cube back to its home orientation without changing what is reachable.

#include "model/facelet.h"

namespace tesseron {

struct Reachability {
    // The centres are a whole-cube rotation of the solved ones and every slot holds a cubie,
    // each cubie exactly once. The three tests below mean something only when this holds.
    bool CubiesFound = false;
    bool TwistsCancel = false;  // the corner twists add up to a whole turn
    bool FlipsCancel = false;   // an even number of edges is flipped
    bool ParityMatches = false; // corners and edges are both an even or both an odd permutation
    bool Reachable() const { return CubiesFound && TwistsCancel && FlipsCancel && ParityMatches; }
    friend bool operator==(const Reachability&, const Reachability&) = default;
};

Reachability CheckReachable(const ColourSnapshot& colours);

} // namespace tesseron
