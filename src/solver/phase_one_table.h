// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact distance of every position to the two-phase search's subgroup (corners and edges
// oriented, the four middle-layer edges of the y axis in their layer), in the frame moves of
// solver/frame_moves.h. One table serves both searches: the optimal one reads it along each of
// the three axes as a lower bound, the near-optimal one as its phase one's exact distance.
//
// Entries are (flip-slice class under the 16 symmetries that keep the y axis, twist seen
// through the symmetry that makes the flip-slice its class's representative), two bits each
// holding the distance modulo 3: one move changes the distance by at most one, so a child's
// distance is decoded from its parent's, and a start's by walking down to the subgroup.
// 64430 classes x 2187 twists: 35.2 MB, and the class index 4.1 MB.
//
// It is made by the optimal search's builder (solver/optimal_solve.cpp), whose coordinates and
// symmetry classes it shares, and kept in a cache file of its own beside either search's.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/facelet.h"
#include "solver/frame_moves.h"
#include "solver/table_file.h"

namespace tesseron {

namespace phase_one {

// A coordinate reached from the solved cube (dense 0), renumbered densely in order of discovery.
struct Coordinate {
    std::vector<int> DenseOfRaw; // -1: not reachable
    std::vector<int> RawOfDense;
    std::vector<std::uint16_t> Next; // [dense * FrameMoveCount + move]
    int Size = 0;

    void Describe(TableLayout& layout) {
        for (auto* v : {&DenseOfRaw, &RawOfDense}) layout.Add(*v);
        layout.Add(Next);
        layout.AddValue(Size);
    }
};

// Classes of a coordinate under the 16 symmetries that keep the y axis.
struct SymmetryClasses {
    std::vector<std::uint32_t> ClassSym; // per value: class << 4 | the symmetry seeing it as
                                         // the class's representative
    std::vector<std::uint32_t> Representative;
    std::vector<std::uint16_t> Stabiliser; // the symmetries that see it as itself, a bit each

    void Describe(TableLayout& layout) {
        for (auto* v : {&ClassSym, &Representative}) layout.Add(*v);
        layout.Add(Stabiliser);
    }
};

// Two bits an entry: the distance modulo 3, or Unreached (while the table is built only).
constexpr int Unreached = 3;

// The distance of a child from its parent's and its own entry.
inline int ChildDistance(int parent, int mod3) {
    // parent - 1, parent or parent + 1: the one with this remainder.
    return parent - 1 + (mod3 + 4 - parent % 3) % 3;
}

} // namespace phase_one

// Made once (LoadPhaseOneTable), then only read, so one table serves every search on any thread.
struct PhaseOneTable {
    phase_one::Coordinate Twist, Flip, Slice;  // under the 18 frame moves; the subgroup is 0, 0, 0
    std::vector<std::uint16_t> TwistConjugate; // [symmetry * Twist.Size + twist]
    phase_one::SymmetryClasses FlipSlice;      // over flip * Slice.Size + slice
    std::vector<std::uint8_t> Distance;        // four entries a byte

    // The entry of a position: its distance modulo 3.
    int Mod3(int twist, int flip, int slice) const {
        const std::uint32_t cs = FlipSlice.ClassSym[flip * Slice.Size + slice];
        return Mod3At(static_cast<std::size_t>(cs >> 4) * Twist.Size +
                      TwistConjugate[(cs & 15) * Twist.Size + twist]);
    }
    int Mod3At(std::size_t entry) const { return Distance[entry >> 2] >> (entry & 3) * 2 & 3; }
    // The exact distance, walked down to the subgroup (some 200 reads).
    int DistanceOf(int twist, int flip, int slice) const;

    // Every array in the order of the table file: all of it is kept, so a read makes nothing.
    void Describe(TableLayout& layout) {
        for (phase_one::Coordinate* c : {&Twist, &Flip, &Slice}) c->Describe(layout);
        layout.Add(TwistConjugate);
        FlipSlice.Describe(layout);
        layout.Add(Distance);
    }
};

// The position's coordinates, read off frame colours (centres at home, colour f on face f);
// false when they are no orientation of a real cube.
bool PhaseOneCoordinates(const PhaseOneTable& table, const ColourSnapshot& frame, int& twist,
                         int& flip, int& slice);

// As the searches' own tables: read from the cache file (none when empty), or built (some
// seconds) and written there.
LoadedTables<PhaseOneTable> LoadPhaseOneTable(const std::string& cacheFile,
                                              TableLoad mode = TableLoad::ReadOrBuild,
                                              const std::atomic<bool>* abandon = nullptr);
constexpr const char* PhaseOneTableFileName = "phase-one-table.bin";
// Its file beside another table file (empty beside none).
std::string PhaseOneTableBeside(const std::string& cacheFile);

// For the table's signature test: what its file must be, and the checksum of a table.
TableFileKind PhaseOneTableKind();
std::uint64_t TableChecksum(const PhaseOneTable& table);

// A set of tables that reads the shared one: the figures of both together.
TableFigures WithPhaseOne(const TableFigures& own, const TableFigures& phaseOne);

} // namespace tesseron
