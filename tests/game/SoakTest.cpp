// The soak, shortened: one process plays level after level by the bot of the
// memory benchmark (bench/SoakSession.h). Under the sanitizers this is where
// a long session's use-after-free or leak shows; the benchmark measures the
// memory over 1000 levels.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "SoakSession.h"
#include "engine/Log.h"
#include "support/TestFiles.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevels = 60;
#else
constexpr int kLevels = 200;
#endif

TEST(Soak, OneProcessPlaysLevelAfterLevelToItsWin) {
  // The wins are saved: into a scratch folder, not the player's own.
  testing_support::TempFolder home;
  const char* was = std::getenv("XDG_DATA_HOME");
  const std::string before = was ? was : "";
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  engine::Log::SetEnabled(false);
  bench::SoakSession session;
  int played = 0;
  for (; played < kLevels; ++played) {
    const int level = session.gd->currentLv;
    ASSERT_TRUE(session.PlayOneLevel()) << "stuck at level " << level << " after " << played;
    // Next opens the level after it, and 50 again from the end of the record.
    EXPECT_EQ(session.gd->currentLv, session.gd->levelData->NextLevel(level));
  }
  EXPECT_EQ(session.gd->gameSaveData->continueWinCnt, kLevels);
  EXPECT_EQ(session.gd->gameSaveData->lvStarNumDic.size(), 20u + 38u);  // 21..58 won
  engine::Log::SetEnabled(true);
  if (was)
    ::setenv("XDG_DATA_HOME", before.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
