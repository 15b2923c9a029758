#include "game/GameSaveData.h"

#include <nlohmann/json.hpp>

#include "engine/storage/Json.h"

namespace game {

namespace {

// Every stored field with its member name, in field order: the one list the
// writer and the reader share.
template <class Rec, class F>
void VisitFields(Rec& r, F&& f) {
  f("propRecDic", r.propRecDic);
  f("lvStarNumDic", r.lvStarNumDic);
  f("showPropAdRecDic", r.showPropAdRecDic);
  f("openChestRecDic", r.openChestRecDic);
  f("bestScoreDic", r.bestScoreDic);
  f("showNewSkinRecDic", r.showNewSkinRecDic);
  f("isClickSkinBtn", r.isClickSkinBtn);
  f("isSoundOn", r.isSoundOn);
  f("isMusicOn", r.isMusicOn);
  f("isClickLinkPromo", r.isClickLinkPromo);
  f("isClickTilePromo", r.isClickTilePromo);
  f("isShowUndoTutorial", r.isShowUndoTutorial);
  f("isShowShuffleTutorial", r.isShowShuffleTutorial);
  f("isShowMagicTutorial", r.isShowMagicTutorial);
  f("selectedBG", r.selectedBG);
  f("continueWinCnt", r.continueWinCnt);
  f("continueFailedCnt", r.continueFailedCnt);
  f("dataVersion", r.dataVersion);
  f("goldCnt", r.goldCnt);
  f("lastLv", r.lastLv);
  f("isRequestTracking", r.isRequestTracking);
  f("isClickRatePanel", r.isClickRatePanel);
  f("openCnt", r.openCnt);
}

struct Writer {
  nlohmann::ordered_json& out;
  template <class V>
  void operator()(const char* name, const std::map<int, V>& m) const {
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    for (const auto& [k, v] : m) obj[std::to_string(k)] = v;
    out[name] = std::move(obj);
  }
  template <class V>
  void operator()(const char* name, const V& v) const {
    out[name] = v;
  }
};

struct Reader {
  const nlohmann::json& in;
  static void Read(const nlohmann::json& v, const std::string& what, int32_t& out) {
    out = engine::ReadInt32(v, what);
  }
  static void Read(const nlohmann::json& v, const std::string& what, uint32_t& out) {
    out = engine::ReadUInt32(v, what);
  }
  static void Read(const nlohmann::json& v, const std::string& what, bool& out) {
    out = engine::ReadBool(v, what);
  }
  template <class V>
  static void Read(const nlohmann::json& v, const std::string& what, std::map<int, V>& out) {
    // Stored entries replace the default entries with the same key; the others stay.
    for (const auto& [name, value] : engine::ExpectObject(v, what).items()) {
      const int32_t key = engine::ParseIntKey(name);
      V parsed{};
      Read(value, what + "." + name, parsed);
      out[key] = parsed;
    }
  }
  template <class T>
  void operator()(const char* name, T& field) const {
    auto it = in.find(name);
    if (it != in.end()) Read(*it, name, field);
  }
};

}  // namespace

std::string GameSaveData::ToJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  VisitFields(*this, Writer{out});
  return out.dump();
}

GameSaveData GameSaveData::FromJson(std::string_view text) {
  const nlohmann::json in = engine::ParseJson(text);
  engine::ExpectObject(in, "save record");
  GameSaveData r;
  VisitFields(r, Reader{in});
  return r;
}

}  // namespace game
