// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: move tables and distance tables; the symmetries that keep the y axis; the whole
// build; the tables on disk.

#include "solver/near_optimal_tables.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "solver/any_solve.h"
#include "solver/frame_moves.h"

namespace tesseron {

namespace near_optimal {

namespace {

// --- Move tables and distance tables ---

// A build polls its abandon flag this often in its longest loops: some tens of microseconds.
constexpr std::size_t PollInterval = 1 << 16;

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

std::unique_ptr<NearOptimalTables> BuildTables(const BuildAbandon& abandon) {
    auto t = std::make_unique<NearOptimalTables>();
    std::vector<Perm> steps;
    for (const Step& s : Phase2Steps) steps.push_back(StepSource(s));
    const auto permCoordinate = [&](Group g, int count) {
        return Discover(
            count, 0, steps, [g](const Markers& m) { return EncodePerm(m, g); },
            [g](int raw) { return DecodePerm(raw, g); }, abandon);
    };
    t->CornerPerm = permCoordinate(Corners(), 40320);
    t->LayerPerm = permCoordinate(LayerEdges(), 40320);
    t->SlicePerm = permCoordinate(SliceEdges(), 24);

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

} // namespace

} // namespace near_optimal

// --- The tables on disk ---
//
// The table file (solver/table_file.h) holds every array of NearOptimalTables::Describe. The
// signature is the payload checksum of the tables this builder makes: a test builds them and
// compares, so a change to any table's making must come with a new signature here (and then
// every file cached before it is built afresh).

constexpr TableFileKind NearOptimalKind{"TSNANYTB", 6, 0x42bb5b2b9a571058};

LoadedTables<NearOptimalTables>
LoadNearOptimalTables(const std::string& cacheFile, TableLoad mode,
                      const std::atomic<bool>* abandon,
                      std::shared_ptr<const PhaseOneTable> phaseOne) {
    LoadedTables<PhaseOneTable> shared{std::move(phaseOne), {}};
    const bool given = shared.Tables != nullptr;
    if (!given) shared = LoadPhaseOneTable(PhaseOneTableBeside(cacheFile), mode, abandon);
    if (!shared.Tables) return {};
    LoadedTables<NearOptimalTables> own = LoadTables<NearOptimalTables>(
        cacheFile, NearOptimalKind, mode, abandon, near_optimal::BuildTables,
        [&shared](NearOptimalTables& t) { t.PhaseOne = shared.Tables; });
    if (own.Tables && !given) own.Figures = WithPhaseOne(own.Figures, shared.Figures);
    return own;
}

TableFileKind NearOptimalTableKind() { return NearOptimalKind; }

std::uint64_t TableChecksum(const NearOptimalTables& tables) { return ChecksumOfTables(tables); }

const std::shared_ptr<const PhaseOneTable>& PhaseOneOf(const NearOptimalTables& tables) {
    return tables.PhaseOne;
}

} // namespace tesseron
