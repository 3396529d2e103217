// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The animated quarter turn: the split of the cube into a turning block and resting blocks,
// and the turn's progress on each timer tick.
//
// The turning block refers to the turning copies of the lattice points (vertex index + 64), so
// rotating those copies moves the whole block; every block is closed by interior panels in the
// interior colour. The last TurningList record is always the panel between the turning block and
// the NearRestList block, wound to face that block: the painter chooses its order by it.
// User-interface thread only.

#include <array>

#include "model/facelet.h"
#include "model/moves.h"

namespace tesseron {

// Vertex index offset of the turning copies (half of the 128 vertices).
constexpr int TurningVertexOffset = 64;

struct PolygonList {
    std::array<Facelet, FaceletCount> Records{};
    int Count = 0;
    friend bool operator==(const PolygonList&, const PolygonList&) = default;
};

struct AnimationState {
    int TurnCode = NoMove;  // move code being animated; NoMove when no turn runs
    double TurnAngle = 0.0; // degrees
    int TurnAxis = 0;       // 0..2 x, y, z by +TurnAngle; 3..5 the same axes by -TurnAngle
    // Set by a scramble: every turn completes on its first animation tick, until a key or
    // pointer turn, a macro or a replay clears it.
    bool InstantTurns = false;
    PolygonList FarRestList;
    PolygonList NearRestList;
    PolygonList TurningList;
    friend bool operator==(const AnimationState&, const AnimationState&) = default;
};

// Read anywhere; changed only by the functions here.
extern const AnimationState& Animation;

// The start value: no turn.
void ResetAnimation();

// The TurnAxis of each move code.
int TurnAxisOf(int code);

// Sets up the animation of one move code; out-of-range codes do nothing at all.
void StartTurn(int code);

// The user turns by hand: turns animate at the set speed again.
void ClearInstantTurns();
// A scramble, or a whole file played at once: every turn completes on its first tick.
void RequestInstantTurns();

// A picture of a turn stopped at an angle (tesseron-cli render, benchmarks): the turn started, at
// `angle`.
void SetTurnAngle(double angle);
// The turn in progress is dropped: its colours are never committed.
void DropTurn();

struct TurnProgress {
    bool FirstTick; // the tick found the angle at 0: the whole cube area wants refreshing
    // The tick reached 90 degrees and committed the colours: the whole cube at rest wants
    // repainting, since the blocks of the turn are drawn in another order (their outlines
    // overlap differently) and may hold colours from before a reset during the turn.
    bool Completed;
};

// The turn's share of one timer tick: raise the angle by the animation step (straight to 90 with
// InstantTurns) and commit the colours at 90 or more. Call only while TurnCode is not NoMove.
TurnProgress AdvanceTurn();

// The angle a picture of the turn in progress shows between two ticks, `progress` (0..1) of the
// way from the angle the last tick left toward the one the next tick will set; below 90, where
// the next tick would complete the turn. The turn's own angle with InstantTurns (those turns
// show no picture between), at rest, or with no step to take.
double InBetweenAngle(double progress);

} // namespace tesseron
