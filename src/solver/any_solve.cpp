#include "solver/any_solve.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/moves.h"
#include "solver/cube_symmetry.h"
#include "solver/cubies.h"
#include "solver/frame_moves.h"
#include "solver/table_file.h"

namespace tesseron {

namespace {

using Perm = FacePermutation;
using Colours = ColourSnapshot;
using Clock = std::chrono::steady_clock;

// --- Cubies (frame colours: face f's colour is f, centres at home) ---

// The cubie groups the permutation coordinates are read over.
struct CubieGroups {
    std::array<std::int8_t, 4> SlicePositions{}; // edges between the y faces
    std::array<std::int8_t, 8> LayerPositions{}; // edges on the y faces
    std::array<std::int8_t, CubieCount> IndexInGroup{};
};

CubieGroups BuildCubieGroups() {
    CubieGroups t;
    int slice = 0, layer = 0;
    for (int q = 0; q < CubieCount; ++q) {
        if (q < CornerCount) {
            t.IndexInGroup[q] = static_cast<std::int8_t>(q);
            continue;
        }
        const auto& f = FaceletsOf(q);
        if (IsYColour(FaceOf(f[0])) || IsYColour(FaceOf(f[1]))) {
            t.IndexInGroup[q] = static_cast<std::int8_t>(layer);
            t.LayerPositions[layer++] = static_cast<std::int8_t>(q);
        } else {
            t.IndexInGroup[q] = static_cast<std::int8_t>(slice);
            t.SlicePositions[slice++] = static_cast<std::int8_t>(q);
        }
    }
    return t;
}

const CubieGroups& Groups() {
    static const CubieGroups groups = BuildCubieGroups();
    return groups;
}

// Per frame move: after it, position p holds the cubie that was at From[m][p].
struct CubieMoveTable {
    std::array<CubiePlaces, FrameMoveCount> From{};
};

const CubieMoveTable& CubieMoves() {
    static const CubieMoveTable table = [] {
        CubieMoveTable t;
        for (int m = 0; m < FrameMoveCount; ++m)
            for (int p = 0; p < CubieCount; ++p)
                t.From[m][p] =
                    static_cast<std::int8_t>(CubieOfFacelet(FrameMoveSource(m)[FaceletsOf(p)[0]]));
        return t;
    }();
    return table;
}

// Markers: byte arrays over the facelets that move with the stickers, from which a coordinate
// is read. A coordinate's move table turns its markers with the frame move's permutation.
using Markers = std::array<std::int8_t, FaceletCount>;

// Twist: which facelet of each corner position holds a y colour, base 3.
int EncodeTwist(const Markers& m) {
    int raw = 0;
    for (int p = CornerCount - 1; p >= 0; --p) {
        int k = 0;
        while (k < 2 && !m[FaceletsOf(p)[k]]) ++k;
        raw = raw * 3 + k;
    }
    return raw;
}
Markers DecodeTwist(int raw) {
    Markers m{};
    for (int p = 0; p < CornerCount; ++p, raw /= 3) m[FaceletsOf(p)[raw % 3]] = 1;
    return m;
}
Markers TwistMarkers(const Colours& c) {
    Markers m{};
    for (int p = 0; p < CornerCount; ++p)
        for (int k = 0; k < 3; ++k) m[FaceletsOf(p)[k]] = IsYColour(c[FaceletsOf(p)[k]]);
    return m;
}

// Flip: per edge position, whether its marked facelet is not the good one, base 2.
int EncodeFlip(const Markers& m) {
    int raw = 0;
    for (int e = 11; e >= 0; --e) {
        const int marked = m[FaceletsOf(CornerCount + e)[1]] ? 1 : 0;
        raw = raw * 2 + (marked != GoodFacelet(e));
    }
    return raw;
}
Markers DecodeFlip(int raw) {
    Markers m{};
    for (int e = 0; e < 12; ++e, raw /= 2)
        m[FaceletsOf(CornerCount + e)[GoodFacelet(e) ^ (raw & 1)]] = 1;
    return m;
}
Markers FlipMarkers(const Colours& c) {
    Markers m{};
    for (int e = 0; e < 12; ++e) {
        const auto& f = FaceletsOf(CornerCount + e);
        const bool layerEdge = IsYColour(c[f[0]]) || IsYColour(c[f[1]]);
        for (int k = 0; k < 2; ++k) m[f[k]] = layerEdge ? IsYColour(c[f[k]]) : IsXColour(c[f[k]]);
    }
    return m;
}

// Slice: the edge positions holding the four edges between the y faces, as a bit mask.
int EncodeSlice(const Markers& m) {
    int raw = 0;
    for (int e = 0; e < 12; ++e)
        if (m[FaceletsOf(CornerCount + e)[0]]) raw |= 1 << e;
    return raw;
}
Markers DecodeSlice(int raw) {
    Markers m{};
    for (int e = 0; e < 12; ++e)
        if (raw >> e & 1)
            for (int k = 0; k < 2; ++k) m[FaceletsOf(CornerCount + e)[k]] = 1;
    return m;
}
Markers SliceMarkers(const Colours& c) {
    Markers m{};
    for (int e = 0; e < 12; ++e) {
        const auto& f = FaceletsOf(CornerCount + e);
        const bool sliceEdge = !IsYColour(c[f[0]]) && !IsYColour(c[f[1]]);
        for (int k = 0; k < 2; ++k) m[f[k]] = sliceEdge;
    }
    return m;
}

// Labels: each facelet of a cubie in the group carries 1 + its index in the group.
struct Group {
    const std::int8_t* Positions;
    int Size;
};
Group Corners() {
    static const std::int8_t positions[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    return {positions, 8};
}
Group LayerEdges() { return {Groups().LayerPositions.data(), 8}; }
Group SliceEdges() { return {Groups().SlicePositions.data(), 4}; }

int EncodePerm(const Markers& m, Group g) {
    int perm[12];
    for (int i = 0; i < g.Size; ++i) perm[i] = m[FaceletsOf(g.Positions[i])[0]] - 1;
    return PermutationRank(perm, g.Size);
}
Markers DecodePerm(int rank, Group g) {
    int perm[12];
    PermutationOfRank(rank, g.Size, perm);
    Markers m{};
    for (int i = 0; i < g.Size; ++i)
        for (int k = 0; k < FacesOfCubie(g.Positions[i]); ++k)
            m[FaceletsOf(g.Positions[i])[k]] = static_cast<std::int8_t>(perm[i] + 1);
    return m;
}
// -1 when a position of the group holds a cubie from outside it.
int PermOfPlaces(const CubiePlaces& places, Group g) {
    int perm[12];
    for (int i = 0; i < g.Size; ++i) {
        const int q = places[g.Positions[i]];
        const int index = Groups().IndexInGroup[q];
        if (g.Positions[index] != q) return -1;
        perm[i] = index;
    }
    return PermutationRank(perm, g.Size);
}

// --- Move tables and distance tables ---

// A phase-two move: a frame move once (cost one) or twice (a half turn, cost two).
struct Step {
    int Move;
    int Times;
};
constexpr int Phase2StepCount = 12;
constexpr Step Phase2Steps[Phase2StepCount] = {{0, 1}, {1, 1}, {2, 1},  {3, 1},  {4, 1},  {5, 1},
                                               {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}, {16, 2}};

Perm StepSource(const Step& s) {
    const Perm& p = FrameMoveSource(s.Move);
    return s.Times == 1 ? p : Then(p, p);
}

// A build polls its abandon flag this often in its longest loops: some tens of microseconds.
constexpr std::size_t PollInterval = 1 << 16;

// A coordinate reached from the solved cube, renumbered densely in order of discovery.
struct Coordinate {
    std::vector<int> DenseOfRaw;     // -1: not reachable
    std::vector<std::uint16_t> Next; // [dense * moves + move]
    int Size = 0;

    void Describe(TableLayout& layout) {
        layout.Add(DenseOfRaw);
        layout.Add(Next);
        layout.AddValue(Size);
    }
};

template <typename Encode, typename Decode>
Coordinate Discover(int rawCount, int solvedRaw, const std::vector<Perm>& moves, Encode encode,
                    Decode decode, const BuildAbandon& abandon) {
    Coordinate c;
    c.DenseOfRaw.assign(static_cast<std::size_t>(rawCount), -1);
    std::vector<int> rawOfDense{solvedRaw};
    c.DenseOfRaw[solvedRaw] = 0;
    const int n = static_cast<int>(moves.size());
    for (std::size_t d = 0; d < rawOfDense.size(); ++d) {
        if (d % 4096 == 0) abandon.Poll();
        const Markers m = decode(rawOfDense[d]);
        for (int k = 0; k < n; ++k) {
            const int raw = encode(Permuted(m, moves[k]));
            if (c.DenseOfRaw[raw] < 0) {
                c.DenseOfRaw[raw] = static_cast<int>(rawOfDense.size());
                rawOfDense.push_back(raw);
            }
            c.Next.push_back(static_cast<std::uint16_t>(c.DenseOfRaw[raw]));
        }
    }
    c.Size = static_cast<int>(rawOfDense.size());
    return c;
}

// Breadth-first over table entries from entry 0, by steps of cost 1 or 2: next(entry, k) is
// the entry after step k, and sameAs(entry, fill) calls fill on every entry standing for the
// same positions (itself included). Each step's inverse is a step of the same cost, so once most
// entries are filled the rest are found backwards: an empty entry is at distance d when a step
// leads to one at d less its cost. Levels are told by the values themselves, not kept in lists.
template <typename Next, typename SameAs>
std::vector<std::uint8_t> Layers(std::size_t size, const std::vector<int>& costs, Next next,
                                 SameAs sameAs, const BuildAbandon& abandon) {
    constexpr std::uint8_t Empty = 0xff;
    const int n = static_cast<int>(costs.size());
    std::vector<std::uint8_t> dist(size, Empty);
    std::size_t filled = 0;
    const auto fillAt = [&](std::uint8_t d) {
        return [&dist, &filled, d](std::size_t e) {
            if (dist[e] != Empty) return;
            dist[e] = d;
            ++filled;
        };
    };
    sameAs(0, fillAt(0));
    std::size_t lastTwo[2] = {filled, 0}; // entries filled at the last two levels
    for (int d = 1; d < Empty && lastTwo[0] + lastTwo[1] > 0; ++d) {
        const std::size_t before = filled;
        if (filled < size / 2) {
            for (std::size_t e = 0; e < size; ++e) {
                if (e % PollInterval == 0) abandon.Poll();
                const int back = d - dist[e];
                if (dist[e] == Empty || back < 1 || back > 2) continue;
                for (int k = 0; k < n; ++k)
                    if (costs[k] == back) sameAs(next(e, k), fillAt(static_cast<std::uint8_t>(d)));
            }
        } else {
            for (std::size_t e = 0; e < size; ++e) {
                if (e % PollInterval == 0) abandon.Poll();
                if (dist[e] != Empty) continue;
                for (int k = 0; k < n; ++k) {
                    const std::uint8_t there = dist[next(e, k)];
                    if (there != Empty && there + costs[k] == d) {
                        dist[e] = static_cast<std::uint8_t>(d);
                        ++filled;
                        break;
                    }
                }
            }
        }
        lastTwo[1] = lastTwo[0];
        lastTwo[0] = filled - before;
    }
    return dist;
}

// Distances over pairs (a, b) of coordinates, moves of cost 1 or 2.
std::vector<std::uint8_t> Distances(const Coordinate& a, const Coordinate& b,
                                    const std::vector<int>& costs, const BuildAbandon& abandon) {
    const int n = static_cast<int>(costs.size());
    const std::size_t bs = static_cast<std::size_t>(b.Size);
    return Layers(
        static_cast<std::size_t>(a.Size) * bs, costs,
        [&](std::size_t e, int k) { return a.Next[e / bs * n + k] * bs + b.Next[e % bs * n + k]; },
        [](std::size_t e, auto fill) { fill(e); }, abandon);
}

// --- The symmetries that keep the y axis ---
//
// The 16 rotations and reflections of the cube that map the y axis onto itself map the subgroup,
// the frame moves and the phase-two steps onto themselves, so a position and its images under
// them are equally far from solved: a pruning table need hold only one of them.
//
// A symmetry (solver/cube_symmetry.h) moves facelet i to AxisSymmetry(s)[i] and relabels the
// colours with it; its image of a cube has there the relabelled colour of facelet i.

// Per symmetry, the image of each cubie position.
const std::array<CubiePlaces, AxisSymmetryCount>& CubieImages() {
    static const std::array<CubiePlaces, AxisSymmetryCount> images = [] {
        std::array<CubiePlaces, AxisSymmetryCount> t{};
        for (int s = 0; s < AxisSymmetryCount; ++s)
            for (int q = 0; q < CubieCount; ++q)
                t[s][q] =
                    static_cast<std::int8_t>(CubieOfFacelet(AxisSymmetry(s)[FaceletsOf(q)[0]]));
        return t;
    }();
    return images;
}

// The image of a group's labels (1 + index in the group, 0 elsewhere) under symmetry s.
Markers ConjugateLabels(const Markers& m, int s, Group g) {
    const Perm& to = AxisSymmetry(s);
    const CubiePlaces& cubies = CubieImages()[s];
    Markers out{};
    for (int i = 0; i < FaceletCount; ++i)
        out[to[i]] = m[i] == 0 ? 0
                               : static_cast<std::int8_t>(
                                     1 + Groups().IndexInGroup[cubies[g.Positions[m[i] - 1]]]);
    return out;
}

// A permutation coordinate's images: [dense * AxisSymmetryCount + s].
std::vector<std::uint16_t> ConjugatePerms(const Coordinate& c, Group g, int rawCount,
                                          const BuildAbandon& abandon) {
    std::vector<std::uint16_t> out(static_cast<std::size_t>(c.Size) * AxisSymmetryCount);
    for (int raw = 0; raw < rawCount; ++raw) {
        if (raw % 1024 == 0) abandon.Poll();
        const int dense = c.DenseOfRaw[raw];
        if (dense < 0) continue;
        const Markers m = DecodePerm(raw, g);
        for (int s = 0; s < AxisSymmetryCount; ++s)
            out[static_cast<std::size_t>(dense) * AxisSymmetryCount + s] =
                static_cast<std::uint16_t>(c.DenseOfRaw[EncodePerm(ConjugateLabels(m, s, g), g)]);
    }
    return out;
}

// The classes of a coordinate under the symmetries: each value's class and a symmetry that takes
// it to its class's representative (the least value of the class).
struct SymClasses {
    std::vector<std::uint16_t> ClassOf;
    std::vector<std::uint8_t> SymOf;
    std::vector<std::uint16_t> Representative;
    std::vector<std::uint16_t> Stabiliser; // per class: the symmetries fixing its representative

    void Describe(TableLayout& layout) {
        for (auto* v : {&ClassOf, &Representative, &Stabiliser}) layout.Add(*v);
        layout.Add(SymOf);
    }
};

SymClasses ClassesOf(const std::vector<std::uint16_t>& conj, int size) {
    SymClasses c;
    c.ClassOf.assign(static_cast<std::size_t>(size), 0);
    c.SymOf.assign(static_cast<std::size_t>(size), 0);
    std::vector<int> classOfRepresentative(static_cast<std::size_t>(size), -1);
    for (int d = 0; d < size; ++d) {
        int least = d, sym = 0;
        for (int s = 0; s < AxisSymmetryCount; ++s)
            if (conj[static_cast<std::size_t>(d) * AxisSymmetryCount + s] < least) {
                least = conj[static_cast<std::size_t>(d) * AxisSymmetryCount + s];
                sym = s;
            }
        if (least == d) {
            classOfRepresentative[d] = static_cast<int>(c.Representative.size());
            c.Representative.push_back(static_cast<std::uint16_t>(d));
            std::uint16_t mask = 0;
            for (int s = 0; s < AxisSymmetryCount; ++s)
                if (conj[static_cast<std::size_t>(d) * AxisSymmetryCount + s] == d)
                    mask |= static_cast<std::uint16_t>(1 << s);
            c.Stabiliser.push_back(mask);
        }
        c.SymOf[d] = static_cast<std::uint8_t>(sym);
    }
    for (int d = 0; d < size; ++d)
        c.ClassOf[d] = static_cast<std::uint16_t>(
            classOfRepresentative[conj[static_cast<std::size_t>(d) * AxisSymmetryCount +
                                       c.SymOf[d]]]);
    return c;
}

// A split: which positions of a permutation coordinate's group hold the top layer's cubies, a
// function of that coordinate, with its own moves and symmetry images.
struct Split {
    Coordinate Coord;
    std::vector<std::uint8_t> OfPerm; // per permutation value
    std::vector<std::uint8_t> Images; // [split * AxisSymmetryCount + s]

    void Describe(TableLayout& layout) {
        Coord.Describe(layout);
        layout.Add(OfPerm);
        layout.Add(Images);
    }
};

bool IsTopCubie(int cubie) {
    for (int k = 0; k < FacesOfCubie(cubie); ++k)
        if (FaceOf(FaceletsOf(cubie)[k]) == 1) return true;
    return false;
}

Split SplitOf(const Coordinate& perm, Group g, int rawCount,
              const std::vector<std::uint16_t>& conj) {
    Split s;
    s.Coord.DenseOfRaw.assign(1u << g.Size, -1);
    s.OfPerm.assign(static_cast<std::size_t>(perm.Size), 0);
    for (int raw = 0; raw < rawCount; ++raw) {
        const int dense = perm.DenseOfRaw[raw];
        if (dense < 0) continue;
        int cubies[12];
        PermutationOfRank(raw, g.Size, cubies);
        int split = 0;
        for (int i = 0; i < g.Size; ++i)
            if (IsTopCubie(g.Positions[cubies[i]])) split |= 1 << i;
        if (s.Coord.DenseOfRaw[split] < 0) s.Coord.DenseOfRaw[split] = s.Coord.Size++;
        s.OfPerm[dense] = static_cast<std::uint8_t>(s.Coord.DenseOfRaw[split]);
    }
    s.Coord.Next.assign(static_cast<std::size_t>(s.Coord.Size) * Phase2StepCount, 0);
    s.Images.assign(static_cast<std::size_t>(s.Coord.Size) * AxisSymmetryCount, 0);
    for (int p = 0; p < perm.Size; ++p) {
        for (int k = 0; k < Phase2StepCount; ++k)
            s.Coord.Next[s.OfPerm[p] * Phase2StepCount + k] =
                s.OfPerm[perm.Next[p * Phase2StepCount + k]];
        for (int sym = 0; sym < AxisSymmetryCount; ++sym)
            s.Images[s.OfPerm[p] * AxisSymmetryCount + sym] =
                s.OfPerm[conj[static_cast<std::size_t>(p) * AxisSymmetryCount + sym]];
    }
    return s;
}

// A phase-two pruning table over (a permutation up to symmetry, the other kind's split, the
// middle-layer permutation), all three seen through the symmetry that takes the permutation to
// its class's representative.
struct SymTable {
    const Coordinate* Perm;
    const SymClasses* Classes;
    const Split* OtherSplit;
    const Coordinate* SlicePerm;
    const std::vector<std::uint8_t>* SliceImages;

    std::size_t Index(int perm, int split, int slice) const {
        const int s = Classes->SymOf[perm];
        return (static_cast<std::size_t>(Classes->ClassOf[perm]) * OtherSplit->Coord.Size +
                OtherSplit->Images[split * AxisSymmetryCount + s]) *
                   SlicePerm->Size +
               (*SliceImages)[slice * AxisSymmetryCount + s];
    }
    std::size_t Size() const {
        return Classes->Representative.size() * OtherSplit->Coord.Size * SlicePerm->Size;
    }
};

// Over the classes, by the phase-two steps; a class with symmetries of its own has several
// entries for one position's images, all filled at once.
std::vector<std::uint8_t> SymDistances(const SymTable& t, const BuildAbandon& abandon) {
    const std::size_t splits = t.OtherSplit->Coord.Size, slices = t.SlicePerm->Size;
    std::vector<int> costs;
    for (const Step& s : Phase2Steps) costs.push_back(s.Times);
    return Layers(
        t.Size(), costs,
        [&](std::size_t e, int k) {
            const int rep = t.Classes->Representative[e / (splits * slices)];
            return t.Index(t.Perm->Next[rep * Phase2StepCount + k],
                           t.OtherSplit->Coord.Next[e / slices % splits * Phase2StepCount + k],
                           t.SlicePerm->Next[e % slices * Phase2StepCount + k]);
        },
        [&](std::size_t e, auto fill) {
            const std::size_t c = e / (splits * slices);
            const int sp = static_cast<int>(e / slices % splits), sl = static_cast<int>(e % slices);
            const int rep = t.Classes->Representative[c];
            for (int u = 0; u < AxisSymmetryCount; ++u)
                if (t.Classes->Stabiliser[c] >> u & 1)
                    fill(t.Index(rep, t.OtherSplit->Images[sp * AxisSymmetryCount + u],
                                 (*t.SliceImages)[sl * AxisSymmetryCount + u]));
        },
        abandon);
}

// The exact phase-one distance of every (twist, flip, slice) within NearDepth of the subgroup,
// in an open-addressed hash on the three as one number: near the end of phase one, where the
// pair tables' bound is loosest, the search then follows only moves that truly get there.
constexpr int NearDepth = 5;

// Two levels further, only whether a key may be within that distance, in bit filters: each key
// sets a few bits, and a key whose bits are not all set is farther. Within six (1.4 million
// keys): three bits of 2 MB, so some 1 in 100 farther keys pass; within seven (some 17
// million): two bits of 8 MB, some 15 in 100 pass.
struct BitFilter {
    int Bits = 0, Hashes = 0;
    std::vector<std::uint64_t> Words;

    BitFilter(int bits, int hashes)
        : Bits(bits), Hashes(hashes), Words((std::size_t{1} << bits) / 64, 0) {}
    std::uint32_t BitOf(std::uint32_t key, int which) const {
        static constexpr std::uint64_t Multipliers[3] = {
            0x9e3779b97f4a7c15ULL, 0xc2b2ae3d27d4eb4fULL, 0x165667b19e3779f9ULL};
        return static_cast<std::uint32_t>(((key + 1ULL) * Multipliers[which]) >> (64 - Bits));
    }
    void Mark(std::uint32_t key) {
        for (int w = 0; w < Hashes; ++w) {
            const std::uint32_t b = BitOf(key, w);
            Words[b >> 6] |= 1ULL << (b & 63);
        }
    }
    bool MayHold(std::uint32_t key) const {
        std::uint64_t all = 1;
        for (int w = 0; w < Hashes; ++w) {
            const std::uint32_t b = BitOf(key, w);
            all &= Words[b >> 6] >> (b & 63);
        }
        return all != 0;
    }
    void Describe(TableLayout& layout) {
        layout.AddValue(Bits);
        layout.AddValue(Hashes);
        layout.Add(Words);
    }
};

// Exact distances of the keys within some depth, open-addressed.
struct KeyDistances {
    static constexpr std::uint32_t Empty = 0xffffffff; // above every key
    std::vector<std::uint32_t> Keys;
    std::vector<std::uint8_t> Distance;
    std::uint32_t Shift = 32;
    int Depth = 0;

    static std::uint32_t Hash(std::uint32_t key, std::uint32_t shift) {
        return static_cast<std::uint32_t>((key * 0x9e3779b97f4a7c15ULL) >> 32) >> shift;
    }
    // Of the entries within the depth.
    void Fill(const std::vector<std::pair<std::uint32_t, std::uint8_t>>& all, int depth) {
        Depth = depth;
        std::size_t count = 0;
        for (const auto& entry : all) count += entry.second <= depth;
        std::uint32_t bits = 1;
        while ((std::size_t{1} << bits) < 2 * count) ++bits;
        Shift = 32 - bits;
        Keys.assign(std::size_t{1} << bits, Empty);
        Distance.assign(Keys.size(), 0);
        const std::uint32_t mask = static_cast<std::uint32_t>(Keys.size() - 1);
        for (const auto& [key, d] : all) {
            if (d > depth) continue;
            std::uint32_t h = Hash(key, Shift);
            while (Keys[h] != Empty) h = (h + 1) & mask;
            Keys[h] = key;
            Distance[h] = d;
        }
    }
    // Depth + 1 when farther.
    int DistanceOf(std::uint32_t key) const {
        const std::uint32_t mask = static_cast<std::uint32_t>(Keys.size() - 1);
        for (std::uint32_t h = Hash(key, Shift);; h = (h + 1) & mask) {
            if (Keys[h] == key) return Distance[h];
            if (Keys[h] == Empty) return Depth + 1;
        }
    }
    void Describe(TableLayout& layout) {
        layout.Add(Keys);
        layout.Add(Distance);
        layout.AddValue(Shift);
        layout.AddValue(Depth);
    }
};

// The last steps of phase one read the small table of the closest keys, which stays in the
// nearest cache; the rest of the five levels read the larger one.
constexpr int CloseDepth = 3;

struct NearTable {
    KeyDistances Close, Within;
    BitFilter WithinSix{24, 3}, WithinSeven{26, 2};

    // A lower bound: exact up to NearDepth, then by the filters.
    int BoundOf(std::uint32_t key) const {
        const int d = Within.DistanceOf(key);
        return d <= NearDepth             ? d
               : WithinSix.MayHold(key)   ? NearDepth + 1
               : WithinSeven.MayHold(key) ? NearDepth + 2
                                          : NearDepth + 3;
    }
    void Describe(TableLayout& layout) {
        for (KeyDistances* k : {&Close, &Within}) k->Describe(layout);
        for (BitFilter* f : {&WithinSix, &WithinSeven}) f->Describe(layout);
    }
};

} // namespace

// Everything the near-optimal search reads, made once and then only read, by any thread.
struct NearOptimalTables {
    Coordinate Twist, Flip, Slice;               // under the 18 frame moves
    Coordinate CornerPerm, LayerPerm, SlicePerm; // under the phase-two steps
    std::vector<std::uint8_t> TwistSlice, FlipSlice, TwistFlip;
    // Phase two: each permutation up to symmetry with the other's split and the middle layer.
    std::vector<std::uint8_t> CornerTable, LayerTable;
    NearTable Near;
    std::vector<std::uint8_t> SliceImages;
    SymClasses CornerClasses, LayerClasses;
    Split CornerSplit, LayerSplit;

    std::uint32_t NearKey(int tw, int fl, int sl) const {
        return (static_cast<std::uint32_t>(tw) * Flip.Size + static_cast<std::uint32_t>(fl)) *
                   static_cast<std::uint32_t>(Slice.Size) +
               static_cast<std::uint32_t>(sl);
    }

    SymTable CornerShape() const {
        return {&CornerPerm, &CornerClasses, &LayerSplit, &SlicePerm, &SliceImages};
    }
    SymTable LayerShape() const {
        return {&LayerPerm, &LayerClasses, &CornerSplit, &SlicePerm, &SliceImages};
    }

    // Every array in the order of the table file: all of it is kept, so a read makes nothing.
    void Describe(TableLayout& layout) {
        for (Coordinate* c : {&Twist, &Flip, &Slice, &CornerPerm, &LayerPerm, &SlicePerm})
            c->Describe(layout);
        for (auto* d : {&TwistSlice, &FlipSlice, &TwistFlip, &CornerTable, &LayerTable})
            layout.Add(*d);
        Near.Describe(layout);
        layout.Add(SliceImages);
        for (SymClasses* c : {&CornerClasses, &LayerClasses}) c->Describe(layout);
        for (Split* c : {&CornerSplit, &LayerSplit}) c->Describe(layout);
    }
};

namespace {

// Breadth-first from the subgroup over sorted lists of keys; a few tens of milliseconds.
NearTable NearTableOf(const NearOptimalTables& t, const BuildAbandon& abandon) {
    std::vector<std::uint32_t> frontier{0}, seen{0}, next, fresh, merged;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> all{{0, 0}};
    NearTable near;
    near.WithinSix.Mark(0);
    near.WithinSeven.Mark(0);
    for (int d = 1; d <= NearDepth + 1; ++d) {
        abandon.Poll();
        next.clear();
        for (std::uint32_t k : frontier) {
            const int sl = static_cast<int>(k % t.Slice.Size),
                      fl = static_cast<int>(k / t.Slice.Size % t.Flip.Size),
                      tw = static_cast<int>(k / t.Slice.Size / t.Flip.Size);
            for (int m = 0; m < FrameMoveCount; ++m)
                next.push_back(t.NearKey(t.Twist.Next[tw * FrameMoveCount + m],
                                         t.Flip.Next[fl * FrameMoveCount + m],
                                         t.Slice.Next[sl * FrameMoveCount + m]));
        }
        abandon.Poll();
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        fresh.clear();
        std::set_difference(next.begin(), next.end(), seen.begin(), seen.end(),
                            std::back_inserter(fresh));
        merged.clear();
        std::merge(seen.begin(), seen.end(), fresh.begin(), fresh.end(),
                   std::back_inserter(merged));
        seen.swap(merged);
        frontier.swap(fresh);
        for (std::uint32_t k : frontier) {
            near.WithinSix.Mark(k);
            near.WithinSeven.Mark(k);
            if (d <= NearDepth) all.emplace_back(k, static_cast<std::uint8_t>(d));
        }
    }
    abandon.Poll();
    // The last level needs no list: every neighbour of a key within six is within seven.
    for (std::uint32_t k : frontier) {
        const int sl = static_cast<int>(k % t.Slice.Size),
                  fl = static_cast<int>(k / t.Slice.Size % t.Flip.Size),
                  tw = static_cast<int>(k / t.Slice.Size / t.Flip.Size);
        for (int m = 0; m < FrameMoveCount; ++m)
            near.WithinSeven.Mark(t.NearKey(t.Twist.Next[tw * FrameMoveCount + m],
                                            t.Flip.Next[fl * FrameMoveCount + m],
                                            t.Slice.Next[sl * FrameMoveCount + m]));
    }
    near.Within.Fill(all, NearDepth);
    near.Close.Fill(all, CloseDepth);
    return near;
}

std::unique_ptr<NearOptimalTables> BuildTables(const BuildAbandon& abandon) {
    auto t = std::make_unique<NearOptimalTables>();
    FaceletArray solvedCube;
    BuildSolved(solvedCube);
    const Colours solved = ColoursOf(solvedCube);
    std::vector<Perm> frameMoves;
    for (int m = 0; m < FrameMoveCount; ++m) frameMoves.push_back(FrameMoveSource(m));
    std::vector<Perm> steps;
    for (const Step& s : Phase2Steps) steps.push_back(StepSource(s));
    t->Twist = Discover(6561, EncodeTwist(TwistMarkers(solved)), frameMoves, EncodeTwist,
                        DecodeTwist, abandon);
    t->Flip = Discover(4096, EncodeFlip(FlipMarkers(solved)), frameMoves, EncodeFlip, DecodeFlip,
                       abandon);
    t->Slice = Discover(4096, EncodeSlice(SliceMarkers(solved)), frameMoves, EncodeSlice,
                        DecodeSlice, abandon);
    const auto permCoordinate = [&](Group g, int count) {
        return Discover(
            count, 0, steps, [g](const Markers& m) { return EncodePerm(m, g); },
            [g](int raw) { return DecodePerm(raw, g); }, abandon);
    };
    t->CornerPerm = permCoordinate(Corners(), 40320);
    t->LayerPerm = permCoordinate(LayerEdges(), 40320);
    t->SlicePerm = permCoordinate(SliceEdges(), 24);
    const std::vector<int> unitCosts(FrameMoveCount, 1);
    t->TwistSlice = Distances(t->Twist, t->Slice, unitCosts, abandon);
    t->FlipSlice = Distances(t->Flip, t->Slice, unitCosts, abandon);
    t->TwistFlip = Distances(t->Twist, t->Flip, unitCosts, abandon);
    t->Near = NearTableOf(*t, abandon);

    // The permutations' symmetry images are needed only to make the classes and splits.
    const std::vector<std::uint16_t> cornerImages =
        ConjugatePerms(t->CornerPerm, Corners(), 40320, abandon);
    const std::vector<std::uint16_t> layerImages =
        ConjugatePerms(t->LayerPerm, LayerEdges(), 40320, abandon);
    const std::vector<std::uint16_t> slices =
        ConjugatePerms(t->SlicePerm, SliceEdges(), 24, abandon);
    t->SliceImages.assign(slices.begin(), slices.end());
    t->CornerClasses = ClassesOf(cornerImages, t->CornerPerm.Size);
    t->LayerClasses = ClassesOf(layerImages, t->LayerPerm.Size);
    t->CornerSplit = SplitOf(t->CornerPerm, Corners(), 40320, cornerImages);
    t->LayerSplit = SplitOf(t->LayerPerm, LayerEdges(), 40320, layerImages);
    t->CornerTable = SymDistances(t->CornerShape(), abandon);
    t->LayerTable = SymDistances(t->LayerShape(), abandon);
    return t;
}

// --- The tables on disk ---
//
// The table file (solver/table_file.h) holds every array of NearOptimalTables::Describe. The
// signature is the payload checksum of the tables this builder makes: a test builds them and
// compares, so a change to any table's making must come with a new signature here (and then
// every file cached before it is built afresh).

constexpr TableFileKind NearOptimalKind{"TSNANYTB", 5, 0xc6423f55c68e61b4};

// --- Which moves may follow which ---
//
// The quarter-turn rule (solver/frame_moves.h), and half turns about one axis never meet (two
// of them are at most one other).
bool MayFollow(Step prev2, Step prev, Step next) {
    if (prev.Move >= 0 && AxisOf(prev.Move) == AxisOf(next.Move) &&
        (prev.Times == 2 || next.Times == 2))
        return false;
    return FrameMoveMayFollow(prev2.Move, prev.Move, next.Move);
}

constexpr Step NoStep{-1, 1};

// Phase one's frame moves that may follow two given ones (-1: none), as bit masks.
struct FollowTables {
    std::array<std::array<std::uint32_t, FrameMoveCount + 1>, FrameMoveCount + 1> Allowed{};
};

const FollowTables& Follow() {
    static const FollowTables tables = [] {
        FollowTables t;
        for (int p2 = -1; p2 < FrameMoveCount; ++p2)
            for (int p = -1; p < FrameMoveCount; ++p)
                for (int m = 0; m < FrameMoveCount; ++m)
                    if (MayFollow(p2 < 0 ? NoStep : Step{p2, 1}, p < 0 ? NoStep : Step{p, 1},
                                  {m, 1}))
                        t.Allowed[p2 + 1][p + 1] |= 1u << m;
        return t;
    }();
    return tables;
}

// --- The search ---

constexpr int MaxPhase1 = 20;
constexpr int MaxTotal = 40;
// Longer second phases cost more than trying the next first phase.
constexpr int MaxPhase2 = 16;
// A node now reads a dozen children's bounds, so the clock and the stop are read this often.
constexpr std::uint64_t CheckInterval = 1024;

// One of the six starts: the position seen along one axis, or its inverse.
struct Variant {
    Colours Frame{}; // colours in the frame: the centres at home
    int Axis = 0;
    bool Inverse = false;
    int Twist = 0, Flip = 0, Slice = 0;
    CubiePlaces Places{};
};

class TwoPhase {
  public:
    TwoPhase(const NearOptimalTables& tables, const AnySolveOptions& options,
             const std::atomic<bool>* stop, const AnySolveProgress* progress)
        : t_(tables), options_(options), stop_(stop), progress_(progress), started_(Clock::now()) {}

    // Fills best_ (frame moves, for variant bestVariant_).
    void Run(const std::vector<Variant>& variants) {
        // A stop before the start ends it before the first solution, however quick that is.
        if (stop_ && stop_->load(std::memory_order_relaxed)) stopped_ = ended_ = true;
        for (int depth = 0; depth <= MaxPhase1 && !ended_; ++depth)
            for (const Variant& v : variants) {
                if (depth >= bestLength_ || ended_) return;
                variant_ = &v;
                depth1_ = depth;
                places_[0] = v.Places;
                placesValid_ = 0;
                if (depth == 0 ? v.Twist != 0 || v.Flip != 0 || v.Slice != 0
                               : Phase1Exceeds(v.Twist, v.Flip, v.Slice, depth))
                    continue;
                Phase1(v.Twist, v.Flip, v.Slice, 0, depth);
            }
    }

    bool HasSolution() const { return bestLength_ <= MaxTotal; }
    bool Stopped() const { return stopped_; }
    const std::vector<int>& Best() const { return best_; }
    const Variant* BestVariant() const { return bestVariant_; }
    std::uint64_t Nodes() const { return nodes_; }
    double FirstMs() const { return firstMs_; }

  private:
    bool CountNode() {
        if (++nodes_ % CheckInterval != 0) return ended_;
        if (stop_ && stop_->load(std::memory_order_relaxed)) stopped_ = ended_ = true;
        if (HasSolution() && ElapsedMs() >= options_.BudgetMs) ended_ = true;
        return ended_;
    }
    double ElapsedMs() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    }

    // Whether the phase-one bound exceeds left, cheapest table first.
    bool Phase1Exceeds(int tw, int fl, int sl, int left) const {
        const int n = t_.Slice.Size;
        return t_.TwistSlice[tw * n + sl] > left || t_.FlipSlice[fl * n + sl] > left ||
               t_.TwistFlip[tw * t_.Flip.Size + fl] > left;
    }

    // Searched only within its bound: children are pruned before they are entered.
    void Phase1(int tw, int fl, int sl, int depth, int left) {
        if (CountNode()) return;
        if (left == 0) {
            StartPhase2();
            return;
        }
        const int prev = depth > 0 ? moves1_[depth - 1] : -1;
        const int prev2 = depth > 1 ? moves1_[depth - 2] : -1;
        const std::uint32_t allowed = Follow().Allowed[prev2 + 1][prev + 1];
        // All children's coordinates and bounds first, so that their table reads overlap.
        int next[FrameMoveCount][3];
        std::int8_t moveOf[FrameMoveCount];
        int count = 0;
        const int n = t_.Slice.Size;
        for (int m = 0; m < FrameMoveCount; ++m) {
            if (!(allowed >> m & 1)) continue;
            int* c = next[count++];
            c[0] = t_.Twist.Next[tw * FrameMoveCount + m];
            c[1] = t_.Flip.Next[fl * FrameMoveCount + m];
            c[2] = t_.Slice.Next[sl * FrameMoveCount + m];
            moveOf[count - 1] = static_cast<std::int8_t>(m);
        }
        int bound[FrameMoveCount];
        if (left - 1 <= NearDepth + 2 && left - 1 > NearDepth) {
            const BitFilter& filter =
                left - 1 == NearDepth + 1 ? t_.Near.WithinSix : t_.Near.WithinSeven;
            // The pair tables first: what they let through the filter weeds out.
            for (int i = 0; i < count; ++i) {
                const int* c = next[i];
                bound[i] = std::max({t_.TwistSlice[c[0] * n + c[2]], t_.FlipSlice[c[1] * n + c[2]],
                                     t_.TwistFlip[c[0] * t_.Flip.Size + c[1]]});
            }
            for (int i = 0; i < count; ++i)
                if (bound[i] <= left - 1 &&
                    !filter.MayHold(t_.NearKey(next[i][0], next[i][1], next[i][2])))
                    bound[i] = left;
        } else if (left == 1) {
            // The subgroup itself is (0, 0, 0).
            for (int i = 0; i < count; ++i)
                bound[i] = next[i][0] != 0 || next[i][1] != 0 || next[i][2] != 0;
        } else if (left - 1 <= CloseDepth) {
            for (int i = 0; i < count; ++i)
                bound[i] = t_.Near.Close.DistanceOf(t_.NearKey(next[i][0], next[i][1], next[i][2]));
        } else if (left - 1 <= NearDepth) {
            for (int i = 0; i < count; ++i)
                bound[i] =
                    t_.Near.Within.DistanceOf(t_.NearKey(next[i][0], next[i][1], next[i][2]));
        } else {
            for (int i = 0; i < count; ++i) {
                const int* c = next[i];
                bound[i] = std::max({t_.TwistSlice[c[0] * n + c[2]], t_.FlipSlice[c[1] * n + c[2]],
                                     t_.TwistFlip[c[0] * t_.Flip.Size + c[1]]});
            }
        }
        for (int i = 0; i < count && !ended_; ++i) {
            if (bound[i] > left - 1) continue;
            const int m = moveOf[i];
            // Ending on a turn about the subgroup's own axis, or on a move twice: the start
            // before them was in the subgroup already.
            if (left == 1 && (AxisOf(m) == 0 || m == prev)) continue;
            moves1_[depth] = m;
            placesValid_ = std::min(placesValid_, depth);
            Phase1(next[i][0], next[i][1], next[i][2], depth + 1, left - 1);
        }
    }

    void StartPhase2() {
        const int room = std::min(std::min(bestLength_, MaxTotal + 1) - depth1_ - 1, MaxPhase2);
        if (room < 0) return;
        // The places after each move are kept, so a path shares its prefix's work.
        for (int k = placesValid_; k < depth1_; ++k) {
            const CubiePlaces& from = CubieMoves().From[moves1_[k]];
            for (int p = 0; p < CubieCount; ++p) places_[k + 1][p] = places_[k][from[p]];
        }
        placesValid_ = depth1_;
        const CubiePlaces& c = places_[depth1_];
        const int cRaw = PermOfPlaces(c, Corners()), lRaw = PermOfPlaces(c, LayerEdges()),
                  sRaw = PermOfPlaces(c, SliceEdges());
        if (cRaw < 0 || lRaw < 0 || sRaw < 0) return;
        const int cp = t_.CornerPerm.DenseOfRaw[cRaw], lp = t_.LayerPerm.DenseOfRaw[lRaw],
                  sp = t_.SlicePerm.DenseOfRaw[sRaw];
        const int start = Phase2Bound(cp, lp, sp);
        for (int bound = start; bound <= room && !ended_; ++bound) {
            steps2_.clear();
            if (Phase2(cp, lp, sp, bound)) {
                Record();
                return;
            }
        }
    }

    int Phase2Bound(int cp, int lp, int sp) const {
        return std::max(t_.CornerTable[t_.CornerShape().Index(cp, t_.LayerSplit.OfPerm[lp], sp)],
                        t_.LayerTable[t_.LayerShape().Index(lp, t_.CornerSplit.OfPerm[cp], sp)]);
    }

    // Entered only within its bound; like phase one, it reads its children's bounds together.
    bool Phase2(int cp, int lp, int sp, int left) {
        if (CountNode()) return false;
        if (cp == 0 && lp == 0 && sp == 0) return true;
        const std::size_t depth = steps2_.size();
        const Step prev = depth > 0     ? steps2_[depth - 1]
                          : depth1_ > 0 ? Step{moves1_[depth1_ - 1], 1}
                                        : NoStep;
        const Step prev2 = depth > 1    ? steps2_[depth - 2]
                           : depth == 1 ? (depth1_ > 0 ? Step{moves1_[depth1_ - 1], 1} : NoStep)
                                        : (depth1_ > 1 ? Step{moves1_[depth1_ - 2], 1} : NoStep);
        int next[Phase2StepCount][3];
        std::int8_t stepOf[Phase2StepCount];
        int bound[Phase2StepCount];
        int count = 0;
        for (int k = 0; k < Phase2StepCount; ++k) {
            const Step s = Phase2Steps[k];
            if (s.Times > left || !MayFollow(prev2, prev, s)) continue;
            int* c = next[count];
            c[0] = t_.CornerPerm.Next[cp * Phase2StepCount + k];
            c[1] = t_.LayerPerm.Next[lp * Phase2StepCount + k];
            c[2] = t_.SlicePerm.Next[sp * Phase2StepCount + k];
            stepOf[count++] = static_cast<std::int8_t>(k);
        }
        for (int i = 0; i < count; ++i) bound[i] = Phase2Bound(next[i][0], next[i][1], next[i][2]);
        for (int i = 0; i < count && !ended_; ++i) {
            const Step s = Phase2Steps[stepOf[i]];
            if (bound[i] > left - s.Times) continue;
            steps2_.push_back(s);
            if (Phase2(next[i][0], next[i][1], next[i][2], left - s.Times)) return true;
            steps2_.pop_back();
        }
        return false;
    }

    void Record() {
        best_.assign(moves1_.begin(), moves1_.begin() + depth1_);
        for (const Step& s : steps2_)
            for (int i = 0; i < s.Times; ++i) best_.push_back(s.Move);
        if (!HasSolution()) firstMs_ = ElapsedMs();
        bestLength_ = static_cast<int>(best_.size());
        bestVariant_ = variant_;
        if (progress_ && progress_->Improved) progress_->Improved(bestLength_);
        if (ElapsedMs() >= options_.BudgetMs) ended_ = true;
    }

    const NearOptimalTables& t_;
    const AnySolveOptions& options_;
    const std::atomic<bool>* stop_;
    const AnySolveProgress* progress_;
    Clock::time_point started_;
    std::uint64_t nodes_ = 0;
    bool ended_ = false, stopped_ = false;
    const Variant* variant_ = nullptr;
    int depth1_ = 0;
    std::array<int, MaxPhase1> moves1_{};
    std::array<CubiePlaces, MaxPhase1 + 1> places_{};
    int placesValid_ = 0; // places_[0..placesValid_] follow moves1_
    std::vector<Step> steps2_;
    std::vector<int> best_;
    int bestLength_ = MaxTotal + 1;
    const Variant* bestVariant_ = nullptr;
    double firstMs_ = 0;
};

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
    return t.Twist.DenseOfRaw[EncodeTwist(TwistMarkers(frame))] >= 0 &&
           t.Flip.DenseOfRaw[EncodeFlip(FlipMarkers(frame))] >= 0;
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
    const int tw = t.Twist.DenseOfRaw[EncodeTwist(TwistMarkers(frame))],
              fl = t.Flip.DenseOfRaw[EncodeFlip(FlipMarkers(frame))],
              sl = t.Slice.DenseOfRaw[EncodeSlice(SliceMarkers(frame))];
    if (tw < 0 || fl < 0 || sl < 0) return -1;
    return std::max({static_cast<int>(t.TwistSlice[tw * t.Slice.Size + sl]),
                     static_cast<int>(t.FlipSlice[fl * t.Slice.Size + sl]),
                     static_cast<int>(t.TwistFlip[tw * t.Flip.Size + fl]),
                     t.Near.BoundOf(t.NearKey(tw, fl, sl))});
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

LoadedTables<NearOptimalTables> LoadNearOptimalTables(const std::string& cacheFile, TableLoad mode,
                                                      const std::atomic<bool>* abandon) {
    return LoadTables<NearOptimalTables>(cacheFile, NearOptimalKind, mode, abandon, BuildTables);
}

TableFileKind NearOptimalTableKind() { return NearOptimalKind; }

std::uint64_t TableChecksum(const NearOptimalTables& tables) { return ChecksumOfTables(tables); }

AnySolveResult SolveAnyPosition(const NearOptimalTables& t, const ColourSnapshot& start,
                                const AnySolveOptions& options, const std::atomic<bool>* stop,
                                const AnySolveProgress* progress) {
    AnySolveResult result;
    for (std::int8_t c : start)
        if (c < 0 || c >= FaceCount) return result;
    if (CodesSolve(start, {})) return {AnyOutcome::AlreadySolved, {}, 0, 0};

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
            w->Twist = t.Twist.DenseOfRaw[EncodeTwist(TwistMarkers(w->Frame))];
            w->Flip = t.Flip.DenseOfRaw[EncodeFlip(FlipMarkers(w->Frame))];
            w->Slice = t.Slice.DenseOfRaw[EncodeSlice(SliceMarkers(w->Frame))];
            if (w->Twist < 0 || w->Flip < 0 || w->Slice < 0 || !CubiesAt(w->Frame, w->Places))
                return result;
        }
        variants.push_back(v);
        variants.push_back(inverse);
    }

    TwoPhase search(t, options, stop, progress);
    search.Run(variants);
    result.Nodes = search.Nodes();
    if (!search.HasSolution()) {
        result.Outcome = search.Stopped() ? AnyOutcome::Stopped : AnyOutcome::NotSolvable;
        return result;
    }
    const Variant& v = *search.BestVariant();
    std::vector<int> frameMoves = search.Best();
    if (v.Inverse) {
        std::reverse(frameMoves.begin(), frameMoves.end());
        for (int& m : frameMoves) m ^= 1;
    }
    int rotation = RotationForAxis(v.Axis);
    for (int m : frameMoves) {
        const ConvertedMove c = ConvertFrameMove(rotation, m);
        result.Moves.push_back(c.Code);
        rotation = c.NextRotation;
    }
    if (!CodesSolve(start, result.Moves)) return {AnyOutcome::NotSolvable, {}, result.Nodes, 0};
    result.Outcome = AnyOutcome::Found;
    result.FirstSolutionMs = search.FirstMs();
    return result;
}

} // namespace tesseron
