// The solver engine: its mailbox, the one load of the tables behind the searches, and stops that
// return at once whatever a search or a build is doing. The tables come from a loader the test
// holds back until it lets it go, so every ordering here is decided by the test, not by a clock.

#include "solver/solver_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "model/facelet.h"
#include "model/moves.h"
#include "solver/facelet_permutation.h"
#include "support/colour_fixtures.h"
#include "support/solver_tables.h"

namespace tesseron {
namespace {

using test::After;

// Loads nothing until released; a build it is asked for gives up once abandoned. Counts what it
// was asked for.
class HeldLoader {
  public:
    TableSlot::Loader Loader() {
        return [this](const std::string&, TableLoad mode, const std::atomic<bool>* abandon) {
            std::unique_lock<std::mutex> lock(mutex_);
            modes_.push_back(mode);
            changed_.notify_all();
            if (mode == TableLoad::ReadOnly) return LoadedTables<NearOptimalTables>{};
            while (!released_ && !abandon->load())
                changed_.wait_for(lock, std::chrono::milliseconds(1));
            if (!released_) return LoadedTables<NearOptimalTables>{};
            return LoadedTables<NearOptimalTables>{test::SharedNearTables(), {}};
        };
    }
    void Release() {
        const std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::vector<TableLoad> Modes() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return modes_;
    }
    void AwaitCalls(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return modes_.size() >= n; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TableLoad> modes_;
    bool released_ = false;
};

// The mail of one search, waited for up to its Done.
std::vector<SolverMail> MailUntilDone(SolverEngine& engine, SolverJob job) {
    std::vector<SolverMail> mine;
    for (;;) {
        for (SolverMail& m : engine.Mail().Take()) {
            if (m.Job != job) continue;
            mine.push_back(std::move(m));
            if (mine.back().What == SolverMail::Kind::Done) return mine;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Waits for the first mail of a kind, keeping the rest in `kept`.
void AwaitMail(SolverEngine& engine, SolverMail::Kind kind, std::vector<SolverMail>& kept) {
    for (;;) {
        bool seen = false;
        for (SolverMail& m : engine.Mail().Take()) {
            seen = seen || m.What == kind;
            kept.push_back(std::move(m));
        }
        if (seen) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<SolverMail::Kind> KindsOf(const std::vector<SolverMail>& mail) {
    std::vector<SolverMail::Kind> kinds;
    for (const SolverMail& m : mail) kinds.push_back(m.What);
    return kinds;
}

const ColourSnapshot Scrambled = After({3, 16, 7, 10, 12, 5, 0, 14, 9, 17});

TEST(SolverMailbox, NotifiesOncePerBatchAndNeverOnceItsNotifierWent) {
    SolverMailbox box;
    int notified = 0;
    box.SetNotifier([&] { ++notified; });
    for (int i = 0; i < 3; ++i) box.Post({1, SolverMail::Kind::Length, i, {}});
    EXPECT_EQ(notified, 1);
    const std::vector<SolverMail> taken = box.Take();
    ASSERT_EQ(taken.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(taken[i].Value, i);
    box.Post({1, SolverMail::Kind::Done, 0, {}});
    EXPECT_EQ(notified, 2);

    // Gone: mail still arrives, and nobody is told.
    box.SetNotifier(nullptr);
    box.Take();
    box.Post({2, SolverMail::Kind::Done, 0, {}});
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(box.Waiting(), 1u);
    // A new listener hears at once of what waits.
    int later = 0;
    box.SetNotifier([&] { ++later; });
    EXPECT_EQ(later, 1);
    EXPECT_EQ(box.Take().size(), 1u);
}

TEST(SolverEngine, FindTellsItsProgressAndEndsOnce) {
    HeldLoader loader;
    SolverEngine engine(loader.Loader());
    const SolverJob job = engine.StartFind(After({6}));
    ASSERT_NE(job, 0u);
    const std::vector<SolverMail> mail = MailUntilDone(engine, job);
    ASSERT_GE(mail.size(), 2u);
    EXPECT_EQ(mail.front().What, SolverMail::Kind::Length);
    EXPECT_EQ(mail.front().Value, 1);
    EXPECT_EQ(mail.back().Result.Outcome, SearchOutcome::Found);
    EXPECT_EQ(mail.back().Result.Moves, std::vector<int>{7});
    // A solved cube needs no tables: the loader is never asked.
    const SolverJob solved = engine.StartSolveAny(test::SolvedColours(), 0);
    EXPECT_EQ(MailUntilDone(engine, solved).back().Result.Outcome, SearchOutcome::AlreadySolved);
    EXPECT_TRUE(loader.Modes().empty());
}

// The first search of a session waits for the tables. A stop then ends it at once (its Done comes
// while the build is still held), and the program's end abandons the build.
TEST(SolverEngine, AStopWhileTheTablesArePreparedEndsTheSearchAtOnce) {
    HeldLoader loader;
    SolverEngine engine(loader.Loader());
    const SolverJob job = engine.StartSolveAny(Scrambled, 0);
    std::vector<SolverMail> mail;
    AwaitMail(engine, SolverMail::Kind::PreparingTables, mail);
    loader.AwaitCalls(1);
    engine.Stop(job);
    const std::vector<SolverMail> rest = MailUntilDone(engine, job);
    EXPECT_EQ(rest.back().Result.Outcome, SearchOutcome::Stopped);
    EXPECT_EQ(engine.Tables().Ready(), nullptr); // the build still waits, held
    engine.StopAll();
    engine.Join();
    EXPECT_EQ(engine.Tables().Ready(), nullptr);
    EXPECT_EQ(loader.Modes(), std::vector<TableLoad>{TableLoad::ReadOrBuild});
}

TEST(SolverEngine, OneLoadServesEverySearchAndLaterOnesDoNotWait) {
    HeldLoader loader;
    SolverEngine engine(loader.Loader());
    const SolverJob first = engine.StartSolveAny(Scrambled, 0);
    const SolverJob second = engine.StartSolveAny(After({1, 8, 13}), 0);
    loader.AwaitCalls(1);
    loader.Release();
    for (SolverJob job : {first, second}) {
        const std::vector<SolverMail> mail = MailUntilDone(engine, job);
        const SearchResult& result = mail.back().Result;
        ASSERT_EQ(result.Outcome, SearchOutcome::Found);
        EXPECT_TRUE(CodesSolve(job == first ? Scrambled : After({1, 8, 13}), result.Moves));
    }
    const SolverJob third = engine.StartSolveAny(Scrambled, 0);
    const std::vector<SolverMail> mail = MailUntilDone(engine, third);
    for (SolverMail::Kind kind : KindsOf(mail)) EXPECT_NE(kind, SolverMail::Kind::PreparingTables);
    EXPECT_EQ(loader.Modes().size(), 1u);
}

// At start the window only reads the cache; when that finds nothing, the first search builds.
TEST(SolverEngine, APreloadOnlyReadsAndTheFirstSearchThenBuilds) {
    HeldLoader loader;
    SolverEngine engine(loader.Loader());
    engine.PreloadTables();
    loader.AwaitCalls(1);
    const SolverJob job = engine.StartSolveAny(Scrambled, 0);
    loader.AwaitCalls(2);
    loader.Release();
    EXPECT_EQ(MailUntilDone(engine, job).back().Result.Outcome, SearchOutcome::Found);
    EXPECT_EQ(loader.Modes(),
              (std::vector<TableLoad>{TableLoad::ReadOnly, TableLoad::ReadOrBuild}));
}

// StopAll returns at once; Join then returns once every search (a long Find among them) and the
// build have ended, each with its Done.
TEST(SolverEngine, StopAllAndJoinEndEverySearchAndTheBuild) {
    HeldLoader loader;
    SolverEngine engine(loader.Loader());
    ColourSnapshot long6 = Scrambled;
    long6[0] =
        static_cast<std::int8_t>((long6[0] + 1) % FaceCount); // searched sequence by sequence
    const std::vector<SolverJob> jobs{engine.StartFind(long6), engine.StartSolveAny(Scrambled, 0),
                                      engine.StartSolveAny(long6, 0)};
    loader.AwaitCalls(1);
    engine.StopAll();
    engine.Join();
    std::vector<SolverJob> ended;
    for (const SolverMail& m : engine.Mail().Take())
        if (m.What == SolverMail::Kind::Done) {
            ended.push_back(m.Job);
            EXPECT_EQ(m.Result.Outcome, SearchOutcome::Stopped);
        }
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, jobs);
    // The slot starts afresh afterwards: a new search asks for the tables again.
    loader.Release();
    const SolverJob again = engine.StartSolveAny(Scrambled, 0);
    EXPECT_EQ(MailUntilDone(engine, again).back().Result.Outcome, SearchOutcome::Found);
}

} // namespace
} // namespace tesseron
