// The designers' report over an event store: what it counts per level and
// band, and how the tool answers a folder without a store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AnalyticsReport.h"

namespace gametest {
namespace {

// Event rows are built in memory, summed by Summarise and printed by FormatReport, and the tests
// check both the figures and the exact text. Rows given without a session all belong to session 1,
// so other sessions are named explicitly. The last test goes another way: it runs the built tool
// as its own process on an empty folder and reads its exit status and output.
engine::EventStore::Row Row(char service, const std::string& name, const std::string& params,
                            int64_t session = 1) {
  engine::EventStore::Row r;
  r.service = service;
  r.name = name;
  r.params = params;
  r.session = session;
  return r;
}

TEST(AnalyticsReport, CountsPlaysPerLevelAndBandVideosRevenueAndSessions) {
  // Level 1 is started and won; level 2 is started twice, lost once with a booster and won once in
  // session 2; level 51 is started and left open.
  const std::vector<engine::EventStore::Row> rows = {
      Row('P', "level_start", R"({"level":"1"})"),
      Row('P', "level_win", R"({"level":"1","stars":"3"})"),
      Row('P', "level_start", R"({"level":"2"})"),
      Row('P', "booster", R"({"level":"2","type":"0"})"),
      Row('P', "level_lose", R"({"level":"2"})"),
      Row('T', "ad_revenue_record", R"({"value":"0.0125","currency":"USD"})", 2),
      Row('P', "level_start", R"({"level":"2"})", 2),
      Row('P', "level_win", R"({"level":"2"})", 2),
      Row('P', "level_start", R"({"level":"51"})", 3),
      Row('A', "freeItem", "{}", 3),
      Row('P', "level_start", R"({"level":"oops"})", 3),  // malformed: passed over
      Row('P', "level_win", "not json", 3),
  };
  const tools::AnalyticsSummary s = tools::Summarise(rows);
  EXPECT_EQ(s.sessions, 3);
  EXPECT_EQ(s.furthestLevel, 51);
  // The ad_revenue_record row is the one video; the freeItem row adds none.
  EXPECT_EQ(s.videos, 1);
  EXPECT_DOUBLE_EQ(s.revenue, 0.0125);
  // Levels 1, 2 and 51. The rows with level "oops" and with text that is not JSON must not create
  // an entry.
  ASSERT_EQ(s.levels.size(), 3u);
  EXPECT_EQ(s.levels.at(2).starts, 2);
  EXPECT_EQ(s.levels.at(2).wins, 1);
  EXPECT_EQ(s.levels.at(2).fails, 1);
  EXPECT_EQ(s.levels.at(2).boosters, 1);
  EXPECT_DOUBLE_EQ(s.levels.at(2).WinRate(), 0.5);
  // Level 51 has a start but neither a win nor a loss. The rate is then 0 as a number, and the
  // report prints "no attempts" for its band.
  EXPECT_DOUBLE_EQ(s.levels.at(51).WinRate(), 0.0) << "no attempt ended";
  const std::string text = tools::FormatReport(s);
  EXPECT_NE(text.find("sessions: 3"), std::string::npos) << text;
  EXPECT_NE(text.find("furthest level: 51"), std::string::npos) << text;
  // The band adds up levels 1 and 2: 1 + 2 starts, 1 + 1 wins, 1 loss and 1 booster, with 2 of 3
  // ended attempts won, 66.7%. The spaces are part of the match, so a change of column width fails
  // here.
  EXPECT_NE(text.find("   1-50           3      2      1        66.7%         1"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  51-100          1      0      0  no attempts         0"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("revenue: 0.0125 USD"), std::string::npos) << text;
}

TEST(AnalyticsReport, MoneyKeepsOneFormatPerCurrency) {
  const std::vector<engine::EventStore::Row> rows = {
      Row('T', "ad_revenue_record", R"({"value":"0.01","currency":"USD"})"),
      Row('T', "ad_revenue_record", R"({"value":"0.02","currency":"EUR"})"),
      Row('T', "ad_revenue_record", R"({"value":"0.005"})"),
  };
  const std::string text = tools::FormatReport(tools::Summarise(rows));
  // The row without a currency counts as USD: 0.01 + 0.005 gives 0.0150. EUR comes first although
  // a USD row was read first, and amounts keep four decimals.
  EXPECT_NE(text.find("videos watched: 3   revenue: 0.0200 EUR + 0.0150 USD"), std::string::npos)
      << text;
  EXPECT_NE(text.find("win rate: no attempts"), std::string::npos) << text;
}

TEST(AnalyticsReport, AnEmptyStoreSaysNoLevelWasPlayed) {
  const std::string text = tools::FormatReport(tools::Summarise({}));
  EXPECT_NE(text.find("no level has been played"), std::string::npos) << text;
}

TEST(AnalyticsReport, TheToolNamesAFolderWithoutAStore) {
  // The process number keeps test programs running side by side out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("stackmatch_report_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string cmd = STACKMATCH_BIN_DIR;
  cmd += "/stackmatch-tool analytics report " + dir.string();
  // Both outputs go to one file, so the message is found whichever stream the tool writes it to.
  cmd += " > " + (dir / "out").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  // The exit status has a meaning only for a process that ended by itself, so this is settled
  // first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(dir / "out");
  const std::string out((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(out.find("holds no analytics event store"), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gametest
