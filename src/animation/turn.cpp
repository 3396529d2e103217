// SPDX-License-Identifier: GPL-3.0-or-later
#include "animation/turn.h"

#include <algorithm>
#include <cmath>

#include "base/settings.h"
#include "model/cube.h"
#include "model/moves.h"

namespace tesseron {

namespace owned {
AnimationState Animation;
} // namespace owned
const AnimationState& Animation = owned::Animation;

namespace {

using Panel = std::array<std::int8_t, 4>;

// Each outer layer's two interior panels on its inner plane: Own closes the layer's own block
// (it faces away from the layer), Neighbour closes the block next to it.
struct LayerPanels {
    Panel Own;
    Panel Neighbour;
};

// By base slice; middle slices have none.
constexpr LayerPanels Panels[9] = {
    {{7, 55, 52, 4}, {7, 4, 52, 55}},     // Top, y = +1
    {},                                   //
    {{11, 8, 56, 59}, {11, 59, 56, 8}},   // Bottom, y = -1
    {{1, 49, 61, 13}, {1, 13, 61, 49}},   // Back, x = -1
    {},                                   //
    {{2, 14, 62, 50}, {2, 50, 62, 14}},   // Front, x = +1
    {{16, 28, 31, 19}, {16, 19, 31, 28}}, // Right, z = +1
    {},                                   //
    {{32, 35, 47, 44}, {32, 44, 47, 35}}, // Left, z = -1
};

// The outer layers beside each middle slice: positive side first.
constexpr int MiddleNeighbours[9][2] = {{}, {0, 2}, {}, {}, {5, 3}, {}, {}, {6, 8}, {}};

Facelet PanelRecord(const Panel& p) { return Facelet{{p[0], p[1], p[2], p[3]}, InteriorColour}; }

void Append(PolygonList& list, const Facelet& record) { list.Records[list.Count++] = record; }

// The copies work on a local count and source: a facelet is bytes, which may alias anything, so
// the compiler would otherwise read both back from memory after every facelet stored.
void AppendStrips(PolygonList& list, int slice) {
    const FaceletArray& from = Facelets;
    int count = list.Count;
    for (const auto& strip : StripsOfSlice(slice))
        for (std::int8_t i : strip) list.Records[count++] = from.Records[i];
    list.Count = count;
}

// A layer block: the face's nine facelets, then the twelve strip facelets.
void AppendLayerBlock(PolygonList& list, int slice) {
    const Facelet* face = &Facelets.Records[9 * FaceOfSlice(slice)];
    std::copy_n(face, 9, &list.Records[list.Count]);
    list.Count += 9;
    AppendStrips(list, slice);
}

void BuildOuterTurn(int slice) {
    AnimationState& a = owned::Animation;
    a.FarRestList.Count = 0;
    a.NearRestList.Records = Facelets.Records;
    a.NearRestList.Count = FaceletCount;
    a.TurningList.Count = 0;
    AppendLayerBlock(a.TurningList, slice);
    Append(a.TurningList, PanelRecord(Panels[slice].Own));

    // Blank the turning facelets in the resting copy; the first blank place takes the panel
    // that closes the resting part.
    const int face = FaceOfSlice(slice);
    for (int k = 0; k < 9; ++k) a.NearRestList.Records[9 * face + k] = Facelet{};
    for (const auto& strip : StripsOfSlice(slice))
        for (std::int8_t i : strip) a.NearRestList.Records[i] = Facelet{};
    a.NearRestList.Records[9 * face] = PanelRecord(Panels[slice].Neighbour);
}

void BuildMiddleTurn(int slice) {
    AnimationState& a = owned::Animation;
    const int far = MiddleNeighbours[slice][0];
    const int near = MiddleNeighbours[slice][1];
    a.FarRestList.Count = 0;
    AppendLayerBlock(a.FarRestList, far);
    Append(a.FarRestList, PanelRecord(Panels[far].Own));
    a.NearRestList.Count = 0;
    AppendLayerBlock(a.NearRestList, near);
    Append(a.NearRestList, PanelRecord(Panels[near].Own));
    a.TurningList.Count = 0;
    AppendStrips(a.TurningList, slice);
    Append(a.TurningList, PanelRecord(Panels[far].Neighbour));
    Append(a.TurningList, PanelRecord(Panels[near].Neighbour));
}

} // namespace

int TurnAxisOf(int code) {
    if (!IsMoveCode(code)) return -1;
    // Even codes turn about y, x, z by +angle through axes 1, 3, 5; odd codes through 4, 0, 2.
    static constexpr int EvenAxis[3] = {1, 3, 5};
    const int even = EvenAxis[code / 6];
    return code % 2 == 0 ? even : (even + 3) % 6;
}

void StartTurn(int code) {
    if (!IsMoveCode(code)) return;
    AnimationState& a = owned::Animation;
    a.TurnCode = code;
    a.TurnAxis = TurnAxisOf(code);
    a.TurnAngle = 0.0;
    const int slice = code / 2;
    if (FaceOfSlice(slice) >= 0)
        BuildOuterTurn(slice);
    else
        BuildMiddleTurn(slice);
    for (int i = 0; i < a.TurningList.Count; ++i)
        for (std::int8_t& v : a.TurningList.Records[i].Corner)
            v = static_cast<std::int8_t>(v + TurningVertexOffset);
}

void ResetAnimation() { owned::Animation = AnimationState{}; }

void ClearInstantTurns() { owned::Animation.InstantTurns = false; }

void RequestInstantTurns() { owned::Animation.InstantTurns = true; }

void DropTurn() { owned::Animation.TurnCode = NoMove; }

void SetTurnAngle(double angle) {
    if (owned::Animation.TurnCode != NoMove) owned::Animation.TurnAngle = angle;
}

TurnProgress AdvanceTurn() {
    AnimationState& a = owned::Animation;
    TurnProgress progress{a.TurnAngle == 0.0, false};
    a.TurnAngle = a.InstantTurns ? 90.0 : a.TurnAngle + Settings.AnimationStep;
    if (a.TurnAngle >= 90.0) {
        ApplyMove(a.TurnCode);
        a.TurnAngle = 0.0;
        a.TurnCode = NoMove;
        progress.Completed = true;
    }
    return progress;
}

} // namespace tesseron

namespace tesseron {

double InBetweenAngle(double progress) {
    const AnimationState& a = owned::Animation;
    if (a.TurnCode == NoMove || a.InstantTurns || !(Settings.AnimationStep > 0)) return a.TurnAngle;
    // The next tick raises the angle by the animation step, or completes the turn at 90, where no
    // picture of the turn is drawn.
    const double next = std::min(a.TurnAngle + Settings.AnimationStep, 90.0);
    const double angle = a.TurnAngle + (next - a.TurnAngle) * std::clamp(progress, 0.0, 1.0);
    return std::min(angle, std::nextafter(90.0, 0.0));
}

} // namespace tesseron
