// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/search.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "model/moves.h"

namespace tesseron {

namespace {

// --- Turning a copy of the colours ---

using Colours = ColourSnapshot;

// After move m, facelet i holds the colour that facelet MoveSources()[m][i] held before. Read
// off ApplyMove on a cube whose colour byte i is i: a move only carries colours from place to
// place, so this turns any colours exactly as ApplyMove does, without touching the corners.
using Sources = std::array<std::int8_t, FaceletCount>;

const std::array<Sources, MoveCodeCount>& MoveSources() {
    static const std::array<Sources, MoveCodeCount> sources = [] {
        std::array<Sources, MoveCodeCount> table{};
        for (int m = 0; m < MoveCodeCount; ++m) {
            FaceletArray cube;
            BuildSolved(cube);
            for (int i = 0; i < FaceletCount; ++i)
                cube.Records[i].Colour = static_cast<std::int8_t>(i);
            ApplyMove(cube, m);
            table[m] = ColoursOf(cube);
        }
        return table;
    }();
    return sources;
}

void Turn(const Colours& from, int move, Colours& to) {
    const Sources& source = MoveSources()[move];
    for (int i = 0; i < FaceletCount; ++i) to[i] = from[source[i]];
}

// Through plain pointers: the reference turns every candidate, and the tests run it in an
// unoptimised build too.
void Turn(const FaceletArray& from, int move, FaceletArray& to) {
    const std::int8_t* source = MoveSources()[move].data();
    const Facelet* in = from.Records.data();
    Facelet* out = to.Records.data();
    for (int i = 0; i < FaceletCount; ++i) out[i].Colour = in[source[i]].Colour;
}

FaceletArray CubeOf(const Colours& colours) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int i = 0; i < FaceletCount; ++i) cube.Records[i].Colour = colours[i];
    return cube;
}

// --- What both searches share ---

// Whether next may follow prev2, prev (NoMove before the first move) in a candidate. Leaves
// out only sequences that cannot be the answer: a move beside its own inverse and three equal
// moves in a row are never in a shortest solution (taking out the pair, or turning the three
// into the inverse, shortens it), and two moves about the same axis with the second on a lower
// slice commute, so swapped they give the same position earlier in counting order.
bool MayFollow(int prev2, int prev, int next) {
    if (prev == NoMove) return true;
    if ((prev ^ next) == 1) return false;
    if (next == prev && prev == prev2) return false;
    const bool sameAxis = prev / 6 == next / 6;
    return !(sameAxis && next / 2 < prev / 2);
}

// Checking the flag costs an atomic load; every so many candidates is often enough.
constexpr std::uint64_t StopCheckInterval = 1024;

// Counting, stopping and progress of one search.
class Run {
  public:
    Run(const std::atomic<bool>* stop, const SearchProgress* progress)
        : stop_(stop), progress_(progress) {}

    bool StopRequested() {
        if (stop_ && stop_->load(std::memory_order_relaxed)) stopped_ = true;
        return stopped_;
    }
    // Counts one candidate; true when the search must end.
    bool CountCandidate() {
        ++tested_;
        return tested_ % StopCheckInterval == 0 && StopRequested();
    }
    bool Stopped() const { return stopped_; }

    void LengthStarted(int length) const {
        if (progress_ && progress_->LengthStarted) progress_->LengthStarted(length);
    }
    void FirstMove(int move) const {
        if (progress_ && progress_->FirstMove) progress_->FirstMove(move);
    }

    SearchResult Found(std::vector<int> moves) const {
        return {SearchOutcome::Found, std::move(moves), tested_};
    }
    // No solution up to the longest length, or a stop.
    SearchResult Ended() const {
        return {stopped_ ? SearchOutcome::Stopped : SearchOutcome::NotFound, {}, tested_};
    }

  private:
    const std::atomic<bool>* stop_;
    const SearchProgress* progress_;
    std::uint64_t tested_ = 0;
    bool stopped_ = false;
};

// --- The reference ---

class ReferenceSearch {
  public:
    ReferenceSearch(const Colours& start, Run& run) : run_(run) { cubes_.fill(CubeOf(start)); }

    // Tries the sequences of exactly this length; true when one solves the cube (Moves() holds
    // it) or the search must stop.
    bool TryLength(int length) {
        length_ = length;
        return Extend(0);
    }
    std::vector<int> Moves() const { return {moves_.begin(), moves_.begin() + length_}; }

  private:
    bool Extend(int depth) {
        // Never true (depth < length_ <= MaxSolutionLength); it lets the compiler see that the
        // indices below stay inside the arrays when it inlines the recursion.
        if (depth >= MaxSolutionLength) return false;
        const int prev = depth > 0 ? moves_[depth - 1] : NoMove;
        const int prev2 = depth > 1 ? moves_[depth - 2] : NoMove;
        for (int m = 0; m < MoveCodeCount; ++m) {
            if (!MayFollow(prev2, prev, m)) continue;
            if (depth == 0) run_.FirstMove(m);
            moves_[depth] = m;
            Turn(cubes_[depth], m, cubes_[depth + 1]);
            if (depth + 1 < length_) {
                if (Extend(depth + 1)) return true;
            } else {
                if (run_.CountCandidate()) return true;
                if (IsSolved(cubes_[depth + 1])) return true;
            }
        }
        return false;
    }

    Run& run_;
    int length_ = 0;
    std::array<int, MaxSolutionLength> moves_{};
    // cubes_[k]: the start after the first k moves of the candidate.
    std::array<FaceletArray, MaxSolutionLength + 1> cubes_;
};

// --- The program's search: tables of suffixes ---
//
// Why a lookup gives exactly the reference's answer, for a start X with nine stickers of each
// colour 0..5 (every position of a real cube):
// - A move carries colours from place to place, and IsSolved only compares colours, so
//   relabelling the colours (any one-to-one map) commutes with the moves and keeps IsSolved.
// - With nine of each colour, the five uniform faces IsSolved asks for hold five different
//   colours and leave the sixth to face 5; so IsSolved(Y) holds exactly when Y is the solved
//   cube S relabelled.
// - A move carries the centres' colours to centres, so S after any moves shows six different
//   colours on its six centres, and so does any relabelling of it. Canonical relabels a
//   position whose centres show six different colours after them (the colour of the k-th
//   centre becomes k), which only a relabelling of the same position matches; others are no
//   relabelled S after moves, and Canonical gives nothing for them.
// So X after s is solved exactly when X is (S after the inverse of s) relabelled, that is when
// Canonical(X) is Canonical(S after the inverse of s). Table j maps that value to the first s
// of exactly j moves in counting order. A sequence of L = 4..6 moves is a prefix of L - 3 moves
// (the slower digits) and a suffix of three, so the first solution of length L has the first
// prefix that has any solving suffix, and then the table's suffix. Prefixes are left out by the
// reference's rules, which the first shortest solution obeys within its prefix too.

constexpr int SuffixLength = 3;

// Three bits a sticker, 21 stickers a word.
using PackedPosition = std::array<std::uint64_t, 3>;
constexpr int StickersPerWord = 21;

std::size_t PackedHash(const PackedPosition& p) {
    std::uint64_t h = p[0] * 0x9e3779b97f4a7c15ULL;
    h = (h ^ (h >> 29) ^ p[1]) * 0xbf58476d1ce4e5b9ULL;
    h = (h ^ (h >> 31) ^ p[2]) * 0x94d049bb133111ebULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

// The six centre facelets, in order.
const std::array<int, FaceCount>& CentreFacelets() {
    static const std::array<int, FaceCount> centres = [] {
        std::array<int, FaceCount> found{};
        for (int i = 0, k = 0; i < FaceletCount; ++i)
            if (FaceletCubieTable[i] == -1) found[k++] = i;
        return found;
    }();
    return centres;
}

// Only for colours 0..5, which the nine-of-each test ensures.
std::optional<PackedPosition> Canonical(const Colours& colours) {
    std::array<std::uint8_t, 8> label{};
    std::uint32_t seen = 0;
    for (int k = 0; k < FaceCount; ++k) {
        const int c = colours[CentreFacelets()[k]];
        seen |= 1u << c;
        label[c] = static_cast<std::uint8_t>(k);
    }
    if (seen != (1u << FaceCount) - 1) return std::nullopt;
    // Each sticker's bits are placed on their own, not shifted along a chain.
    PackedPosition packed{};
    for (int w = 0; w < 3; ++w) {
        const int first = w * StickersPerWord;
        const int end = std::min(first + StickersPerWord, FaceletCount);
        std::uint64_t word = 0;
        for (int i = first; i < end; ++i)
            word |= static_cast<std::uint64_t>(label[colours[i]]) << (3 * (i - first));
        packed[w] = word;
    }
    return packed;
}

bool HasNineOfEachColour(const Colours& colours) {
    std::array<int, FaceCount> count{};
    for (std::int8_t c : colours) {
        if (c < 0 || c >= FaceCount) return false;
        ++count[c];
    }
    for (int n : count)
        if (n != 9) return false;
    return true;
}

using Suffix = std::array<std::int8_t, SuffixLength>;
// Positions to the first suffix that reaches them: the positions side by side in the order they
// came, and an index of open addressing with linear probing over them. Small, because the
// tables are made afresh by every process that searches and each new page of memory costs it
// a page fault.
class SuffixTable {
  public:
    void Reserve(std::size_t entries) {
        std::size_t size = 16;
        while (size < entries + entries / 3) size *= 2;
        index_.assign(size, 0);
        mask_ = size - 1;
        keys_.reserve(entries);
        moves_.reserve(entries);
    }
    // Keeps the suffix added first for a position.
    void AddFirst(const PackedPosition& key, const Suffix& moves) {
        std::uint16_t& slot = index_[SlotOf(key)];
        if (slot != 0) return;
        keys_.push_back(key);
        moves_.push_back(moves);
        slot = static_cast<std::uint16_t>(keys_.size());
    }
    const Suffix* Find(const PackedPosition& key) const {
        const std::uint16_t slot = index_[SlotOf(key)];
        return slot != 0 ? &moves_[slot - 1] : nullptr;
    }

  private:
    // The key's slot, or the free one where it belongs; the index is never full.
    std::size_t SlotOf(const PackedPosition& key) const {
        for (std::size_t i = PackedHash(key) & mask_;; i = (i + 1) & mask_) {
            const std::uint16_t slot = index_[i];
            if (slot == 0 || keys_[slot - 1] == key) return i;
        }
    }

    // Entry k + 1 of the index is keys_[k] and moves_[k]; 0 is a free slot.
    std::vector<std::uint16_t> index_;
    std::vector<PackedPosition> keys_;
    std::vector<Suffix> moves_;
    std::size_t mask_ = 0;
};

// Tables 1..SuffixLength (index 0 unused).
using SuffixTables = std::array<SuffixTable, SuffixLength + 1>;

// Suffixes that break the reference's rules within themselves are left out of the tables, which
// changes no answer: the first suffix of a position in counting order never has two same-axis
// moves the wrong way round (swapped, they come earlier), and one with a move beside its inverse
// or three equal moves reaches a position that fewer moves reach, so a prefix it would solve has
// a shorter solution, which an earlier length has found.
bool ObeysTheRules(const Suffix& s, int length) {
    for (int k = 0; k < length; ++k)
        if (!MayFollow(k > 1 ? s[k - 2] : NoMove, k > 0 ? s[k - 1] : NoMove, s[k])) return false;
    return true;
}

// The position of a suffix s of j moves (the solved cube after the inverse of s) is that of its
// last j - 1 moves turned by the inverse of its first, so each length turns the positions of the
// one before once more: one turn a suffix, made afresh by every process that searches.
SuffixTables BuildSuffixTables() {
    FaceletArray solved;
    BuildSolved(solved);
    std::vector<Colours> shorter{ColoursOf(solved)}, positions;
    SuffixTables tables;
    int count = 1;
    for (int j = 1; j <= SuffixLength; ++j) {
        const int shorterCount = count;
        count *= MoveCodeCount;
        tables[j].Reserve(static_cast<std::size_t>(count));
        // The longest suffixes' positions are not turned again: one at a time will do.
        const bool keep = j < SuffixLength;
        positions.resize(keep ? static_cast<std::size_t>(count) : 1);
        for (int n = 0; n < count; ++n) {
            Suffix s{};
            for (int k = j - 1, rest = n; k >= 0; --k, rest /= MoveCodeCount)
                s[k] = static_cast<std::int8_t>(rest % MoveCodeCount);
            if (!ObeysTheRules(s, j)) continue;
            Colours& position = positions[keep ? static_cast<std::size_t>(n) : 0];
            Turn(shorter[static_cast<std::size_t>(n % shorterCount)], InverseMove(s[0]), position);
            // n counts upwards, so the first s of a position stays.
            tables[j].AddFirst(*Canonical(position), s);
        }
        std::swap(shorter, positions);
    }
    return tables;
}

const SuffixTables& TheSuffixTables() {
    static const SuffixTables tables = BuildSuffixTables();
    return tables;
}

class TableSearch {
  public:
    TableSearch(const Colours& start, Run& run) : run_(run), tables_(TheSuffixTables()) {
        positions_[0] = start;
    }

    // As ReferenceSearch::TryLength.
    bool TryLength(int length) {
        if (length <= SuffixLength) {
            run_.FirstMove(0);
            return LookUp(positions_[0], length);
        }
        prefixLength_ = length - SuffixLength;
        return Extend(0);
    }
    const std::vector<int>& Moves() const { return moves_; }

  private:
    bool Extend(int depth) {
        // Never true, as in the reference: it keeps the indices provably inside the arrays.
        if (depth >= MaxSolutionLength - SuffixLength) return false;
        const int prev = depth > 0 ? prefix_[depth - 1] : NoMove;
        const int prev2 = depth > 1 ? prefix_[depth - 2] : NoMove;
        for (int m = 0; m < MoveCodeCount; ++m) {
            if (!MayFollow(prev2, prev, m)) continue;
            if (depth == 0) run_.FirstMove(m);
            prefix_[depth] = m;
            Turn(positions_[depth], m, positions_[depth + 1]);
            if (depth + 1 < prefixLength_) {
                if (Extend(depth + 1)) return true;
            } else {
                if (LookUp(positions_[depth + 1], SuffixLength)) return true;
            }
        }
        return false;
    }

    // The first suffix of this length that solves position, after the prefix so far.
    bool LookUp(const Colours& position, int suffixLength) {
        if (run_.CountCandidate()) return true;
        const SuffixTable& table = tables_[suffixLength];
        const std::optional<PackedPosition> key = Canonical(position);
        const Suffix* hit = key ? table.Find(*key) : nullptr;
        if (!hit) return false;
        const int prefixLength = suffixLength == SuffixLength ? prefixLength_ : 0;
        moves_.assign(prefix_.begin(), prefix_.begin() + prefixLength);
        moves_.insert(moves_.end(), hit->begin(), hit->begin() + suffixLength);
        return true;
    }

    Run& run_;
    const SuffixTables& tables_;
    int prefixLength_ = 0;
    std::array<int, MaxSolutionLength - SuffixLength> prefix_{};
    // positions_[k]: the start after the first k moves of the prefix.
    std::array<Colours, MaxSolutionLength - SuffixLength + 1> positions_{};
    std::vector<int> moves_;
};

// Lengths 1..6 in turn; the first that yields a solution ends the search.
template <typename Search> SearchResult SearchLengths(Search& search, Run& run) {
    for (int length = 1; length <= MaxSolutionLength; ++length) {
        if (run.StopRequested()) break;
        run.LengthStarted(length);
        if (!search.TryLength(length)) continue;
        if (run.Stopped()) break;
        return run.Found(search.Moves());
    }
    return run.Ended();
}

} // namespace

SearchResult FindSolution(const ColourSnapshot& start, const std::atomic<bool>* stop,
                          const SearchProgress* progress) {
    if (IsSolved(CubeOf(start))) return {SearchOutcome::AlreadySolved, {}, 0};
    // Other colourings are only malformed or constructed positions, where relabelling proves
    // nothing; the reference is exact by definition.
    if (!HasNineOfEachColour(start)) return FindSolutionByReference(start, stop, progress);
    Run run(stop, progress);
    TableSearch search(start, run);
    return SearchLengths(search, run);
}

SearchResult FindSolutionByReference(const ColourSnapshot& start, const std::atomic<bool>* stop,
                                     const SearchProgress* progress) {
    if (IsSolved(CubeOf(start))) return {SearchOutcome::AlreadySolved, {}, 0};
    Run run(stop, progress);
    ReferenceSearch search(start, run);
    return SearchLengths(search, run);
}

} // namespace tesseron
