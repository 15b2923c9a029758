// The save record's JSON: exact compact layout in field order, and the reader
// rules (defaults for missing members, maps merged over the defaults, unknown
// members and the zero fill ignored, wrong shapes rejected).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/storage/Json.h"
#include "game/GameSaveData.h"

namespace {

using game::GameSaveData;

TEST(GameSaveDataJson, DefaultRecordIsCompactInFieldOrder) {
  EXPECT_EQ(
      GameSaveData().ToJson(),
      "{\"propRecDic\":{\"0\":15,\"1\":10,\"2\":5},\"lvStarNumDic\":{},\"showPropAdRecDic\":{},"
      "\"openChestRecDic\":{},\"bestScoreDic\":{},\"showNewSkinRecDic\":{},"
      "\"isClickSkinBtn\":false,\"isSoundOn\":true,\"isMusicOn\":true,\"isClickLinkPromo\":false,"
      "\"isClickTilePromo\":false,\"isShowUndoTutorial\":false,\"isShowShuffleTutorial\":false,"
      "\"isShowMagicTutorial\":false,\"selectedBG\":0,\"continueWinCnt\":0,"
      "\"continueFailedCnt\":0,\"dataVersion\":0,\"goldCnt\":0,\"lastLv\":-1,"
      "\"isRequestTracking\":false,\"isClickRatePanel\":false,\"openCnt\":0}");
}

TEST(GameSaveDataJson, EveryFieldRoundTrips) {
  GameSaveData r;
  r.propRecDic = {{0, 1}, {1, 0}, {2, 99}};
  r.lvStarNumDic = {{1, 3}, {12, 2}, {2000, 1}};
  r.showPropAdRecDic = {{1, true}};
  r.openChestRecDic = {{7, true}, {8, false}};
  r.bestScoreDic = {{1, 12345}, {3, -5}};
  r.showNewSkinRecDic = {{12, true}};
  r.isClickSkinBtn = r.isClickLinkPromo = r.isClickTilePromo = true;
  r.isSoundOn = r.isMusicOn = false;
  r.isShowUndoTutorial = r.isShowShuffleTutorial = r.isShowMagicTutorial = true;
  r.isRequestTracking = r.isClickRatePanel = true;
  r.selectedBG = 11;
  r.continueWinCnt = 4;
  r.continueFailedCnt = 2;
  r.dataVersion = 2147483647;
  r.goldCnt = -2147483647 - 1;
  r.lastLv = 51;
  r.openCnt = 4294967295u;
  const GameSaveData back = GameSaveData::FromJson(r.ToJson());
  EXPECT_EQ(back.ToJson(), r.ToJson());
  // The tree the snapshot and the tool show is the stored text, member for member.
  EXPECT_EQ(r.ToTree().dump(), r.ToJson());
  EXPECT_EQ(GameSaveData().ToTree().dump(), GameSaveData().ToJson());
  EXPECT_EQ(back.propRecDic, r.propRecDic);
  EXPECT_EQ(back.openCnt, 4294967295u);
  EXPECT_EQ(back.goldCnt, -2147483647 - 1);
}

TEST(GameSaveDataJson, ReaderRules) {
  // Missing member: default (music on).
  EXPECT_TRUE(GameSaveData::FromJson("{\"isSoundOn\":false}").isMusicOn);
  // A stored propRecDic with only key 2 keeps 15 undo and 10 hint.
  EXPECT_EQ(GameSaveData::FromJson("{\"propRecDic\":{\"2\":1}}").propRecDic,
            (std::map<int, int>{{0, 15}, {1, 10}, {2, 1}}));
  // Member name "7" reads back as the integer 7; members in any order.
  const auto r = GameSaveData::FromJson("{\"lastLv\":8,\"lvStarNumDic\":{\"7\":3,\"-2\":1}}");
  EXPECT_EQ(r.lvStarNumDic.at(7), 3);
  EXPECT_EQ(r.lvStarNumDic.at(-2), 1);
  EXPECT_EQ(r.lastLv, 8);
  // Unknown members are ignored, whatever their shape.
  EXPECT_EQ(GameSaveData::FromJson("{\"future\":{\"x\":[1,2]},\"lastLv\":3}").lastLv, 3);
  // Trailing NUL characters (the cipher's zero fill) are ignored.
  EXPECT_EQ(GameSaveData::FromJson(std::string("{\"lastLv\":4}\0\0\0\0\0", 17)).lastLv, 4);
  EXPECT_EQ(GameSaveData::FromJson("{}").ToJson(), GameSaveData().ToJson());
}

TEST(GameSaveDataJson, WrongShapesAreRejected) {
  const char* cases[] = {
      "",                                // nothing
      "[1,2]",                           // not an object
      "{\"propRecDic\":{\"0\":{}}}",     // a map where a number belongs
      "{\"propRecDic\":[15,10,5]}",      // a list where a map belongs
      "{\"lvStarNumDic\":{\"one\":3}}",  // a key that is not a number
      "{\"lvStarNumDic\":{\"7x\":3}}",
      "{\"lvStarNumDic\":{\"4294967296\":3}}",  // a key out of 32-bit range
      "{\"goldCnt\":2147483648}",               // out of 32-bit range
      "{\"goldCnt\":-2147483649}",
      "{\"openCnt\":-1}",  // unsigned
      "{\"openCnt\":4294967296}",
      "{\"lastLv\":\"5\"}",  // text where a number belongs
      "{\"lastLv\":5.5}",    // not a whole number
      "{\"isSoundOn\":1}",   // a number where a flag belongs
      "{\"showPropAdRecDic\":{\"0\":1}}",
      "{\"lastLv\":null}",
      "{\"lastLv\":5} trailing",  // text after the record
      "{\"lastLv\":5",            // truncated
      "\xff\xfe{}",               // not text
  };
  for (const char* text : cases)
    EXPECT_THROW(GameSaveData::FromJson(text), engine::JsonError) << text;
}

}  // namespace
