// The root's start-up guard and application hooks.
#include <gtest/gtest.h>

#include "game/Helper.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

TEST(GameData, StartUpRegistersTheRootLastWithOneMoreStart) {
  TestWorld w;
  ASSERT_EQ(game::GameData::instance, &w.root());
  ASSERT_NE(game::Helper::SV(), nullptr);
  EXPECT_EQ(game::Helper::SV()->openCnt, 1u);
  EXPECT_EQ(w.root().currentLv, 1);
  EXPECT_EQ(w.root().currentLvStarNum, 3);
  EXPECT_EQ(w.root().boosterInfoDic.at(2).at(0), 1);
  EXPECT_EQ(w.app().screen().sleepTimeout, -1);
}

TEST(GameData, ASecondRootDestroysItselfAndTheFirstStays) {
  TestWorld w;
  auto* second = w.app().scene().CreateObject("GameData2");
  auto* other = second->AddComponent<game::GameData>();
  auto ref = second->ref();
  EXPECT_EQ(game::GameData::instance, &w.root());
  EXPECT_FALSE(other->gameSaveData) << "the second root never loads anything";
  w.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(game::GameData::instance, &w.root());
}

TEST(GameData, ANewApplicationGetsANewRoot) {
  { TestWorld first; }
  EXPECT_EQ(game::GameData::instance, nullptr);
  TestWorld second;
  EXPECT_EQ(game::GameData::instance, &second.root());
}

TEST(GameData, PauseAndResumeBothForgetTheWinsOfTheSession) {
  TestWorld w;
  w.root().totalWinCnt = 5;
  w.app().SetApplicationPaused(true);
  EXPECT_EQ(w.root().totalWinCnt, 0);
  w.root().totalWinCnt = 3;
  w.app().SetApplicationPaused(false);
  EXPECT_EQ(w.root().totalWinCnt, 0);
}
