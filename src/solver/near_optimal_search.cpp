// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: which moves may follow which; what the threads of a search share; the search.

#include "solver/near_optimal_search.h"

#include <array>
#include <chrono>
#include <mutex>

#include "solver/frame_moves.h"

namespace tesseron::near_optimal {

namespace {

using Clock = std::chrono::steady_clock;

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

constexpr Step NoStep{NoMove, 1};

// Phase one's frame moves that may follow two given ones (NoMove: none), as bit masks, indexed
// by move + 1 so that NoMove is entry 0.
static_assert(NoMove == -1);
struct FollowTables {
    std::array<std::array<std::uint32_t, FrameMoveCount + 1>, FrameMoveCount + 1> Allowed{};
};

const FollowTables& Follow() {
    static const FollowTables tables = [] {
        FollowTables t;
        for (int p2 = NoMove; p2 < FrameMoveCount; ++p2)
            for (int p = NoMove; p < FrameMoveCount; ++p)
                for (int m = 0; m < FrameMoveCount; ++m)
                    if (MayFollow(p2 == NoMove ? NoStep : Step{p2, 1},
                                  p == NoMove ? NoStep : Step{p, 1}, {m, 1}))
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
// On several threads, more often: the search ends when its slowest thread has read them, and the
// wait for the last of many is nearly a whole interval.
constexpr std::uint64_t SharedCheckInterval = 128;

constexpr std::uint32_t AllMoves = (1u << FrameMoveCount) - 1;

// --- What the threads of a search share ---

// One thread's piece of a wider search: phase one of one depth from one start, its first move
// among FirstMoves.
struct Job {
    int Depth = 0;
    int Start = 0;
    std::uint32_t FirstMoves = AllMoves;
};

// In the order the search on one thread takes them: depth, then start; from depth one on, one
// job per first move.
std::vector<Job> JobsOf(int starts) {
    std::vector<Job> jobs;
    for (int depth = 0; depth <= MaxPhase1; ++depth)
        for (int start = 0; start < starts; ++start) {
            if (depth == 0) {
                jobs.push_back({depth, start, AllMoves});
                continue;
            }
            for (int m = 0; m < FrameMoveCount; ++m) jobs.push_back({depth, start, 1u << m});
        }
    return jobs;
}

// The best solution, the end and the effort of one search, on however many threads it runs.
struct Shared {
    Shared(const AnySolveOptions& options, const std::atomic<bool>* stop,
           const SolveProgress* progress)
        : Options(options), Stop(stop), Progress(progress), Started(Clock::now()) {}

    const AnySolveOptions& Options;
    const std::atomic<bool>* Stop;
    const SolveProgress* Progress;
    const Clock::time_point Started;
    // A thread's phase two has no more room than this allows, so no solution found is longer
    // than one found before it. It, the node count and the next job are kept apart, each on a
    // cache line of its own: every thread writes them at its own pace.
    alignas(64) std::atomic<int> BestLength{MaxTotal + 1};
    std::atomic<bool> Ended{false}, Stopped{false};
    alignas(64) std::atomic<std::uint64_t> Nodes{0}; // each thread adds its own at each check
    alignas(64) std::atomic<int> NextJob{0};
    std::mutex BestMutex; // over the rest, and over telling Progress
    std::vector<int> Best;
    const Variant* BestVariant = nullptr;
    double FirstMs = 0;
};

// --- The search ---

class TwoPhase {
  public:
    TwoPhase(const NearOptimalTables& tables, Shared& shared, std::uint64_t checkInterval)
        : t_(tables), s_(shared), options_(shared.Options), checkInterval_(checkInterval) {}
    TwoPhase(const TwoPhase&) = delete;
    TwoPhase& operator=(const TwoPhase&) = delete;
    ~TwoPhase() { s_.Nodes.fetch_add(nodes_ % checkInterval_, std::memory_order_relaxed); }

    // Alone on one thread: every start, shortest phase one first.
    void Run(const std::vector<Variant>& variants) {
        StopIfAsked();
        for (int depth = 0; depth <= MaxPhase1 && !ended_; ++depth)
            for (const Variant& v : variants) {
                if (depth >= BestLength() || ended_) return;
                SearchStart(v, depth, AllMoves);
            }
    }

    // One of several threads: the next job no other thread has taken, until none is left that
    // could give a shorter solution.
    void RunJobs(const std::vector<Variant>& variants, const std::vector<Job>& jobs) {
        StopIfAsked();
        while (!ended_) {
            const int next = s_.NextJob.fetch_add(1, std::memory_order_relaxed);
            if (next >= static_cast<int>(jobs.size())) return;
            const Job& job = jobs[static_cast<std::size_t>(next)];
            // The jobs after it are no shallower.
            if (job.Depth >= BestLength()) return;
            SearchStart(variants[static_cast<std::size_t>(job.Start)], job.Depth, job.FirstMoves);
            ended_ = ended_ || s_.Ended.load(std::memory_order_relaxed);
        }
    }

  private:
    // A stop before the start ends it before the first solution, however quick that is.
    void StopIfAsked() {
        if (s_.Stop && s_.Stop->load(std::memory_order_relaxed)) EndSearch(true);
    }
    void EndSearch(bool stopped) {
        if (stopped) s_.Stopped.store(true, std::memory_order_relaxed);
        s_.Ended.store(true, std::memory_order_relaxed);
        ended_ = true;
    }
    int BestLength() const { return s_.BestLength.load(std::memory_order_relaxed); }
    bool HasSolution() const { return BestLength() <= MaxTotal; }

    void SearchStart(const Variant& v, int depth, std::uint32_t firstMoves) {
        variant_ = &v;
        depth1_ = depth;
        places_[0] = v.Places;
        placesValid_ = 0;
        firstMoves_ = firstMoves;
        if (v.Phase1 > depth) return;
        Phase1(v.Twist, v.Flip, v.Slice, v.Phase1, 0, depth);
    }

    bool CountNode() {
        if (++nodes_ % checkInterval_ != 0) return ended_;
        s_.Nodes.fetch_add(checkInterval_, std::memory_order_relaxed);
        if (s_.Stop && s_.Stop->load(std::memory_order_relaxed)) EndSearch(true);
        if (HasSolution() && BudgetSpent()) EndSearch(false);
        ended_ = ended_ || s_.Ended.load(std::memory_order_relaxed);
        return ended_;
    }
    // Alone on one thread, the nodes are exactly this thread's.
    bool BudgetSpent() const {
        return options_.NodeBudget > 0
                   ? s_.Nodes.load(std::memory_order_relaxed) + nodes_ % checkInterval_ >=
                         options_.NodeBudget
                   : ElapsedMs() >= options_.BudgetMs;
    }
    double ElapsedMs() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - s_.Started).count();
    }

    // Searched only within its distance (exact: the shared phase-one table's): children are
    // pruned before they are entered.
    void Phase1(int tw, int fl, int sl, int distance, int depth, int left) {
        if (CountNode()) return;
        if (left == 0) {
            StartPhase2();
            return;
        }
        const int prev = depth > 0 ? moves1_[depth - 1] : NoMove;
        const int prev2 = depth > 1 ? moves1_[depth - 2] : NoMove;
        const std::uint32_t allowed =
            Follow().Allowed[prev2 + 1][prev + 1] & (depth == 0 ? firstMoves_ : AllMoves);
        const PhaseOneTable& p = *t_.PhaseOne;
        // All children's coordinates and entries first, so that their table reads overlap.
        int next[FrameMoveCount][3];
        std::size_t entry[FrameMoveCount];
        std::int8_t moveOf[FrameMoveCount];
        int count = 0;
        for (int m = 0; m < FrameMoveCount; ++m) {
            if (!(allowed >> m & 1)) continue;
            int* c = next[count];
            c[0] = p.Twist.Next[tw * FrameMoveCount + m];
            c[1] = p.Flip.Next[fl * FrameMoveCount + m];
            c[2] = p.Slice.Next[sl * FrameMoveCount + m];
            moveOf[count++] = static_cast<std::int8_t>(m);
        }
        int bound[FrameMoveCount];
        if (left == 1) {
            // The subgroup itself is (0, 0, 0).
            for (int i = 0; i < count; ++i)
                bound[i] = next[i][0] != 0 || next[i][1] != 0 || next[i][2] != 0;
        } else {
            const int slices = p.Slice.Size, twists = p.Twist.Size;
            for (int i = 0; i < count; ++i) {
                const std::uint32_t cs = p.FlipSlice.ClassSym[next[i][1] * slices + next[i][2]];
                entry[i] = static_cast<std::size_t>(cs >> 4) * twists +
                           p.TwistConjugate[(cs & 15) * twists + next[i][0]];
                __builtin_prefetch(&p.Distance[entry[i] >> 2]);
            }
            for (int i = 0; i < count; ++i)
                bound[i] = phase_one::ChildDistance(distance, p.Mod3At(entry[i]));
        }
        for (int i = 0; i < count && !ended_; ++i) {
            if (bound[i] > left - 1) continue;
            const int m = moveOf[i];
            // Ending on a turn about the subgroup's own axis, or on a move twice: the start
            // before them was in the subgroup already.
            if (left == 1 && (AxisOf(m) == 0 || m == prev)) continue;
            moves1_[depth] = m;
            placesValid_ = std::min(placesValid_, depth);
            Phase1(next[i][0], next[i][1], next[i][2], bound[i], depth + 1, left - 1);
        }
    }

    void StartPhase2() {
        const int room = std::min(std::min(BestLength(), MaxTotal + 1) - depth1_ - 1, MaxPhase2);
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

    // Kept only when shorter than the best: another thread may have found one since this
    // phase two began.
    void Record() {
        int length = depth1_;
        for (const Step& s : steps2_) length += s.Times;
        {
            const std::lock_guard<std::mutex> lock(s_.BestMutex);
            if (length < BestLength()) {
                s_.Best.assign(moves1_.begin(), moves1_.begin() + depth1_);
                for (const Step& s : steps2_)
                    for (int i = 0; i < s.Times; ++i) s_.Best.push_back(s.Move);
                if (!HasSolution()) s_.FirstMs = ElapsedMs();
                s_.BestVariant = variant_;
                s_.BestLength.store(length, std::memory_order_relaxed);
                if (s_.Progress && s_.Progress->Improved) s_.Progress->Improved(length);
            }
        }
        if (BudgetSpent()) EndSearch(false);
    }

    const NearOptimalTables& t_;
    Shared& s_;
    const AnySolveOptions& options_;
    const std::uint64_t checkInterval_;
    std::uint64_t nodes_ = 0; // this thread's; the shared count has all but the last few
    bool ended_ = false;      // this thread's view of s_.Ended
    const Variant* variant_ = nullptr;
    std::uint32_t firstMoves_ = AllMoves; // phase one's first move is among these
    int depth1_ = 0;
    std::array<int, MaxPhase1> moves1_{};
    std::array<CubiePlaces, MaxPhase1 + 1> places_{};
    int placesValid_ = 0; // places_[0..placesValid_] follow moves1_
    std::vector<Step> steps2_;
};

} // namespace

TwoPhaseResult SearchTwoPhase(const NearOptimalTables& tables, const std::vector<Variant>& starts,
                              const AnySolveOptions& options, const std::atomic<bool>* stop,
                              const SolveProgress* progress) {
    Shared shared(options, stop, progress);
    if (!options.Helpers || options.Helpers->Width() <= 1) {
        TwoPhase(tables, shared, CheckInterval).Run(starts);
    } else {
        const std::vector<Job> jobs = JobsOf(static_cast<int>(starts.size()));
        options.Helpers->RunEach(
            [&](int) { TwoPhase(tables, shared, SharedCheckInterval).RunJobs(starts, jobs); });
    }
    TwoPhaseResult result;
    result.Nodes = shared.Nodes.load();
    result.Stopped = shared.Stopped.load();
    if (!shared.BestVariant) return result;
    result.Moves = shared.Best;
    result.Start = shared.BestVariant;
    result.FirstMs = shared.FirstMs;
    return result;
}

} // namespace tesseron::near_optimal
