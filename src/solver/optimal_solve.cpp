// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/optimal_solve.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/moves.h"
#include "solver/cube_symmetry.h"
#include "solver/cubies.h"
#include "solver/facelet_permutation.h"
#include "solver/frame_moves.h"
#include "solver/table_file.h"

namespace tesseron {

namespace {

using Perm = FacePermutation;
using Colours = ColourSnapshot;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point started) {
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// --- The symmetries (solver/cube_symmetry.h) ---

Colours Seen(const Colours& frame, const Perm& symmetry) {
    Colours seen{};
    RenamedAfterCentres(Permuted(frame, symmetry), seen);
    return seen;
}

// --- Coordinates (frame colours: face f's colour is f, centres at home) ---
//
// Each coordinate is read off the colours, and made back into colours of some position that
// has it; its moves and symmetries are read off those colours turned or seen through a
// symmetry, so every table comes from the facelet permutations themselves.

// Per corner: the order of its three facelets, read about the corner, by the sign of their
// centres' determinant.
struct CornerHands {
    std::array<bool, CornerCount> RightHanded{};
};

CornerHands BuildCornerHands() {
    CornerHands t;
    for (int q = 0; q < CornerCount; ++q) {
        std::array<std::array<double, 3>, 3> centre{};
        for (int k = 0; k < 3; ++k) {
            const std::array<int, 3> c = FaceletCentre(FaceletsOf(q)[k]);
            for (int x = 0; x < 3; ++x) centre[k][x] = c[x];
        }
        const auto& a = centre;
        const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        t.RightHanded[q] = det > 0;
    }
    return t;
}

const CornerHands& Hands() {
    static const CornerHands hands = BuildCornerHands();
    return hands;
}

Colours SolvedFrame() {
    Colours c{};
    for (int i = 0; i < FaceletCount; ++i) c[i] = static_cast<std::int8_t>(FaceOf(i));
    return c;
}

// Twist: which facelet of each corner holds a y colour, base 3.
int EncodeTwist(const Colours& c) {
    int raw = 0;
    for (int p = CornerCount - 1; p >= 0; --p) {
        int k = 0;
        while (k < 2 && !IsYColour(c[FaceletsOf(p)[k]])) ++k;
        raw = raw * 3 + k;
    }
    return raw;
}
Colours DecodeTwist(int raw) {
    Colours c = SolvedFrame();
    for (int p = 0; p < CornerCount; ++p, raw /= 3)
        for (int k = 0; k < 3; ++k) c[FaceletsOf(p)[k]] = k == raw % 3 ? 1 : 0;
    return c;
}

// Flip: per edge position, whether its marked facelet (the y colour's, or on a middle-layer
// edge the x colour's) is not the good one, a bit each.
int EncodeFlip(const Colours& c) {
    int raw = 0;
    for (int e = 0; e < 12; ++e) {
        const auto& f = FaceletsOf(CornerCount + e);
        const bool layer = IsYColour(c[f[0]]) || IsYColour(c[f[1]]);
        const int marked = (layer ? IsYColour(c[f[1]]) : IsXColour(c[f[1]])) ? 1 : 0;
        if (marked != GoodFacelet(e)) raw |= 1 << e;
    }
    return raw;
}
// Slice: the edge positions holding the edges between the y faces, a bit each.
int EncodeSlice(const Colours& c) {
    int raw = 0;
    for (int e = 0; e < 12; ++e) {
        const auto& f = FaceletsOf(CornerCount + e);
        if (!IsYColour(c[f[0]]) && !IsYColour(c[f[1]])) raw |= 1 << e;
    }
    return raw;
}
// Both at once: a middle-layer edge as Front-Right, the others as Top-Right.
Colours DecodeFlipSlice(int flip, int slice) {
    Colours c = SolvedFrame();
    for (int e = 0; e < 12; ++e) {
        const auto& f = FaceletsOf(CornerCount + e);
        const int marked = GoodFacelet(e) ^ (flip >> e & 1);
        c[f[marked]] = (slice >> e & 1) ? 2 : 1;
        c[f[1 - marked]] = 0;
    }
    return c;
}

// Corner permutation: which corner sits at each corner position, by rank.
int EncodeCornerPerm(const Colours& c) {
    int perm[CornerCount];
    for (int p = 0; p < CornerCount; ++p) perm[p] = CubieAt(c, p);
    return PermutationRank(perm, CornerCount);
}
Colours DecodeCornerPerm(int rank) {
    int perm[CornerCount];
    PermutationOfRank(rank, CornerCount, perm);
    Colours c = SolvedFrame();
    for (int p = 0; p < CornerCount; ++p)
        for (int k = 0; k < 3; ++k)
            c[FaceletsOf(p)[k]] = static_cast<std::int8_t>(FaceOf(FaceletsOf(perm[p])[k]));
    return c;
}

using phase_one::Coordinate;
using phase_one::SymmetryClasses;

template <typename Encode, typename Decode>
Coordinate Discover(int rawCount, Encode encode, Decode decode, const BuildAbandon& abandon) {
    Coordinate c;
    c.DenseOfRaw.assign(static_cast<std::size_t>(rawCount), -1);
    const int solved = encode(SolvedFrame());
    c.RawOfDense.push_back(solved);
    c.DenseOfRaw[solved] = 0;
    for (std::size_t d = 0; d < c.RawOfDense.size(); ++d) {
        if (d % 1024 == 0) abandon.Poll();
        const Colours colours = decode(c.RawOfDense[d]);
        for (int m = 0; m < FrameMoveCount; ++m) {
            const int raw = encode(Permuted(colours, FrameMoveSource(m)));
            if (c.DenseOfRaw[raw] < 0) {
                c.DenseOfRaw[raw] = static_cast<int>(c.RawOfDense.size());
                c.RawOfDense.push_back(raw);
            }
            c.Next.push_back(static_cast<std::uint16_t>(c.DenseOfRaw[raw]));
        }
    }
    c.Size = static_cast<int>(c.RawOfDense.size());
    return c;
}

template <typename Conjugate>
SymmetryClasses Classify(int count, Conjugate conjugate, const BuildAbandon& abandon) {
    SymmetryClasses c;
    c.ClassSym.assign(static_cast<std::size_t>(count), 0xffffffffu);
    for (int v = 0; v < count; ++v) {
        if (v % 256 == 0) abandon.Poll();
        if (c.ClassSym[v] != 0xffffffffu) continue;
        const auto k = static_cast<std::uint32_t>(c.Representative.size());
        c.Representative.push_back(static_cast<std::uint32_t>(v));
        std::uint16_t stabiliser = 0;
        for (int s = 0; s < AxisSymmetryCount; ++s) {
            const int w = conjugate(v, s);
            if (w == v) stabiliser = static_cast<std::uint16_t>(stabiliser | 1 << s);
            if (c.ClassSym[w] == 0xffffffffu)
                c.ClassSym[w] = k << 4 | static_cast<std::uint32_t>(InverseSymmetry(s));
        }
        c.Stabiliser.push_back(stabiliser);
    }
    return c;
}

// --- The distance tables ---
//
// Entries (class, twist). A position is found by seeing its other coordinate through the
// symmetry that makes it its class's representative, and its twist through the same symmetry.
// The corners' table holds the distance at four bits (15 standing for 15 or more), the shared
// phase-one table (solver/phase_one_table.h) the distance modulo 3 at two.

template <int Bits> struct Cells {
    static constexpr int PerByte = 8 / Bits;
    static constexpr int Mask = (1 << Bits) - 1;
    static constexpr int Unreached = Mask; // every table starts with all bits set
    // The entry's value at distance d, and how deep the breadth-first search goes.
    static constexpr int Level(int d) { return Bits == 4 ? d : d % 3; }
    static constexpr int Deepest = Bits == 4 ? Mask - 1 : 30;

    static int Get(const std::vector<std::uint8_t>& t, std::size_t i) {
        return t[i / PerByte] >> static_cast<int>(i % PerByte) * Bits & Mask;
    }
    static void Set(std::vector<std::uint8_t>& t, std::size_t i, int value) {
        const int shift = static_cast<int>(i % PerByte) * Bits;
        t[i / PerByte] =
            static_cast<std::uint8_t>((t[i / PerByte] & ~(Mask << shift)) | value << shift);
    }
};
static_assert(Cells<2>::Unreached == phase_one::Unreached);

// A breadth-first search over the entries: forward from the frontier while it is small, backward
// (each unreached entry with a neighbour on the frontier) once it is not. A class's block of
// entries is read and written for all its twists at once, so most accesses stay in the cache.
// Modulo 3 the levels are still told apart: forward, a new entry gets the next level's value,
// never the one being expanded; backward, an unreached entry is at least one farther than the
// frontier, so a reached neighbour with the frontier's value is on it.
template <int Bits, typename ClassMove>
std::vector<std::uint8_t> SymmetricDistances(const Coordinate& twist,
                                             const std::vector<std::uint16_t>& twistConjugate,
                                             const SymmetryClasses& classes, ClassMove classMove,
                                             const BuildAbandon& abandon) {
    using C = Cells<Bits>;
    const int twists = twist.Size;
    const auto classCount = static_cast<int>(classes.Representative.size());
    const std::size_t total = static_cast<std::size_t>(classCount) * twists;
    std::vector<std::uint8_t> table((total + C::PerByte - 1) / C::PerByte, 0xff);
    // Per class, the depths it has entries of, a bit each (forward only).
    std::vector<std::uint32_t> depths(static_cast<std::size_t>(classCount), 0);
    C::Set(table, 0, 0);
    depths[0] = 1;
    std::size_t reached = 1, frontier = 1;
    std::vector<int> list;
    std::array<std::uint32_t, FrameMoveCount> moved{};
    for (int d = 0; d < C::Deepest && reached < total; ++d) {
        // Most unreached entries find a neighbour on a large frontier within a few moves.
        const bool backward = 4 * frontier > total - reached;
        const int level = C::Level(d), next = C::Level(d + 1);
        std::size_t found = 0;
        for (int c = 0; c < classCount; ++c) {
            if (c % 64 == 0) abandon.Poll();
            if (!backward && !(depths[c] >> d & 1)) continue;
            const std::size_t base = static_cast<std::size_t>(c) * twists;
            list.clear();
            const int wanted = backward ? C::Unreached : level;
            for (int w = 0; w < twists; ++w)
                if (C::Get(table, base + w) == wanted) list.push_back(w);
            if (list.empty()) continue;
            for (int m = 0; m < FrameMoveCount; ++m) {
                moved[m] = classMove(c, m);
                const std::size_t first =
                    static_cast<std::size_t>(moved[m] >> 4) * twists / C::PerByte;
                for (std::size_t at = 0; at < static_cast<std::size_t>(twists) / C::PerByte + 64;
                     at += 64)
                    __builtin_prefetch(table.data() + std::min(first + at, table.size() - 1));
            }
            for (int m = 0; m < FrameMoveCount && !list.empty(); ++m) {
                const std::uint32_t cs = moved[m];
                const std::size_t base1 = static_cast<std::size_t>(cs >> 4) * twists;
                const std::uint16_t* seen = &twistConjugate[(cs & 15) * twists];
                if (backward) {
                    std::size_t keep = 0;
                    for (int w : list) {
                        if (C::Get(table, base1 + seen[twist.Next[w * FrameMoveCount + m]]) ==
                            level) {
                            C::Set(table, base + w, next);
                            ++found;
                        } else {
                            list[keep++] = w;
                        }
                    }
                    list.resize(keep);
                    continue;
                }
                const std::uint16_t stabiliser = classes.Stabiliser[cs >> 4];
                const std::size_t before = found;
                for (int w : list) {
                    const int w1 = seen[twist.Next[w * FrameMoveCount + m]];
                    if (C::Get(table, base1 + w1) != C::Unreached) continue;
                    C::Set(table, base1 + w1, next);
                    ++found;
                    // A symmetric representative: its twists seen through its own symmetries
                    // are the same positions.
                    for (int u = 1; stabiliser > 1 && u < AxisSymmetryCount; ++u) {
                        if (!(stabiliser >> u & 1)) continue;
                        const std::size_t i = base1 + twistConjugate[u * twists + w1];
                        if (C::Get(table, i) != C::Unreached) continue;
                        C::Set(table, i, next);
                        ++found;
                    }
                }
                if (found != before) depths[cs >> 4] |= std::uint32_t{1} << (d + 1);
            }
        }
        reached += found;
        frontier = found;
        if (found == 0) break;
    }
    return table;
}

std::unique_ptr<PhaseOneTable> BuildPhaseOne(const BuildAbandon& abandon) {
    auto t = std::make_unique<PhaseOneTable>();
    t->Twist = Discover(6561, EncodeTwist, DecodeTwist, abandon);
    t->Flip = Discover(
        4096, EncodeFlip, [](int raw) { return DecodeFlipSlice(raw, 0); }, abandon);
    t->Slice = Discover(
        4096, EncodeSlice, [](int raw) { return DecodeFlipSlice(0, raw); }, abandon);
    t->TwistConjugate.resize(static_cast<std::size_t>(AxisSymmetryCount) * t->Twist.Size);
    for (int w = 0; w < t->Twist.Size; ++w) {
        const Colours c = DecodeTwist(t->Twist.RawOfDense[w]);
        for (int s = 0; s < AxisSymmetryCount; ++s)
            t->TwistConjugate[s * t->Twist.Size + w] = static_cast<std::uint16_t>(
                t->Twist.DenseOfRaw[EncodeTwist(Seen(c, SymmetrySource(s)))]);
    }
    const int slices = t->Slice.Size;
    t->FlipSlice = Classify(
        t->Flip.Size * slices,
        [&](int v, int s) {
            const Colours seen = Seen(
                DecodeFlipSlice(t->Flip.RawOfDense[v / slices], t->Slice.RawOfDense[v % slices]),
                SymmetrySource(s));
            return t->Flip.DenseOfRaw[EncodeFlip(seen)] * slices +
                   t->Slice.DenseOfRaw[EncodeSlice(seen)];
        },
        abandon);
    t->Distance = SymmetricDistances<2>(
        t->Twist, t->TwistConjugate, t->FlipSlice,
        [&](int c, int m) {
            const std::uint32_t v = t->FlipSlice.Representative[c];
            const int flip = t->Flip.Next[v / slices * FrameMoveCount + m];
            const int slice = t->Slice.Next[v % slices * FrameMoveCount + m];
            return t->FlipSlice.ClassSym[flip * slices + slice];
        },
        abandon);
    return t;
}

} // namespace

// Everything the optimal search reads, made once and then only read, by any thread.
struct OptimalTables {
    std::shared_ptr<const PhaseOneTable> PhaseOne; // its own file; not in this set's
    Coordinate CornerPerm;
    SymmetryClasses Corners;
    std::vector<std::uint8_t> CornerDepth;

    // Every array in the order of the table file: all of it is kept, so a read makes nothing.
    void Describe(TableLayout& layout) {
        CornerPerm.Describe(layout);
        Corners.Describe(layout);
        layout.Add(CornerDepth);
    }
};

namespace {

std::unique_ptr<OptimalTables> BuildTables(const PhaseOneTable& p, const BuildAbandon& abandon) {
    auto t = std::make_unique<OptimalTables>();
    t->CornerPerm = Discover(40320, EncodeCornerPerm, DecodeCornerPerm, abandon);
    t->Corners = Classify(
        t->CornerPerm.Size,
        [&](int v, int s) {
            return t->CornerPerm.DenseOfRaw[EncodeCornerPerm(
                Seen(DecodeCornerPerm(t->CornerPerm.RawOfDense[v]), SymmetrySource(s)))];
        },
        abandon);
    t->CornerDepth = SymmetricDistances<4>(
        p.Twist, p.TwistConjugate, t->Corners,
        [&](int c, int m) {
            return t->Corners
                .ClassSym[t->CornerPerm.Next[t->Corners.Representative[c] * FrameMoveCount + m]];
        },
        abandon);
    return t;
}

// --- The tables on disk ---
//
// The table files (solver/table_file.h) hold every array of OptimalTables::Describe and of
// PhaseOneTable::Describe. Each signature is the payload checksum of the tables this builder
// makes: a test builds them and compares, so a change to any table's making must come with a new
// signature here (and then every file cached before it is built afresh).

constexpr TableFileKind OptimalKind{"TSNOPTTB", 4, 0x1ac04766472fcf22};
constexpr TableFileKind PhaseOneKind{"TSNPH1TB", 1, 0x9109f9b6f571c2b4};

// --- The position ---

constexpr int MaxDepth = 40;
constexpr std::uint64_t CheckInterval = 4096;

// The coordinates seen along each axis with their exact phase-one distances (the corners once:
// their distance has no axis).
struct Node {
    std::array<std::uint16_t, 3> Twist, Flip, Slice;
    std::array<std::int8_t, 3> Phase1;
    std::uint16_t CornerPerm;
};

int Bound(const OptimalTables& t, const Node& n) {
    const int twists = t.PhaseOne->Twist.Size;
    const std::uint32_t cc = t.Corners.ClassSym[n.CornerPerm];
    const int h = Cells<4>::Get(t.CornerDepth,
                                static_cast<std::size_t>(cc >> 4) * twists +
                                    t.PhaseOne->TwistConjugate[(cc & 15) * twists + n.Twist[0]]);
    return std::max({h, static_cast<int>(n.Phase1[0]), static_cast<int>(n.Phase1[1]),
                     static_cast<int>(n.Phase1[2])});
}

// Whether the frame colours are a cube that turning the solved one gives: every cubie once,
// no corner mirrored, even parity, orientations that add up.
bool IsReachable(const Colours& frame) {
    CubiePlaces places{};
    if (!CubiesAt(frame, places)) return false;
    for (int p = 0; p < CornerCount; ++p) {
        const int q = places[p];
        // Read in one turning sense, the colours come in the corner's own cyclic order.
        const bool same = Hands().RightHanded[p] == Hands().RightHanded[q];
        int shift = 0;
        while (shift < 3 && frame[FaceletsOf(p)[shift]] != FaceOf(FaceletsOf(q)[0])) ++shift;
        for (int k = 1; k < 3; ++k) {
            const int at = same ? (shift + k) % 3 : (shift + 3 - k) % 3;
            if (frame[FaceletsOf(p)[at]] != FaceOf(FaceletsOf(q)[k])) return false;
        }
    }
    return HasEvenParity(places);
}

// The start's coordinates; false when the colours are no position of a real cube.
bool StartOf(const OptimalTables& t, const Colours& start, Colours& frame, Node& node) {
    for (std::int8_t c : start)
        if (c < 0 || c >= FaceCount) return false;
    if (!RenamedAfterCentres(start, frame) || !IsReachable(frame)) return false;
    const PhaseOneTable& p = *t.PhaseOne;
    for (int a = 0; a < 3; ++a) {
        int twist = 0, flip = 0, slice = 0;
        if (!PhaseOneCoordinates(p, Seen(frame, SymmetrySource(SymmetryAlongAxis(a))), twist, flip,
                                 slice))
            return false;
        node.Twist[a] = static_cast<std::uint16_t>(twist);
        node.Flip[a] = static_cast<std::uint16_t>(flip);
        node.Slice[a] = static_cast<std::uint16_t>(slice);
        node.Phase1[a] = static_cast<std::int8_t>(p.DistanceOf(twist, flip, slice));
    }
    node.CornerPerm = static_cast<std::uint16_t>(t.CornerPerm.DenseOfRaw[EncodeCornerPerm(frame)]);
    return true;
}

// --- The search ---

// Of a run of moves about one axis, one order and no cancelling (solver/frame_moves.h): every
// sequence left out has one no longer that is tried, so the first solution found is a shortest
// one.

class Optimal {
  public:
    Optimal(const OptimalTables& tables, const Colours& frame, const std::atomic<bool>* stop)
        : t_(tables), frame_(frame), stop_(stop) {
        for (int a = 0; a < 3; ++a)
            for (int m = 0; m < FrameMoveCount; ++m)
                along_[a][m] = ConjugateFrameMove(SymmetryAlongAxis(a), m);
    }

    // The shortest frame moves, or false when stopped.
    bool Run(const Node& start, const SolveProgress* progress, std::vector<int>& moves) {
        for (int bound = Bound(t_, start); bound < MaxDepth; ++bound) {
            if (progress && progress->Improved) progress->Improved(bound);
            if (Search(start, 0, bound)) {
                moves.assign(moves_.begin(), moves_.begin() + bound);
                return true;
            }
            if (stopped_) return false;
        }
        return false; // never: no position is that far
    }
    std::uint64_t Nodes() const { return nodes_; }

  private:
    bool Search(const Node& n, int depth, int bound) {
        if (++nodes_ % CheckInterval == 0 && stop_ && stop_->load(std::memory_order_relaxed))
            stopped_ = true;
        if (stopped_) return false;
        const int h = Bound(t_, n);
        if (h > bound - depth) return false;
        if (depth == bound) return h == 0 && SolvesFrame(depth);
        const int prev = depth > 0 ? moves_[depth - 1] : NoMove;
        const int prev2 = depth > 1 ? moves_[depth - 2] : NoMove;
        for (int m = 0; m < FrameMoveCount; ++m) {
            if (!FrameMoveMayFollow(prev2, prev, m)) continue;
            Node next;
            const PhaseOneTable& p = *t_.PhaseOne;
            for (int a = 0; a < 3; ++a) {
                const int k = along_[a][m];
                next.Twist[a] = p.Twist.Next[n.Twist[a] * FrameMoveCount + k];
                next.Flip[a] = p.Flip.Next[n.Flip[a] * FrameMoveCount + k];
                next.Slice[a] = p.Slice.Next[n.Slice[a] * FrameMoveCount + k];
                next.Phase1[a] = static_cast<std::int8_t>(phase_one::ChildDistance(
                    n.Phase1[a], p.Mod3(next.Twist[a], next.Flip[a], next.Slice[a])));
            }
            next.CornerPerm = t_.CornerPerm.Next[n.CornerPerm * FrameMoveCount + m];
            moves_[depth] = m;
            if (Search(next, depth + 1, bound)) return true;
            if (stopped_) return false;
        }
        return false;
    }

    bool SolvesFrame(int length) const {
        Colours c = frame_;
        for (int k = 0; k < length; ++k) c = Permuted(c, FrameMoveSource(moves_[k]));
        return c == SolvedFrame();
    }

    const OptimalTables& t_;
    Colours frame_;
    const std::atomic<bool>* stop_;
    std::array<std::array<int, FrameMoveCount>, 3> along_{};
    std::array<int, MaxDepth> moves_{};
    std::uint64_t nodes_ = 0;
    bool stopped_ = false;
};

} // namespace

SolveResult SolveOptimally(const OptimalTables& t, const ColourSnapshot& start,
                           const std::atomic<bool>* stop, const SolveProgress* progress) {
    SolveResult result;
    for (std::int8_t c : start)
        if (c < 0 || c >= FaceCount) return result;
    if (CodesSolve(start, {})) return {SolveOutcome::AlreadySolved, {}, 0, 0};
    Colours frame{};
    Node node{};
    if (!StartOf(t, start, frame, node)) return result;
    const auto started = Clock::now();
    Optimal search(t, frame, stop);
    std::vector<int> frameMoves;
    const bool found = search.Run(node, progress, frameMoves);
    result.FirstSolutionMs = MsSince(started);
    result.Nodes = search.Nodes();
    if (!found) return {SolveOutcome::Stopped, {}, result.Nodes, 0};
    result.Moves = CodesOfFrameMoves(0, frameMoves);
    if (!CodesSolve(start, result.Moves)) return {SolveOutcome::NotSolvable, {}, result.Nodes, 0};
    result.Outcome = SolveOutcome::Found;
    return result;
}

LoadedTables<OptimalTables> LoadOptimalTables(const std::string& cacheFile, TableLoad mode,
                                              const std::atomic<bool>* abandon,
                                              std::shared_ptr<const PhaseOneTable> phaseOne) {
    LoadedTables<PhaseOneTable> shared{std::move(phaseOne), {}};
    const bool given = shared.Tables != nullptr;
    if (!given) shared = LoadPhaseOneTable(PhaseOneTableBeside(cacheFile), mode, abandon);
    if (!shared.Tables) return {};
    const PhaseOneTable& p = *shared.Tables;
    LoadedTables<OptimalTables> own = LoadTables<OptimalTables>(
        cacheFile, OptimalKind, mode, abandon,
        [&p](const BuildAbandon& a) { return BuildTables(p, a); },
        [&shared](OptimalTables& t) { t.PhaseOne = shared.Tables; });
    if (own.Tables && !given) own.Figures = WithPhaseOne(own.Figures, shared.Figures);
    return own;
}

TableFileKind OptimalTableKind() { return OptimalKind; }

std::uint64_t TableChecksum(const OptimalTables& tables) { return ChecksumOfTables(tables); }

const std::shared_ptr<const PhaseOneTable>& PhaseOneOf(const OptimalTables& tables) {
    return tables.PhaseOne;
}

// --- The shared phase-one table ---

int PhaseOneTable::DistanceOf(int twist, int flip, int slice) const {
    int d = 0;
    // A neighbour one nearer is the one whose entry is one less modulo 3.
    while (twist != 0 || flip != 0 || slice != 0) {
        const int wanted = (Mod3(twist, flip, slice) + 2) % 3;
        int m = 0;
        for (; m < FrameMoveCount; ++m) {
            const int tw = Twist.Next[twist * FrameMoveCount + m],
                      fl = Flip.Next[flip * FrameMoveCount + m],
                      sl = Slice.Next[slice * FrameMoveCount + m];
            if (Mod3(tw, fl, sl) == wanted) {
                twist = tw, flip = fl, slice = sl;
                break;
            }
        }
        if (m == FrameMoveCount) return -1; // never, for a table that reads back whole
        ++d;
    }
    return d;
}

bool PhaseOneCoordinates(const PhaseOneTable& t, const ColourSnapshot& frame, int& twist, int& flip,
                         int& slice) {
    twist = t.Twist.DenseOfRaw[EncodeTwist(frame)];
    flip = t.Flip.DenseOfRaw[EncodeFlip(frame)];
    slice = t.Slice.DenseOfRaw[EncodeSlice(frame)];
    return twist >= 0 && flip >= 0 && slice >= 0;
}

LoadedTables<PhaseOneTable> LoadPhaseOneTable(const std::string& cacheFile, TableLoad mode,
                                              const std::atomic<bool>* abandon) {
    return LoadTables<PhaseOneTable>(cacheFile, PhaseOneKind, mode, abandon, BuildPhaseOne);
}

std::string PhaseOneTableBeside(const std::string& cacheFile) {
    if (cacheFile.empty()) return {};
    return (std::filesystem::path(cacheFile).parent_path() / PhaseOneTableFileName).string();
}

TableFileKind PhaseOneTableKind() { return PhaseOneKind; }

std::uint64_t TableChecksum(const PhaseOneTable& table) { return ChecksumOfTables(table); }

TableFigures WithPhaseOne(const TableFigures& own, const TableFigures& phaseOne) {
    TableFigures both{own.Ms + phaseOne.Ms, own.Bytes + phaseOne.Bytes, TableSource::ReadFromCache};
    for (TableSource s : {own.Source, phaseOne.Source}) {
        if (s == TableSource::Built) both.Source = TableSource::Built;
        if (s == TableSource::BuiltAndCached && both.Source != TableSource::Built)
            both.Source = TableSource::BuiltAndCached;
    }
    return both;
}

int OptimalLowerBound(const OptimalTables& t, const ColourSnapshot& start) {
    Colours frame{};
    Node node{};
    if (!StartOf(t, start, frame, node)) return -1;
    return Bound(t, node);
}

} // namespace tesseron
