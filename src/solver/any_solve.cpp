// SPDX-License-Identifier: GPL-3.0-or-later
// The interface of the near-optimal search: its starts, its bounds and its answer in move codes.
// The coordinates, the tables and the search are in near_optimal_*.

#include "solver/any_solve.h"

#include <algorithm>

#include "model/moves.h"
#include "solver/cubies.h"
#include "solver/frame_moves.h"
#include "solver/near_optimal_search.h"
#include "solver/near_optimal_tables.h"

namespace tesseron {

using namespace near_optimal;

namespace {

// The frame colours seen with the given rotation, relabelled so that each centre has its
// face's colour; false when two centres share a colour.
bool FrameColours(const Colours& cube, int rotation, Colours& frame) {
    return RenamedAfterCentres(Permuted(cube, RotationSource(rotation)), frame);
}

// Whether the frame colours are a cube some turning of the solved one gives (up to a mirrored
// corner or edge, which the final check catches).
bool IsReachable(const Colours& frame, const NearOptimalTables& t) {
    CubiePlaces places{};
    if (!CubiesAt(frame, places) || !HasEvenParity(places)) return false;
    int twist = 0, flip = 0, slice = 0;
    return PhaseOneCoordinates(*t.PhaseOne, frame, twist, flip, slice);
}

// The colours of the inverse position: each sticker goes back where it came from.
Colours InverseOf(const Colours& frame) {
    Perm source = IdentityPermutation();
    for (int p = 0; p < CubieCount; ++p) {
        const int q = CubieAt(frame, p);
        for (int k = 0; k < FacesOfCubie(p); ++k)
            for (int j = 0; j < FacesOfCubie(q); ++j)
                if (FaceOf(FaceletsOf(q)[j]) == frame[FaceletsOf(p)[k]])
                    source[FaceletsOf(p)[k]] = FaceletsOf(q)[j];
    }
    Colours inverse{};
    for (int i = 0; i < FaceletCount; ++i) inverse[source[i]] = static_cast<std::int8_t>(FaceOf(i));
    return inverse;
}

} // namespace

int PhaseOneBound(const NearOptimalTables& t, const ColourSnapshot& frame) {
    int tw = 0, fl = 0, sl = 0;
    if (!PhaseOneCoordinates(*t.PhaseOne, frame, tw, fl, sl)) return -1;
    return t.PhaseOne->DistanceOf(tw, fl, sl);
}

int PhaseTwoBound(const NearOptimalTables& t, const ColourSnapshot& frame) {
    CubiePlaces places{};
    if (!CubiesAt(frame, places)) return -1;
    const int cRaw = PermOfPlaces(places, Corners()), lRaw = PermOfPlaces(places, LayerEdges()),
              sRaw = PermOfPlaces(places, SliceEdges());
    if (cRaw < 0 || lRaw < 0 || sRaw < 0 || PhaseOneBound(t, frame) != 0) return -1;
    const int cp = t.CornerPerm.DenseOfRaw[cRaw], lp = t.LayerPerm.DenseOfRaw[lRaw],
              sp = t.SlicePerm.DenseOfRaw[sRaw];
    return std::max(t.CornerTable[t.CornerShape().Index(cp, t.LayerSplit.OfPerm[lp], sp)],
                    t.LayerTable[t.LayerShape().Index(lp, t.CornerSplit.OfPerm[cp], sp)]);
}

SolveResult SolveAnyPosition(const NearOptimalTables& t, const ColourSnapshot& start,
                             const AnySolveOptions& options, const std::atomic<bool>* stop,
                             const SolveProgress* progress) {
    SolveResult result;
    for (std::int8_t c : start)
        if (c < 0 || c >= FaceCount) return result;
    if (CodesSolve(start, {})) return {SolveOutcome::AlreadySolved, {}, 0, 0};

    std::vector<Variant> variants;
    for (int axis = 0; axis < 3; ++axis) {
        Variant v;
        v.Axis = axis;
        if (!FrameColours(start, RotationForAxis(axis), v.Frame)) return result;
        if (!IsReachable(v.Frame, t)) return result;
        Variant inverse = v;
        inverse.Inverse = true;
        inverse.Frame = InverseOf(v.Frame);
        for (Variant* w : {&v, &inverse}) {
            if (!PhaseOneCoordinates(*t.PhaseOne, w->Frame, w->Twist, w->Flip, w->Slice) ||
                !CubiesAt(w->Frame, w->Places))
                return result;
            w->Phase1 = t.PhaseOne->DistanceOf(w->Twist, w->Flip, w->Slice);
        }
        variants.push_back(v);
        variants.push_back(inverse);
    }

    const TwoPhaseResult search = SearchTwoPhase(t, variants, options, stop, progress);
    result.Nodes = search.Nodes;
    if (!search.Start) {
        result.Outcome = search.Stopped ? SolveOutcome::Stopped : SolveOutcome::NotSolvable;
        return result;
    }
    const Variant& v = *search.Start;
    std::vector<int> frameMoves = search.Moves;
    if (v.Inverse) {
        std::reverse(frameMoves.begin(), frameMoves.end());
        for (int& m : frameMoves) m ^= 1;
    }
    result.Moves = CodesOfFrameMoves(RotationForAxis(v.Axis), frameMoves);
    if (!CodesSolve(start, result.Moves)) return {SolveOutcome::NotSolvable, {}, result.Nodes, 0};
    result.Outcome = SolveOutcome::Found;
    result.FirstSolutionMs = search.FirstMs;
    return result;
}

} // namespace tesseron