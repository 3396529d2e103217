// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The near-optimal search's tables (solver/any_solve.h), for its own files: the coordinates' move
// tables, the pair distance tables of phase one and the exact distances near its end, the classes
// of the permutations under the 16 symmetries that keep the y axis, and phase two's tables over
// them. Made once by the build of near_optimal_tables.cpp (or read back whole), then only read.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/cube_symmetry.h"
#include "solver/near_optimal_coordinates.h"
#include "solver/table_file.h"

namespace tesseron::near_optimal {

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

} // namespace tesseron::near_optimal

namespace tesseron {

// Everything the near-optimal search reads, made once and then only read, by any thread.
struct NearOptimalTables {
    near_optimal::Coordinate Twist, Flip, Slice;               // under the 18 frame moves
    near_optimal::Coordinate CornerPerm, LayerPerm, SlicePerm; // under the phase-two steps
    std::vector<std::uint8_t> TwistSlice, FlipSlice, TwistFlip;
    // Phase two: each permutation up to symmetry with the other's split and the middle layer.
    std::vector<std::uint8_t> CornerTable, LayerTable;
    near_optimal::NearTable Near;
    std::vector<std::uint8_t> SliceImages;
    near_optimal::SymClasses CornerClasses, LayerClasses;
    near_optimal::Split CornerSplit, LayerSplit;

    std::uint32_t NearKey(int tw, int fl, int sl) const {
        return (static_cast<std::uint32_t>(tw) * Flip.Size + static_cast<std::uint32_t>(fl)) *
                   static_cast<std::uint32_t>(Slice.Size) +
               static_cast<std::uint32_t>(sl);
    }

    near_optimal::SymTable CornerShape() const {
        return {&CornerPerm, &CornerClasses, &LayerSplit, &SlicePerm, &SliceImages};
    }
    near_optimal::SymTable LayerShape() const {
        return {&LayerPerm, &LayerClasses, &CornerSplit, &SlicePerm, &SliceImages};
    }

    // Every array in the order of the table file: all of it is kept, so a read makes nothing.
    void Describe(TableLayout& layout) {
        for (near_optimal::Coordinate* c :
             {&Twist, &Flip, &Slice, &CornerPerm, &LayerPerm, &SlicePerm})
            c->Describe(layout);
        for (auto* d : {&TwistSlice, &FlipSlice, &TwistFlip, &CornerTable, &LayerTable})
            layout.Add(*d);
        Near.Describe(layout);
        layout.Add(SliceImages);
        for (near_optimal::SymClasses* c : {&CornerClasses, &LayerClasses}) c->Describe(layout);
        for (near_optimal::Split* c : {&CornerSplit, &LayerSplit}) c->Describe(layout);
    }
};

} // namespace tesseron
