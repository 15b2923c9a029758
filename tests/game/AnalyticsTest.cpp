// The analytics services as the game uses them: the revenue accumulator, the
// one-time real player, the order and the guard of the common sending
// routine, the start-up of the services, and the bounded event store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PlayFixture.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/storage/EventStore.h"
#include "game/ApplovinManager.h"
#include "game/Helper.h"
#include "game/Networks.h"
#include "game/RealPlayerTracker.h"

namespace gametest {
namespace {

// "A:name" for every event the services received, in order.
std::vector<std::string> Received(engine::Application& app) {
  std::vector<std::string> out;
  for (const auto& e : app.eventJournal().events())
    out.push_back(std::string(1, e.service) + ":" + e.name);
  return out;
}

// Counts exact matches of the tagged name, so "A:value_gold" and "S:value_gold" are counted apart.
int Count(engine::Application& app, const std::string& tagged) {
  const auto all = Received(app);
  return static_cast<int>(std::count(all.begin(), all.end(), tagged));
}

// Fixture with the application root built but no analytics component started, so a test decides
// itself when the services come up. hasExceeded is static and outlives a test, which is why it is
// cleared both before and after.
class AnalyticsTest : public PlayFixture {
 protected:
  void SetUp() override {
    BuildRoot();
    game::RealPlayerTracker::hasExceeded = false;
    // Drops "value_gold" and "HasExceeded" from the preferences, so a test starts with nothing
    // accumulated and the real-player event still to be sent.
    app->prefs().DeleteAll();
    // With known tokens the attribution events can be recognised in the journal as "T:gold01" and
    // "T:real01".
    game::Networks::valueGoldToken = "gold01";
    game::Networks::realPlayerToken = "real01";
  }
  void TearDown() override {
    game::RealPlayerTracker::hasExceeded = false;
    PlayFixture::TearDown();
  }
  // Starts the services as the scene does and waits until the social one is up.
  void StartServices() {
    app->scene().CreateObject("Networks")->AddComponent<game::Networks>();
    app->scene().CreateObject("RealPlayerTracker")->AddComponent<game::RealPlayerTracker>();
    // The extra 0.1 s gets past the frame in which the social service finishes its initialisation.
    RunFor(engine::LocalSocialAnalytics::kInitSeconds + 0.1);
    ASSERT_TRUE(app->socialAnalytics().IsInitialized());
  }
};

// Each case is a run of revenue reports with the remainder and the event count expected after
// every one. The threshold is 0.01: reaching it sends one event and takes 0.01 off, at most once
// per report.
TEST_F(AnalyticsTest, RevenueAccumulatorSendsOneValueGoldPerReportAndKeepsTheRest) {
  struct Case {
    std::vector<double> reports;
    std::vector<double> heldAfter;  // "value_gold" after each report
    std::vector<int> sentAfter;     // "value_gold" events so far
  };
  // First case: 0.004 + 0.004 + 0.004 = 0.012, so the third report sends one event and keeps
  // 0.002. Second case: 0.025 sends one and keeps 0.015 although another 0.01 is in there; the
  // next report makes 0.0151, sends the second and keeps 0.0051. Exactly 0.01 already sends,
  // 0.0099 doesn't.
  const Case cases[] = {
      {{0.004, 0.004, 0.004}, {0.004, 0.008, 0.002}, {0, 0, 1}},
      {{0.025, 0.0001}, {0.015, 0.0051}, {1, 2}},
      {{0.01}, {0.0}, {1}},
      {{0.0099}, {0.0099}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reports.front());
    // The cases share one application, so the stored remainder, the journal and the static flag
    // must be reset or one case would leak into the next.
    app->prefs().DeleteAll();
    app->eventSink().journal.Clear();
    game::RealPlayerTracker::hasExceeded = false;
    for (size_t i = 0; i < c.reports.size(); ++i) {
      game::ApplovinManager::TrackAdRevenue(c.reports[i]);
      // A tolerance is needed because the remainder is a sum of fractions that binary floating
      // point can't hold exactly.
      EXPECT_NEAR(app->prefs().GetFloat("value_gold"), c.heldAfter[i], 1e-6) << i;
      EXPECT_EQ(Count(*app, "A:value_gold"), c.sentAfter[i]) << i;
      EXPECT_EQ(Count(*app, "T:gold01"), c.sentAfter[i]) << i;
      // The plain revenue event goes out with every report, whether or not the threshold was
      // reached.
      EXPECT_EQ(Count(*app, "A:ad_revenue"), static_cast<int>(i) + 1);
    }
  }
}

TEST_F(AnalyticsTest, RevenueReportGoesToEveryServiceInOrder) {
  StartServices();
  // Start-up itself writes to the journal, so its length is noted and the comparison covers just
  // what the report added.
  const auto before = Received(*app).size();
  game::ApplovinManager::TrackAdRevenue(0.02);
  const auto all = Received(*app);
  const std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
  // A single report of 0.02 passes the threshold, so all three groups follow in one call: the
  // revenue itself, then the value event, then the real-player event. The comparison is on the
  // whole list, so a changed order fails as well as a missing event.
  const std::vector<std::string> expected = {"A:ad_revenue",  "S:purchase",    "S:AdImpression",
                                             "A:value_gold",  "S:value_gold",  "T:gold01",
                                             "A:real_player", "S:real_player", "T:real01"};
  EXPECT_EQ(sent, expected);
  // The first entry after the noted length is "A:ad_revenue", which carries the amount as text.
  const auto& revenue = app->eventJournal().events()[before];
  EXPECT_EQ(revenue.params.at("currency"), "USD");
  EXPECT_DOUBLE_EQ(std::stod(revenue.params.at("value")), 0.02);
}

TEST_F(AnalyticsTest, RealPlayerGoesOutOnceAlsoAfterARestart) {
  // The first report sends one value event and holds 0.01; the second makes 0.03, sends another
  // and holds 0.02. The real-player event goes with the first one and must not repeat.
  game::ApplovinManager::TrackAdRevenue(0.02);
  game::ApplovinManager::TrackAdRevenue(0.02);
  EXPECT_EQ(Count(*app, "A:value_gold"), 2);
  EXPECT_EQ(Count(*app, "A:real_player"), 1);
  EXPECT_EQ(app->prefs().GetInt("HasExceeded"), 1);
  // A new run reads the flag back from the preference store.
  game::RealPlayerTracker::hasExceeded = false;
  // The static flag was just cleared, so it can become true here only through the new component
  // reading the stored "HasExceeded". The two frames give its start-up hook time to run.
  app->scene().CreateObject("RealPlayerTracker")->AddComponent<game::RealPlayerTracker>();
  Step(2);
  EXPECT_TRUE(game::RealPlayerTracker::hasExceeded);
  game::ApplovinManager::TrackAdRevenue(0.02);
  EXPECT_EQ(Count(*app, "A:real_player"), 1);
}

// Sends one event through each of the two helpers before and after start-up. Events sent early
// reach A and E but not S, and they aren't caught up on later: after initialisation S begins with
// its own "activate_app".
TEST_F(AnalyticsTest, CommonRoutineSkipsTheSocialServiceUntilItIsInitialised) {
  game::Helper::LogCustomEvent("early");
  game::Helper::LogSocialFirstEvent("earlyFree");
  StartServices();
  game::Helper::LogCustomEvent("shareClick");
  game::Helper::LogSocialFirstEvent("freeItem");
  // The two helpers differ in order: LogCustomEvent sends to S last, LogSocialFirstEvent sends to
  // S first.
  const std::vector<std::string> expected = {"A:early",      "E:early",        "A:earlyFree",
                                             "E:earlyFree",  "S:activate_app", "A:shareClick",
                                             "E:shareClick", "S:shareClick",   "S:freeItem",
                                             "A:freeItem",   "E:freeItem"};
  EXPECT_EQ(Received(*app), expected);
  // The reading position starts at 0, so the whole journal is covered: its eleven entries come
  // down to five names.
  uint64_t seen = 0;
  EXPECT_EQ(
      app->eventJournal().NamesSince(seen),
      (std::vector<std::string>{"early", "earlyFree", "activate_app", "shareClick", "freeItem"}))
      << "one name per send";
}

// An analytics service that fails on every call.
class ThrowingAnalytics : public engine::AnalyticsService {
 public:
  // Throws straight from the call, before the callback is used, so the caller meets the exception
  // itself and not a failed status.
  void CheckAndFixDependenciesAsync(std::function<void(engine::DependencyStatus)>) override {
    throw std::runtime_error("no service");
  }
  bool GetDefaultInstance() override { throw std::runtime_error("no service"); }
  void SetAnalyticsCollectionEnabled(bool) override { throw std::runtime_error("no service"); }
  void LogEvent(const std::string&, const engine::EventParams&) override {
    throw std::runtime_error("no service");
  }
};

// Replaces the A service by one that throws, then goes through the paths that use it: both
// helpers, a revenue report and the start-up components.
TEST_F(AnalyticsTest, AFailingServiceNeverReachesTheCaller) {
  app->SetAnalytics(std::make_shared<ThrowingAnalytics>());
  EXPECT_NO_THROW(game::Helper::LogCustomEvent("x"));
  EXPECT_NO_THROW(game::Helper::LogSocialFirstEvent("y"));
  EXPECT_NO_THROW(game::ApplovinManager::TrackAdRevenue(0.02));
  // StartServices also asserts that the social service came up, so this line shows that the
  // failure doesn't stop the rest of the start-up.
  EXPECT_NO_THROW(StartServices());
  // The accumulator and the other services go on without the failing one.
  EXPECT_NEAR(app->prefs().GetFloat("value_gold"), 0.01, 1e-6);
  EXPECT_EQ(Count(*app, "T:gold01"), 1);
}

// Runs the dependency check twice, with collection allowed and refused. It is first called
// directly to see the status, then through Networks to see whether collection is switched on.
TEST_F(AnalyticsTest, DependencyCheckEnablesCollectionOnTheMainThreadOnlyWhenAvailable) {
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    // A fresh sink and service per pass keep the collecting state of the first pass out of the
    // second.
    auto sink = std::make_shared<engine::EventSink>();
    sink->collectionAllowed = allowed;
    auto a = std::make_shared<engine::LocalAnalyticsService>(sink, app->scheduler());
    app->SetAnalytics(a);
    std::vector<engine::DependencyStatus> answers;
    a->CheckAndFixDependenciesAsync([&](engine::DependencyStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty()) << "the answer comes in a later frame";
    // The worker thread may take a while to be scheduled on a busy machine.
    for (int i = 0; i < 5000 && answers.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Step(1);
    }
    // Exactly one answer is expected, and the size must be asserted before the first element is
    // read.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], allowed ? engine::DependencyStatus::Available
                                  : engine::DependencyStatus::UnavailableDisabled);
    app->scene().CreateObject("Networks")->AddComponent<game::Networks>();
    for (int i = 0; i < 5000 && a->collecting() != allowed; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Step(1);
    }
    EXPECT_EQ(a->collecting(), allowed);
  }
}

class EventStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together give each test its own folder, also when several test
    // processes run at once.
    dir = std::filesystem::temp_directory_path() /
          ("stackmatch_events_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run would bring in old rows and raise the session number, so it
    // is removed first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / engine::EventStore::kFileName).string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string path;
};

// Opens the same file twice. The inner scope ends the first store's life before the second opens,
// so session 2 shows that the number is kept in the file.
TEST_F(EventStoreTest, RowsRoundTripWithSessionsAndTheOldestAreDropped) {
  {
    engine::EventStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.session(), 1);
    store.Append(10.5, {'A', "first", {{"level", "3"}}});
  }
  engine::EventStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.session(), 2) << "every opening is a new session";
  // Ten times as many rows as the limit are written, so trimming has to happen during the run.
  store.SetMaxRows(100);
  for (int i = 0; i < 1000; ++i) {
    engine::AnalyticsEvent e{'E', "e", {}};
    e.name += std::to_string(i);
    store.Append(20 + i, e);
  }
  store.Close();
  std::vector<engine::EventStore::Row> rows;
  std::string error;
  ASSERT_TRUE(engine::EventStore::ReadAll(path, rows, &error)) << error;
  // The limit is not exact: the file may hold up to 256 rows above it, so trimming needn't follow
  // every append. With a limit of 100 anything from 100 to 356 rows passes.
  EXPECT_LE(rows.size(), 100u + 256u) << "bounded";
  EXPECT_GE(rows.size(), 100u);
  // Rows are read oldest first, so the last one is the last append, made in the second session.
  EXPECT_EQ(rows.back().name, "e999") << "the newest rows stay";
  EXPECT_EQ(rows.back().service, 'E');
  EXPECT_EQ(rows.back().session, 2);
}

// Sends four events while the two switches change. A row is stored when collection has been
// enabled and the sink allows it; the journal records the event either way.
TEST_F(EventStoreTest, ParametersAreStoredAsJsonAndOnlyCollectedEventsAreKept) {
  engine::Application world;
  engine::EventSink& sink = world.eventSink();
  ASSERT_TRUE(sink.store.Open(path));
  world.analytics().LogEvent("before", {{"k", "v"}});  // not yet collecting
  world.analytics().SetAnalyticsCollectionEnabled(true);
  world.analytics().LogEvent("after", {{"currency", "USD"}, {"value", "0.5"}});
  world.engineAnalytics().LevelComplete(7);
  // Collection is still enabled on the service here, so it is the sink's own switch that keeps the
  // level_fail event out of the file.
  sink.collectionAllowed = false;
  world.engineAnalytics().LevelFail(7);
  sink.store.Close();
  std::vector<engine::EventStore::Row> rows;
  ASSERT_TRUE(engine::EventStore::ReadAll(path, rows, nullptr));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "after");
  // The text is compared exactly, so the key order and the quotes around numbers count: level 7 is
  // stored as the string "7".
  EXPECT_EQ(rows[0].params, R"({"currency":"USD","value":"0.5"})");
  EXPECT_EQ(rows[1].name, "level_complete");
  EXPECT_EQ(rows[1].params, R"({"level":"7"})");
  EXPECT_EQ(world.eventJournal().events().size(), 4u) << "the journal lists every send";
}

// Tries two paths that can't work, one below folders that don't exist and one to a file that isn't
// a database. Both must report failure by return value, and an append in between must be a quiet
// no-op.
TEST_F(EventStoreTest, AStoreThatCannotBeOpenedDropsWritesQuietly) {
  engine::EventStore store;
  std::string error;
  EXPECT_FALSE(store.Open((dir / "missing" / "folder" / "a.sqlite").string(), &error));
  EXPECT_NE(error.find("event store"), std::string::npos);
  EXPECT_NO_THROW(store.Append(1, {'A', "x", {}}));
  // The temporary stream closes at the end of the statement, so the text is on disk before Open
  // looks at it.
  std::ofstream(dir / "junk.sqlite") << "this is not a database, just text";
  EXPECT_FALSE(store.Open((dir / "junk.sqlite").string(), &error));
  // A file that turns out not to be a database must not leave the store half open.
  EXPECT_FALSE(store.isOpen());
}

}  // namespace
}  // namespace gametest
