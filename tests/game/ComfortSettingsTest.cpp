// The comfort settings: kept in the preference store across a restart, and
// the command line's reduced motion for one run, never stored.
#include <gtest/gtest.h>

#include "engine/Tween.h"
#include "engine/storage/PrefStore.h"
#include "game/ComfortSettings.h"
#include "support/TestFiles.h"

namespace {

using game::ComfortSettings;

// Opens one preference file twice, so that the second PrefStore stands for the game after a
// restart. The flag behind engine::ReducedMotion() belongs to the process, not to a store, so it
// outlives both the inner block and the test; it is put back by hand in each place.
class ComfortSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::SetReducedMotion(false); }
  testing_support::TempFolder folder_;
};

TEST_F(ComfortSettingsTest, ReducedMotionSurvivesARestartAndTheCommandLineStoresNothing) {
  const std::string path = folder_.path() + "/prefs.sqlite";
  {
    engine::PrefStore prefs;
    ASSERT_TRUE(prefs.Open(path));
    ComfortSettings::Apply(prefs, true);
    EXPECT_TRUE(engine::ReducedMotion()) << "--reduced-motion";
    EXPECT_FALSE(ComfortSettings::IsReducedMotion(prefs)) << "but not kept";
    ComfortSettings::Apply(prefs, false);
    EXPECT_FALSE(engine::ReducedMotion());
    ComfortSettings::SetReducedMotion(prefs, true);
    EXPECT_TRUE(engine::ReducedMotion());
  }
  // The flag is still true from the first store. Cleared here, it can turn true again below only
  // through what the file holds.
  engine::SetReducedMotion(false);
  engine::PrefStore again;
  ASSERT_TRUE(again.Open(path));
  ComfortSettings::Apply(again, false);
  EXPECT_TRUE(engine::ReducedMotion()) << "the stored choice after a restart";
  ComfortSettings::SetReducedMotion(again, false);
  EXPECT_FALSE(ComfortSettings::IsReducedMotion(again));
}

}  // namespace
