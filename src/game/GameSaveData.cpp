#include "game/GameSaveData.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/storage/Json.h"
#include "game/Cript.h"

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

// Writes the compact text directly: the record holds only member names of
// plain ASCII, integers and flags, and a save must stay well under a
// millisecond even for a player with thousands of levels in the maps.
// (The reader and every other JSON text go through nlohmann-json.)
struct Writer {
  std::string& out;
  void Name(const char* name) const {
    out += out.size() > 1 ? ",\"" : "\"";
    out += name;
    out += "\":";
  }
  template <class V>
  void Value(V v) const {
    if constexpr (std::is_same_v<V, bool>) {
      out += v ? "true" : "false";
    } else {
      char buf[16];
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
      out.append(buf, p);
    }
  }
  template <class V>
  void operator()(const char* name, const std::map<int, V>& m) const {
    Name(name);
    out += '{';
    bool first = true;
    for (const auto& [k, v] : m) {
      out += first ? "\"" : ",\"";
      first = false;
      Value(k);
      out += "\":";
      Value(v);
    }
    out += '}';
  }
  template <class V>
  void operator()(const char* name, const V& v) const {
    Name(name);
    Value(v);
  }
};

// Builds the tree member by member: parsing the text into an ordered tree
// would search the members for every new one, quadratic in the map sizes.
struct TreeWriter {
  nlohmann::ordered_json& out;
  template <class V>
  void operator()(const char* name, const std::map<int, V>& m) const {
    engine::AppendMember(out, name, engine::IntKeyedObject(m));
  }
  template <class V>
  void operator()(const char* name, const V& v) const {
    engine::AppendMember(out, name, nlohmann::ordered_json(v));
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
      Read(value, (what + '.').append(name), parsed);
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
  std::string out = "{";
  out.reserve(512 + 24 * (lvStarNumDic.size() + bestScoreDic.size() + openChestRecDic.size()));
  VisitFields(*this, Writer{out});
  out += '}';
  return out;
}

nlohmann::ordered_json GameSaveData::ToTree() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  VisitFields(*this, TreeWriter{out});
  return out;
}

GameSaveData GameSaveData::FromJson(std::string_view text) {
  const nlohmann::json in = engine::ParseJson(text);
  engine::ExpectObject(in, "save record");
  GameSaveData r;
  VisitFields(r, Reader{in});
  return r;
}

GameSaveData GameSaveData::FromStoredText(std::string_view text) {
  return FromJson(Crypt::DecryptFileText(text));
}

}  // namespace game
