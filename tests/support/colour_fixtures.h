// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Positions as colour snapshots for the solver tests: made by move codes, checked by turning a
// cube of those colours, and seen through a symmetry.

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "model/facelet.h"
#include "model/moves.h"
#include "solver/cube_symmetry.h"
#include "solver/facelet_permutation.h"

namespace tesseron::test {

inline ColourSnapshot SolvedColours() {
    FaceletArray cube;
    BuildSolved(cube);
    return ColoursOf(cube);
}

// Every sticker told apart: facelet i holds "colour" i.
inline ColourSnapshot LabelledColours() {
    ColourSnapshot labelled{};
    for (int i = 0; i < FaceletCount; ++i) labelled[i] = static_cast<std::int8_t>(i);
    return labelled;
}

inline FaceletArray CubeOf(const ColourSnapshot& colours) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int i = 0; i < FaceletCount; ++i) cube.Records[i].Colour = colours[i];
    return cube;
}

inline ColourSnapshot After(const std::vector<int>& codes,
                            const ColourSnapshot& from = SolvedColours()) {
    FaceletArray cube = CubeOf(from);
    for (int c : codes) ApplyMove(cube, c);
    return ColoursOf(cube);
}

inline std::vector<int> RandomCodes(std::mt19937& random, int count) {
    std::vector<int> codes;
    for (int i = 0; i < count; ++i) codes.push_back(static_cast<int>(random() % MoveCodeCount));
    return codes;
}

// Whether the codes leave a cube of these colours solved, as IsSolved has it.
inline bool Solves(const ColourSnapshot& start, const std::vector<int>& codes) {
    FaceletArray cube = CubeOf(start);
    for (int c : codes) ApplyMove(cube, c);
    return IsSolved(cube);
}

// Seen through a symmetry: permuted, then the colours renamed after the centres.
inline ColourSnapshot Seen(const ColourSnapshot& colours, int symmetry) {
    const ColourSnapshot turned = Permuted(colours, SymmetrySource(symmetry));
    std::array<std::int8_t, FaceCount> faceOf{};
    for (int f = 0; f < FaceCount; ++f) faceOf[turned[9 * f + 4]] = static_cast<std::int8_t>(f);
    ColourSnapshot out{};
    for (int i = 0; i < FaceletCount; ++i) out[i] = faceOf[turned[i]];
    return out;
}

} // namespace tesseron::test
