// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the generator; the random position; its scramble.

#include "solver/random_state.h"

#include <algorithm>
#include <utility>

#include "model/moves.h"
#include "solver/facelet_permutation.h"
#include "solver/frame_moves.h"

namespace tesseron {

// --- The generator ---

std::uint64_t StateRandom::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

int StateRandom::Below(int bound) {
    const auto n = static_cast<std::uint64_t>(bound);
    // 2^64 mod n: the draws below it are the ones that would favour the small values.
    const std::uint64_t uneven = (0 - n) % n;
    for (;;) {
        const std::uint64_t x = Next();
        if (x >= uneven) return static_cast<int>(x % n);
    }
}

// --- The random position ---

namespace {

constexpr int EdgeCount = CubieCount - CornerCount;

void Shuffle(StateRandom& random, std::int8_t* values, int n) {
    for (int i = n - 1; i > 0; --i) std::swap(values[i], values[random.Below(i + 1)]);
}

} // namespace

CubieState RandomCubieState(StateRandom& random) {
    CubieState s;
    for (int p = 0; p < CubieCount; ++p) s.Places[p] = static_cast<std::int8_t>(p);
    Shuffle(random, s.Places.data(), CornerCount);
    Shuffle(random, s.Places.data() + CornerCount, EdgeCount);
    // For each corner permutation, swapping two edges pairs the odd edge permutations with the
    // even ones one to one, so every position of equal parity stays as likely as the others.
    if (!HasEvenParity(s.Places)) std::swap(s.Places[CubieCount - 2], s.Places[CubieCount - 1]);
    int twists = 0;
    for (int p = 0; p < CornerCount - 1; ++p) {
        s.Turns[p] = static_cast<std::int8_t>(random.Below(3));
        twists += s.Turns[p];
    }
    s.Turns[CornerCount - 1] = static_cast<std::int8_t>((3 - twists % 3) % 3);
    int flips = 0;
    for (int p = CornerCount; p < CubieCount - 1; ++p) {
        s.Turns[p] = static_cast<std::int8_t>(random.Below(2));
        flips += s.Turns[p];
    }
    s.Turns[CubieCount - 1] = static_cast<std::int8_t>(flips % 2);
    return s;
}

ColourSnapshot ColoursOfCubieState(const CubieState& state) {
    ColourSnapshot colours{};
    for (int f = 0; f < FaceCount; ++f) colours[9 * f + 4] = static_cast<std::int8_t>(f);
    for (int p = 0; p < CubieCount; ++p) {
        const auto& f = CubieFaceletTable[p];
        const int at = CubieColourOffset(state.Places[p]);
        const int r = state.Turns[p];
        if (p < CornerCount) {
            colours[f[0]] = CubieColourTable[at + r];
            colours[f[2]] = CubieColourTable[at + (r + 1) % 3];
            colours[f[1]] = CubieColourTable[at + (r + 2) % 3];
        } else {
            colours[f[0]] = CubieColourTable[at + r];
            colours[f[1]] = CubieColourTable[at + 1 - r];
        }
    }
    return colours;
}

// --- Its scramble ---

namespace {

struct Expansion {
    int First = 0, Second = 0; // the two outer codes of the middle slice's axis
    int Rotation = 0;          // what is left: the middle turn is First, Second, then this
};

// What the scramble is made with, read off the facelet permutations once.
struct ScrambleTables {
    // The code d with rotation r, then code c, equal to d, then r: c seen past the rotation.
    std::array<std::array<std::int8_t, MoveCodeCount>, RotationCount> Past{};
    std::array<Expansion, MoveCodeCount> Expand{}; // middle-slice codes only
    // Rotation q, then rotation r.
    std::array<std::array<std::int8_t, RotationCount>, RotationCount> Compose{};
    // The fewest codes that turn the solved cube whole into each rotation of its colours, by the
    // centres they leave.
    std::vector<std::pair<std::array<std::int8_t, FaceCount>, std::vector<int>>> Rotations;
};

bool IsMiddle(int code) { return FaceOfSlice(code / 2) < 0; }

FacePermutation Inverse(const FacePermutation& p) {
    FacePermutation q{};
    for (int i = 0; i < FaceletCount; ++i) q[p[i]] = static_cast<std::int8_t>(i);
    return q;
}

int RotationIndex(const FacePermutation& p) {
    for (int r = 0; r < RotationCount; ++r)
        if (RotationSource(r) == p) return r;
    return -1;
}

std::array<std::int8_t, FaceCount> CentresOf(const FaceletArray& cube) {
    std::array<std::int8_t, FaceCount> centres{};
    for (int f = 0; f < FaceCount; ++f) centres[f] = cube.Records[9 * f + 4].Colour;
    return centres;
}

ScrambleTables BuildScrambleTables() {
    ScrambleTables t;
    std::array<FacePermutation, MoveCodeCount> code{};
    for (int c = 0; c < MoveCodeCount; ++c) code[c] = CodesSource({c});
    for (int r = 0; r < RotationCount; ++r) {
        const FacePermutation& rotation = RotationSource(r);
        const FacePermutation back = Inverse(rotation);
        for (int c = 0; c < MoveCodeCount; ++c) {
            const FacePermutation past = Then(Then(rotation, code[c]), back);
            for (int d = 0; d < MoveCodeCount; ++d)
                if (code[d] == past) t.Past[r][c] = static_cast<std::int8_t>(d);
        }
        for (int q = 0; q < RotationCount; ++q)
            t.Compose[q][r] =
                static_cast<std::int8_t>(RotationIndex(Then(RotationSource(q), rotation)));
    }
    for (int m = 0; m < MoveCodeCount; ++m) {
        if (!IsMiddle(m)) continue;
        const int first = 2 * (m / 2 - 1), second = 2 * (m / 2 + 1);
        for (int a : {first, first + 1})
            for (int b : {second, second + 1}) {
                const int q =
                    RotationIndex(Then(Then(code[InverseMove(b)], code[InverseMove(a)]), code[m]));
                if (q >= 0) t.Expand[m] = {a, b, q};
            }
    }
    // The whole-cube quarter turns are the three slices of an axis turned in one sense; the
    // rotations are found breadth first from them.
    std::vector<std::vector<int>> quarters;
    for (int axis = 0; axis < 3; ++axis)
        for (int senses = 0; senses < 8; ++senses) {
            std::vector<int> codes;
            for (int k = 0; k < 3; ++k) codes.push_back(2 * (3 * axis + k) + (senses >> k & 1));
            FaceletArray cube;
            BuildSolved(cube);
            for (int c : codes) ApplyMove(cube, c);
            if (IsSolved(cube)) quarters.push_back(codes);
        }
    FaceletArray solved;
    BuildSolved(solved);
    t.Rotations.push_back({CentresOf(solved), {}});
    for (std::size_t done = 0; done < t.Rotations.size(); ++done)
        for (const std::vector<int>& quarter : quarters) {
            std::vector<int> codes = t.Rotations[done].second;
            codes.insert(codes.end(), quarter.begin(), quarter.end());
            FaceletArray cube;
            BuildSolved(cube);
            for (int c : codes) ApplyMove(cube, c);
            const auto centres = CentresOf(cube);
            if (std::none_of(t.Rotations.begin(), t.Rotations.end(),
                             [&](const auto& known) { return known.first == centres; }))
                t.Rotations.push_back({centres, std::move(codes)});
        }
    return t;
}

const ScrambleTables& Scrambling() {
    static const ScrambleTables tables = BuildScrambleTables();
    return tables;
}

FaceletArray CubeOf(const ColourSnapshot& colours) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int i = 0; i < FaceletCount; ++i) cube.Records[i].Colour = colours[i];
    return cube;
}

} // namespace

std::vector<int> ScrambleOfSolution(const ColourSnapshot& position,
                                    const std::vector<int>& solution) {
    if (!CodesSolve(position, solution)) return {};
    const ScrambleTables& t = Scrambling();
    // The solution as codes O followed by a rotation r of the whole cube, for each r the shortest
    // O: each code is seen past the rotation so far, and a middle-slice turn may instead be made
    // by its two outer turns, the rotation they leave joining r.
    struct Way {
        bool Found = false;
        std::vector<int> Codes;
    };
    std::array<Way, RotationCount> ways{};
    ways[0].Found = true;
    const auto offer = [](Way& way, const std::vector<int>& codes,
                          std::initializer_list<int> more) {
        if (way.Found && way.Codes.size() <= codes.size() + more.size()) return;
        way.Found = true;
        way.Codes = codes;
        way.Codes.insert(way.Codes.end(), more);
    };
    for (int c : solution) {
        std::array<Way, RotationCount> next{};
        for (int r = 0; r < RotationCount; ++r) {
            if (!ways[r].Found) continue;
            const int d = t.Past[r][c];
            offer(next[r], ways[r].Codes, {d});
            if (!IsMiddle(d)) continue;
            const Expansion& e = t.Expand[d];
            offer(next[t.Compose[e.Rotation][r]], ways[r].Codes, {e.First, e.Second});
        }
        ways = std::move(next);
    }
    // O leaves the position solved but for a rotation, which the scramble makes first, from the
    // solved cube; then O backwards.
    std::vector<int> best;
    bool found = false;
    for (const Way& way : ways) {
        if (!way.Found) continue;
        FaceletArray cube = CubeOf(position);
        for (int c : way.Codes) ApplyMove(cube, c);
        if (!IsSolved(cube)) continue;
        const auto centres = CentresOf(cube);
        for (const auto& [rotationCentres, rotationCodes] : t.Rotations) {
            if (rotationCentres != centres) continue;
            if (found && best.size() <= rotationCodes.size() + way.Codes.size()) break;
            found = true;
            best = rotationCodes;
            for (auto c = way.Codes.rbegin(); c != way.Codes.rend(); ++c)
                best.push_back(InverseMove(*c));
        }
    }
    // Where the rotation meets the turns, a code and its inverse may meet.
    std::vector<int> scramble;
    for (int c : best) {
        if (!scramble.empty() && scramble.back() == InverseMove(c))
            scramble.pop_back();
        else
            scramble.push_back(c);
    }
    FaceletArray cube;
    BuildSolved(cube);
    for (int c : scramble) ApplyMove(cube, c);
    if (!found || ColoursOf(cube) != position) return {};
    return scramble;
}

RandomStateScramble MakeRandomStateScramble(const NearOptimalTables& tables, std::uint64_t seed,
                                            const std::atomic<bool>* stop) {
    RandomStateScramble result;
    StateRandom random(seed);
    result.Position = ColoursOfCubieState(RandomCubieState(random));
    AnySolveOptions options;
    options.NodeBudget = RandomStateNodeBudget;
    const SolveResult solution = SolveAnyPosition(tables, result.Position, options, stop);
    switch (solution.Outcome) {
    case SolveOutcome::Found:
        result.Codes = ScrambleOfSolution(result.Position, solution.Moves);
        break;
    case SolveOutcome::Stopped: result.Stopped = true; break;
    case SolveOutcome::AlreadySolved: // one draw in some 4 * 10^19: nothing to turn
    case SolveOutcome::NotSolvable: break;
    }
    return result;
}

} // namespace tesseron
