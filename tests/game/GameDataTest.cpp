// The root's start-up guard and application hooks.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/Helper.h"

namespace {

// The scene as the game builds it, before any frame: the root as it started up.
class GameDataTest : public gametest::PlayFixture {
 protected:
  void SetUp() override { BuildScene(1080, 1920); }
};

TEST_F(GameDataTest, StartUpRegistersTheRootLastWithOneMoreStart) {
  ASSERT_EQ(game::GameData::instance, gd);
  // An assertion, not an expectation, because the next line dereferences the record. A new record
  // holds openCnt 0, so 1 means start-up counted exactly once.
  ASSERT_NE(game::Helper::SV(), nullptr);
  EXPECT_EQ(game::Helper::SV()->openCnt, 1u);
  EXPECT_EQ(gd->currentLv, 1);
  EXPECT_EQ(gd->currentLvStarNum, 3);
  EXPECT_EQ(gd->boosterInfoDic.at(2).at(0), 1);
  EXPECT_EQ(app->screen().sleepTimeout, -1);
}

TEST_F(GameDataTest, ASecondRootDestroysItselfAndTheFirstStays) {
  auto* second = app->scene().CreateObject("GameData2");
  auto* other = second->AddComponent<game::GameData>();
  // Taken while the object exists: the ref turns false once the object is destroyed, whereas
  // `second` and `other` would dangle, so `other` is read before the step.
  auto ref = second->ref();
  EXPECT_EQ(game::GameData::instance, gd);
  EXPECT_FALSE(other->gameSaveData) << "the second root never loads anything";
  Step(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(game::GameData::instance, gd);
}

TEST_F(GameDataTest, ANewApplicationGetsANewRoot) {
  // Called by hand to end the first application; gtest calls it again after the body, for the
  // second.
  TearDown();
  EXPECT_EQ(game::GameData::instance, nullptr);
  BuildScene(1080, 1920);
  EXPECT_EQ(game::GameData::instance, gd);
}

TEST_F(GameDataTest, PauseAndResumeBothForgetTheWinsOfTheSession) {
  gd->totalWinCnt = 5;
  app->SetApplicationPaused(true);
  EXPECT_EQ(gd->totalWinCnt, 0);
  // Made nonzero again, or the zero left by the pause would satisfy the resume check.
  gd->totalWinCnt = 3;
  app->SetApplicationPaused(false);
  EXPECT_EQ(gd->totalWinCnt, 0);
}

}  // namespace
