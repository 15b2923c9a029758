// The player's whole progress and settings: one record, held by the root for
// the whole run and reached through Helper::SV(). Stored by the save writer
// as compact JSON (GameSaveData.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace game {

class GameSaveData {
 public:
  GameSaveData() : propRecDic{{0, 15}, {1, 10}, {2, 5}} {}

  std::map<int, int> propRecDic;          // booster type -> stock
  std::map<int, int> lvStarNumDic;        // level -> best stars; presence = completed
  std::map<int, bool> showPropAdRecDic;   // booster types whose free offer is used up
  std::map<int, bool> openChestRecDic;    // levels whose chest was opened
  std::map<int, int> bestScoreDic;        // level -> best score
  std::map<int, bool> showNewSkinRecDic;  // skin unlock levels already announced
  bool isClickSkinBtn = false;
  bool isSoundOn = true;
  bool isMusicOn = true;
  bool isClickLinkPromo = false;
  bool isClickTilePromo = false;
  bool isShowUndoTutorial = false;
  bool isShowShuffleTutorial = false;
  bool isShowMagicTutorial = false;
  int32_t selectedBG = 0;
  int32_t continueWinCnt = 0;
  int32_t continueFailedCnt = 0;
  int32_t dataVersion = 0;
  int32_t goldCnt = 0;
  int32_t lastLv = -1;
  bool isRequestTracking = false;
  bool isClickRatePanel = false;
  uint32_t openCnt = 0;

  // The compact JSON text: one member per field, in field order.
  std::string ToJson() const;
  // The same record as a JSON tree with the same member order, built in
  // linear time (for the snapshot and the designer tool).
  nlohmann::ordered_json ToTree() const;
  // Reads a stored text. Missing members keep their defaults, stored maps are
  // merged over the default maps, unknown members and trailing NULs are
  // ignored; any other shape throws engine::JsonError.
  static GameSaveData FromJson(std::string_view text);
  // Reads the stored form (the save file's or the save mirror's content: the
  // JSON in the encrypted text form). Throws on any text that is not one.
  static GameSaveData FromStoredText(std::string_view text);
};

}  // namespace game
