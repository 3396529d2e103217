// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The near-optimal search's tables (solver/any_solve.h), for its own files: phase one reads the
// exact phase-one table it shares with the optimal search (solver/phase_one_table.h, its own
// coordinates and file); its own are phase two's coordinates' move tables, the classes of the
// permutations under the 16 symmetries that keep the y axis, and phase two's tables over them.
// Made once by the build of near_optimal_tables.cpp (or read back whole), then only read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "solver/cube_symmetry.h"
#include "solver/near_optimal_coordinates.h"
#include "solver/phase_one_table.h"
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

} // namespace tesseron::near_optimal

namespace tesseron {

// Everything the near-optimal search reads, made once and then only read, by any thread.
struct NearOptimalTables {
    std::shared_ptr<const PhaseOneTable> PhaseOne;             // its own file; not in this set's
    near_optimal::Coordinate CornerPerm, LayerPerm, SlicePerm; // under the phase-two steps
    // Phase two: each permutation up to symmetry with the other's split and the middle layer.
    std::vector<std::uint8_t> CornerTable, LayerTable;
    std::vector<std::uint8_t> SliceImages;
    near_optimal::SymClasses CornerClasses, LayerClasses;
    near_optimal::Split CornerSplit, LayerSplit;

    near_optimal::SymTable CornerShape() const {
        return {&CornerPerm, &CornerClasses, &LayerSplit, &SlicePerm, &SliceImages};
    }
    near_optimal::SymTable LayerShape() const {
        return {&LayerPerm, &LayerClasses, &CornerSplit, &SlicePerm, &SliceImages};
    }

    // Every array in the order of the table file: all of it is kept, so a read makes nothing.
    void Describe(TableLayout& layout) {
        for (near_optimal::Coordinate* c : {&CornerPerm, &LayerPerm, &SlicePerm})
            c->Describe(layout);
        for (auto* d : {&CornerTable, &LayerTable}) layout.Add(*d);
        layout.Add(SliceImages);
        for (near_optimal::SymClasses* c : {&CornerClasses, &LayerClasses}) c->Describe(layout);
        for (near_optimal::Split* c : {&CornerSplit, &LayerSplit}) c->Describe(layout);
    }
};

} // namespace tesseron
