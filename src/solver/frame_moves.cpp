// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/frame_moves.h"

#include <algorithm>
#include <array>

#include "model/moves.h"

namespace tesseron {

namespace {

using Perm = FacePermutation;

// Everything is derived from the move codes. A rotation is named by its index in Rotations, and
// Converted and RotationForAxis store those same indices, so the order must not change once they
// are filled.
struct FrameTables {
    std::array<Perm, FrameMoveCount> Moves{};
    std::array<Perm, RotationCount> Rotations{};
    std::array<std::array<ConvertedMove, FrameMoveCount>, RotationCount> Converted{};
    int RotationForAxis[3] = {0, 0, 0};
};

FrameTables BuildFrameTables() {
    FrameTables t;
    for (int a = 0; a < 3; ++a) {
        // Axis a owns codes 6a to 6a + 5, so for axis 1 the outer slices start at codes 6 and 10.
        // Each move sits next to its inverse, and SolveAnyPosition relies on this when it inverts
        // a move with m ^= 1.
        const int first = 6 * a, second = 6 * a + 4; // codes of the two outer slices
        t.Moves[6 * a + 0] = CodesSource({first});
        t.Moves[6 * a + 1] = CodesSource({first + 1});
        t.Moves[6 * a + 2] = CodesSource({second});
        t.Moves[6 * a + 3] = CodesSource({second + 1});
        // Turning both outer slices the same way equals turning the middle slice the other way and
        // then the whole cube, which is why the pair costs one move.
        t.Moves[6 * a + 4] = CodesSource({first, second});
        t.Moves[6 * a + 5] = CodesSource({first + 1, second + 1});
    }
    // The 24 rotations: closure of the three quarter rotations (all slices of an axis).
    const Perm base[3] = {CodesSource({0, 2, 4}), CodesSource({6, 8, 10}),
                          CodesSource({12, 14, 16})};
    // count grows while next walks the list, so each newly found rotation is itself extended by
    // the three base turns. The loop ends when nothing new appears. Index 0 is the identity.
    int count = 0;
    t.Rotations[count++] = IdentityPermutation();
    for (int next = 0; next < count; ++next)
        for (const Perm& b : base) {
            const Perm r = Then(t.Rotations[next], b);
            if (std::find(t.Rotations.begin(), t.Rotations.begin() + count, r) ==
                t.Rotations.begin() + count)
                t.Rotations[count++] = r;
        }
    const auto indexOf = [&](const Perm& r) {
        return static_cast<int>(std::find(t.Rotations.begin(), t.Rotations.end(), r) -
                                t.Rotations.begin());
    };
    // A rotation about z carries the x axis onto y, one about x carries z onto y.
    t.RotationForAxis[1] = indexOf(base[2]);
    // Entry 0 keeps its initial 0, the identity, because axis 0 is y already.
    t.RotationForAxis[2] = indexOf(base[1]);
    std::array<Perm, MoveCodeCount> codes{};
    for (int c = 0; c < MoveCodeCount; ++c) codes[c] = CodesSource({c});
    // csource[next[i]] == rotation[msource[i]]: next(cube after c) is rotation(cube) after m.
    for (int r = 0; r < RotationCount; ++r)
        for (int m = 0; m < FrameMoveCount; ++m) {
            Perm wanted{};
            // This is rotation r followed by frame move m. The loops below look for the single
            // code c and following rotation n with the same effect on every facelet. An outer turn
            // leaves the rotation as it was; a pair changes it.
            for (int i = 0; i < FaceletCount; ++i) wanted[i] = t.Rotations[r][t.Moves[m][i]];
            for (int c = 0; c < MoveCodeCount; ++c)
                for (int n = 0; n < RotationCount; ++n) {
                    bool same = true;
                    for (int i = 0; i < FaceletCount && same; ++i)
                        same = codes[c][t.Rotations[n][i]] == wanted[i];
                    if (same) t.Converted[r][m] = {c, n};
                }
        }
    return t;
}

// Built at first use and read-only afterwards. BuildFrameTables must not call the accessors below,
// since that would re-enter this initialisation.
const FrameTables& Frame() {
    static const FrameTables tables = BuildFrameTables();
    return tables;
}

} // namespace

const FacePermutation& FrameMoveSource(int frameMove) { return Frame().Moves[frameMove]; }
const FacePermutation& RotationSource(int rotation) { return Frame().Rotations[rotation]; }
int RotationForAxis(int axis) { return Frame().RotationForAxis[axis]; }
ConvertedMove ConvertFrameMove(int rotation, int frameMove) {
    return Frame().Converted[rotation][frameMove];
}

// The rotation is carried from move to move, because after a middle-slice code the same frame move
// may need a different code. The moves must therefore be converted in playing order, starting from
// the rotation the search's frame was seen with. Each frame move yields one code, so the length is
// kept.
std::vector<int> CodesOfFrameMoves(int rotation, const std::vector<int>& frameMoves) {
    std::vector<int> codes;
    codes.reserve(frameMoves.size());
    for (int m : frameMoves) {
        const ConvertedMove c = ConvertFrameMove(rotation, m);
        codes.push_back(c.Code);
        rotation = c.NextRotation;
    }
    return codes;
}

} // namespace tesseron
