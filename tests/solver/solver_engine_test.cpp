// SPDX-License-Identifier: GPL-3.0-or-later
// The solver engine: its mailbox, the one load of the tables behind the searches, and stops that
// return at once whatever a search or a build is doing. The tables come from a loader the test
// holds back until it lets it go, so every ordering here is decided by the test, not by a clock.

#include "solver/solver_engine.h"

#include <gtest/gtest.h>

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

// The engine's mail as the user-interface thread would read it, kept by search.
class MailReader {
  public:
    explicit MailReader(SolverEngine& engine) : engine_(engine) {}
    // A search's mail, waited for up to its Done.
    std::vector<SolverMail> UntilDone(SolverJob job) { return Until(job, SolverMail::Kind::Done); }
    // A search's mail, waited for up to the first of a kind.
    std::vector<SolverMail> Until(SolverJob job, SolverMail::Kind kind) {
        for (;;) {
            for (SolverMail& m : engine_.Mail().Take()) kept_.push_back(std::move(m));
            std::vector<SolverMail> mine;
            for (const SolverMail& m : kept_)
                if (m.Job == job) {
                    mine.push_back(m);
                    if (m.What == kind) return mine;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

  private:
    SolverEngine& engine_;
    std::vector<SolverMail> kept_;
};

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
    MailReader mail(engine);
    const SolverJob job = engine.StartFind(After({6}));
    ASSERT_NE(job, 0u);
    const std::vector<SolverMail> found = mail.UntilDone(job);
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found.front().What, SolverMail::Kind::Length);
    EXPECT_EQ(found.front().Value, 1);
    EXPECT_EQ(found.back().Result.Outcome, SearchOutcome::Found);
    EXPECT_EQ(found.back().Result.Moves, std::vector<int>{7});
    // A solved cube needs no tables: the loader is never asked.
    const SolverJob solved = engine.StartSolveAny(test::SolvedColours(), 0);
    EXPECT_EQ(mail.UntilDone(solved).back().Result.Outcome, SearchOutcome::AlreadySolved);
    EXPECT_TRUE(loader.Modes().empty());
}

// The first search of a session waits for the tables. A stop then ends it at once (its Done comes
// while the build is still held), and the program's end abandons the build.
TEST(SolverEngine, AStopWhileTheTablesArePreparedEndsTheSearchAtOnce) {
    HeldLoader loader;
    SolverEngine engine(loader.Loader());
    MailReader mail(engine);
    const SolverJob job = engine.StartSolveAny(Scrambled, 0);
    mail.Until(job, SolverMail::Kind::PreparingTables);
    loader.AwaitCalls(1);
    engine.Stop(job);
    EXPECT_EQ(mail.UntilDone(job).back().Result.Outcome, SearchOutcome::Stopped);
    EXPECT_EQ(engine.Tables().Ready(), nullptr); // the build still waits, held
    engine.StopAll();
    engine.Join();
    EXPECT_EQ(engine.Tables().Ready(), nullptr);
    EXPECT_EQ(loader.Modes(), std::vector<TableLoad>{TableLoad::ReadOrBuild});
}

TEST(SolverEngine, OneLoadServesEverySearchAndLaterOnesDoNotWait) {
    HeldLoader loader;
    SolverEngine engine(loader.Loader());
    MailReader mail(engine);
    const SolverJob first = engine.StartSolveAny(Scrambled, 0);
    const SolverJob second = engine.StartSolveAny(After({1, 8, 13}), 0);
    loader.AwaitCalls(1);
    loader.Release();
    for (SolverJob job : {first, second}) {
        const SearchResult result = mail.UntilDone(job).back().Result;
        ASSERT_EQ(result.Outcome, SearchOutcome::Found);
        EXPECT_TRUE(CodesSolve(job == first ? Scrambled : After({1, 8, 13}), result.Moves));
    }
    const SolverJob third = engine.StartSolveAny(Scrambled, 0);
    for (SolverMail::Kind kind : KindsOf(mail.UntilDone(third)))
        EXPECT_NE(kind, SolverMail::Kind::PreparingTables);
    EXPECT_EQ(loader.Modes().size(), 1u);
}

// At start the window only reads the cache; when that finds nothing, the first search builds.
TEST(SolverEngine, APreloadOnlyReadsAndTheFirstSearchThenBuilds) {
    HeldLoader loader;
    SolverEngine engine(loader.Loader());
    MailReader mail(engine);
    engine.PreloadTables();
    loader.AwaitCalls(1);
    const SolverJob job = engine.StartSolveAny(Scrambled, 0);
    loader.AwaitCalls(2);
    loader.Release();
    EXPECT_EQ(mail.UntilDone(job).back().Result.Outcome, SearchOutcome::Found);
    EXPECT_EQ(loader.Modes(),
              (std::vector<TableLoad>{TableLoad::ReadOnly, TableLoad::ReadOrBuild}));
}

// StopAll returns at once; Join then returns once every search (a long Find among them) and the
// build have ended, each with its Done.
TEST(SolverEngine, StopAllAndJoinEndEverySearchAndTheBuild) {
    HeldLoader loader;
    SolverEngine engine(loader.Loader());
    MailReader mail(engine);
    ColourSnapshot long6 = Scrambled;
    long6[0] =
        static_cast<std::int8_t>((long6[0] + 1) % FaceCount); // searched sequence by sequence
    const std::vector<SolverJob> jobs{engine.StartFind(long6), engine.StartSolveAny(Scrambled, 0),
                                      engine.StartSolveAny(long6, 0)};
    loader.AwaitCalls(1);
    engine.StopAll();
    engine.Join();
    for (SolverJob job : jobs) {
        SCOPED_TRACE(job);
        EXPECT_EQ(mail.UntilDone(job).back().Result.Outcome, SearchOutcome::Stopped);
    }
    // The slot starts afresh afterwards: a new search asks for the tables again.
    loader.Release();
    const SolverJob again = engine.StartSolveAny(Scrambled, 0);
    EXPECT_EQ(mail.UntilDone(again).back().Result.Outcome, SearchOutcome::Found);
}

} // namespace
} // namespace tesseron
