// The stored form of the level record: compact JSON (inside the encrypted
// level files) and BSON (the editor's combine files). Both are read by one
// event reader straight into the record: the shipped file holds a few
// hundred thousand tile entries, and a document tree of them would double
// the start-up time. The level files' JSON in the form ToJson writes is read
// in one pass by a reader of that form alone; other text is read with
// simdjson, and any text that reader does not take as it stands goes to the
// event reader, whose messages name the fault.
#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/storage/Json.h"
#include "game/Cript.h"
#include "game/LevelData.h"
#include "game/LevelJsonReaders.h"

namespace game {

namespace {

nlohmann::ordered_json ToTree(const LevelData& d) {
  nlohmann::ordered_json tiles = nlohmann::ordered_json::object();
  tiles.get_ref<nlohmann::ordered_json::object_t&>().reserve(d.tileData.size());
  for (const auto& [level, entries] : d.tileData)
    engine::AppendMember(tiles, std::to_string(level), nlohmann::ordered_json(entries));
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  engine::AppendMember(out, "tileData", std::move(tiles));
  engine::AppendMember(out, "tileTypeMaxCnt", engine::IntKeyedObject(d.tileTypeMaxCnt));
  engine::AppendMember(out, "tileDataAdditional", engine::IntKeyedObject(d.tileDataAdditional));
  return out;
}

// True for text that is UTF-8. The JSON parser checks its strings itself;
// BSON carries any bytes, and a record the game keeps must write back as JSON.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t more = 0;
    unsigned lowest = 0;  // the smallest code point of that length: no overlong forms
    unsigned cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, lowest = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, lowest = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, lowest = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (s.size() - i <= more) return false;
    for (size_t k = 1; k <= more; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = cp << 6 | (cc & 0x3F);
    }
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

// Fills a LevelData from parser events. The members may come in any order;
// unknown members are skipped whatever they hold; any other shape stops the
// parse with a message.
class LevelReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  LevelReader(LevelData& out, bool bson) : out_(out), bson_(bson) {}
  const std::string& error() const { return error_; }
  bool sawRecord() const { return state_ == State::done; }

  bool null() override { return Scalar("null"); }
  bool boolean(bool) override { return Scalar("a flag"); }
  bool number_integer(number_integer_t v) override { return Integer(v); }
  bool number_unsigned(number_unsigned_t v) override {
    return Integer(static_cast<int64_t>(std::min<uint64_t>(v, uint64_t{1} << 40)));
  }
  bool number_float(number_float_t, const string_t&) override { return Scalar("a fraction"); }
  bool binary(binary_t&) override { return Scalar("binary data"); }
  bool string(string_t& s) override {
    if (state_ != State::entries) return Scalar("text");
    if (bson_ && !IsUtf8(s))
      return FailText(memberName_ + "." + std::to_string(key_) +
                      ": a tile entry is not UTF-8 text");
    entries_->push_back(std::move(s));
    return true;
  }
  bool start_object(std::size_t) override {
    if (StartSkipped()) return true;
    if (state_ == State::start) {
      state_ = State::top;
      return true;
    }
    if (state_ == State::topValue) {
      ClearMember();  // a repeated member replaces the earlier one
      state_ = State::map;
      return true;
    }
    return Fail("an object");
  }
  bool start_array(std::size_t) override {
    if (StartSkipped()) return true;
    if (state_ == State::mapValue && member_ == Member::tileData) {
      entries_ = &out_.tileData[key_];
      entries_->clear();
      state_ = State::entries;
      return true;
    }
    return Fail("a list");
  }
  bool key(string_t& k) override {
    if (skip_ > 0) return true;
    if (state_ == State::top) {
      member_ = k == "tileData"             ? Member::tileData
                : k == "tileTypeMaxCnt"     ? Member::tileTypeMaxCnt
                : k == "tileDataAdditional" ? Member::tileDataAdditional
                                            : Member::unknown;
      memberName_ = k;
      state_ = State::topValue;
      return true;
    }
    // In a map: a level number.
    const char* b = k.data();
    const char* e = k.data() + k.size();
    auto [p, ec] = std::from_chars(b, e, key_);
    if (b == e || ec != std::errc() || p != e)
      return FailText(memberName_ + ": member name \"" + k + "\" is not a 32-bit integer");
    state_ = State::mapValue;
    return true;
  }
  bool end_array() override {
    if (skip_ > 0) return EndSkipped();
    state_ = State::map;  // only tile lists are entered
    return true;
  }
  bool end_object() override {
    if (skip_ > 0) return EndSkipped();
    state_ = state_ == State::map ? State::top : State::done;
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    return FailText(std::string(bson_ ? "not BSON: " : "not JSON: ") + ex.what());
  }

 private:
  enum class State { start, top, topValue, map, mapValue, entries, done };
  enum class Member { tileData, tileTypeMaxCnt, tileDataAdditional, unknown };

  bool InUnknownValue() const { return state_ == State::topValue && member_ == Member::unknown; }
  std::map<int, int>& IntMap() {
    return member_ == Member::tileTypeMaxCnt ? out_.tileTypeMaxCnt : out_.tileDataAdditional;
  }
  void ClearMember() {
    if (member_ == Member::tileData)
      out_.tileData.clear();
    else
      IntMap().clear();
  }
  // Enters (deeper into) the value of an unknown member.
  bool StartSkipped() {
    if (skip_ == 0 && !InUnknownValue()) return false;
    ++skip_;
    return true;
  }
  bool EndSkipped() {
    if (--skip_ == 0) state_ = State::top;
    return true;
  }
  bool Scalar(const char* what) {
    if (skip_ > 0) return true;
    if (InUnknownValue()) {
      state_ = State::top;
      return true;
    }
    return Fail(what);
  }
  bool Integer(int64_t v) {
    if (skip_ > 0 || InUnknownValue() || state_ != State::mapValue || member_ == Member::tileData)
      return Scalar("a number");
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return FailText(memberName_ + "." + std::to_string(key_) + ": " + std::to_string(v) +
                      " is out of the 32-bit range");
    IntMap()[key_] = static_cast<int>(v);
    state_ = State::map;
    return true;
  }
  bool Fail(const char* found) {
    std::string where = "level record: expected an object";
    const std::string at = memberName_ + "." + std::to_string(key_);
    if (state_ == State::topValue) where = memberName_ + ": expected an object";
    if (state_ == State::mapValue)
      where = at + (member_ == Member::tileData ? ": expected a list of tile entries"
                                                : ": expected an integer");
    if (state_ == State::entries) where = at + ": expected tile entries as text";
    return FailText(where + ", found " + found);
  }
  bool FailText(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  LevelData& out_;
  bool bson_;
  State state_ = State::start;
  Member member_ = Member::unknown;
  std::string memberName_;
  int32_t key_ = 0;
  std::vector<std::string>* entries_ = nullptr;
  int skip_ = 0;  // depth inside an unknown member's value
  std::string error_;
};

template <class Input>
LevelData Read(Input&& input, bool bson) {
  LevelData d;
  LevelReader reader(d, bson);
  const bool ok = nlohmann::json::sax_parse(
      std::forward<Input>(input), &reader,
      bson ? nlohmann::json::input_format_t::bson : nlohmann::json::input_format_t::json);
  if (!ok || !reader.sawRecord())
    throw engine::JsonError(reader.error().empty() ? "level record: expected an object"
                                                   : reader.error());
  return d;
}

// A member name read as the event reader reads it: a whole 32-bit integer.
bool LevelKey(std::string_view k, int32_t& out) {
  const char* e = k.data() + k.size();
  auto [p, ec] = std::from_chars(k.data(), e, out);
  return !k.empty() && ec == std::errc() && p == e;
}

// The record by simdjson's document reader, for well-formed text of the
// expected shape: false on anything else (including any escape sequence, so
// that no string is read differently), which the event reader then reads and
// names. Members repeat as there: a later one replaces the earlier.
bool ReadFast(const simdjson::padded_string_view text, LevelData& out) {
  if (std::string_view(text).find('\\') != std::string_view::npos) return false;
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  simdjson::dom::object top;
  if (parser.parse(text).get(doc) || doc.get_object().get(top)) return false;
  for (const auto field : top) {
    const std::string_view name = field.key;
    const bool tiles = name == "tileData";
    if (!tiles && name != "tileTypeMaxCnt" && name != "tileDataAdditional") continue;
    simdjson::dom::object map;
    if (field.value.get_object().get(map)) return false;
    if (tiles) {
      out.tileData.clear();
      for (const auto level : map) {
        int32_t n = 0;
        simdjson::dom::array list;
        if (!LevelKey(level.key, n) || level.value.get_array().get(list)) return false;
        auto& entries = out.tileData[n];
        entries.clear();
        entries.reserve(list.size());
        for (const auto entry : list) {
          std::string_view e;
          if (entry.get_string().get(e)) return false;
          entries.emplace_back(e);
        }
      }
      continue;
    }
    auto& ints = name == "tileTypeMaxCnt" ? out.tileTypeMaxCnt : out.tileDataAdditional;
    ints.clear();
    for (const auto level : map) {
      int32_t n = 0;
      int64_t v = 0;
      if (!LevelKey(level.key, n) || !level.value.is_int64() || level.value.get_int64().get(v) ||
          v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
      ints[n] = static_cast<int>(v);
    }
  }
  return true;
}

// Reads the record in the exact form ToJson writes (no white space, no
// escapes, entries and names of printable ASCII, integers without fraction or
// exponent), in one pass. False on anything else, including unknown members,
// which the general readers then read; what it takes it reads as they do.
class CompactReader {
 public:
  explicit CompactReader(std::string_view text) : p_(text.data()), end_(p_ + text.size()) {}

  bool Read(LevelData& out) {
    if (!Take('{')) return false;
    if (Take('}')) return p_ == end_;
    do {
      std::string_view name;
      if (!Text(name) || !Take(':')) return false;
      if (name == "tileData") {
        if (!Tiles(out.tileData)) return false;
      } else if (name == "tileTypeMaxCnt") {
        if (!Ints(out.tileTypeMaxCnt)) return false;
      } else if (name == "tileDataAdditional") {
        if (!Ints(out.tileDataAdditional)) return false;
      } else {
        return false;
      }
    } while (Take(','));
    return Take('}') && p_ == end_;
  }

 private:
  bool Take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  static bool Plain(char c) { return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\'; }
  // Steps over plain characters eight at a time while eight remain; true
  // when it stopped at the first character that is not plain, else the byte
  // loop after it finds that.
  bool SkipPlainWords() {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    // The high bit of each byte below n (n <= 128); the lowest one found is exact.
    const auto below = [](uint64_t w, uint64_t n) { return (w - kOnes * n) & ~w & kHigh; };
    const auto equal = [&](uint64_t w, uint64_t c) { return below(w ^ (kOnes * c), 1); };
    while (end_ - p_ >= 8) {
      uint64_t w;
      std::memcpy(&w, p_, 8);
      const uint64_t stop =
          below(w, 0x20) | (w & kHigh) | equal(w, 0x7F) | equal(w, '"') | equal(w, '\\');
      if (stop) {
        p_ += __builtin_ctzll(stop) / 8;
        return true;
      }
      p_ += 8;
    }
#endif
    return false;
  }
  bool Text(std::string_view& s) {
    if (!Take('"')) return false;
    const char* b = p_;
    if (!SkipPlainWords())
      while (p_ != end_ && Plain(*p_)) ++p_;
    if (!Take('"')) return false;
    s = std::string_view(b, static_cast<size_t>(p_ - b - 1));
    return true;
  }
  // A map's opening, a member name that is a level number, and its colon.
  bool Key(int32_t& n) {
    std::string_view k;
    return Text(k) && LevelKey(k, n) && Take(':');
  }
  bool Tiles(std::map<int, std::vector<std::string>>& tiles) {
    tiles.clear();  // a repeated member replaces the earlier one
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      int32_t n = 0;
      if (!Key(n) || !Take('[')) return false;
      views_.clear();
      if (!Take(']')) {
        do {
          std::string_view e;
          if (!Text(e)) return false;
          views_.push_back(e);
        } while (Take(','));
        if (!Take(']')) return false;
      }
      tiles.try_emplace(tiles.end(), n)->second.assign(views_.begin(), views_.end());
    } while (Take(','));
    return Take('}');
  }
  bool Ints(std::map<int, int>& ints) {
    ints.clear();
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      int32_t n = 0;
      int32_t v = 0;
      if (!Key(n) || !Int(v)) return false;
      ints.insert_or_assign(ints.end(), n, v);
    } while (Take(','));
    return Take('}');
  }
  // A JSON integer of at most ten digits within the 32-bit range.
  bool Int(int32_t& out) {
    const bool negative = Take('-');
    const char* digits = p_;
    int64_t v = 0;
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9' && p_ - digits < 11) v = v * 10 + (*p_++ - '0');
    const auto count = p_ - digits;
    if (count == 0 || count > 10 || (*digits == '0' && count > 1)) return false;
    if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;
    v = negative ? -v : v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return false;
    out = static_cast<int32_t>(v);
    return true;
  }

  const char* p_;
  const char* const end_;
  std::vector<std::string_view> views_;  // one level's entries, reused
};

}  // namespace

bool level_json::ReadCompact(std::string_view text, LevelData& out) {
  return CompactReader(text).Read(out);
}

LevelData level_json::ReadGeneral(std::string_view text, size_t capacity) {
  text = engine::StripTrailingNuls(text);
  LevelData d;
  bool fast = false;
  if (capacity >= text.size() + simdjson::SIMDJSON_PADDING) {
    fast = ReadFast(simdjson::padded_string_view(text.data(), text.size(), capacity), d);
  } else {
    const simdjson::padded_string copy(text);
    fast = ReadFast(copy, d);
  }
  if (fast) return d;
  return Read(text, false);
}

namespace {

// The JSON record; `capacity` is how many bytes from text.data() may be read.
LevelData ReadJson(std::string_view text, size_t capacity) {
  text = engine::StripTrailingNuls(text);
  LevelData d;
  if (level_json::ReadCompact(text, d)) return d;
  return level_json::ReadGeneral(text, capacity);
}

}  // namespace

std::string LevelData::ToJson() const {
  return ToTree(*this).dump();
}

LevelData LevelData::FromJson(std::string_view text) {
  return ReadJson(text, text.size());
}

LevelData LevelData::FromStoredText(std::string_view text) {
  // The decrypted text keeps room past its end (engine::kDecodeSlack): read it in place.
  const std::string json = Crypt::DecryptFileText(text);
  return ReadJson(json, json.capacity());
}

std::vector<uint8_t> LevelData::ToBson() const {
  return nlohmann::ordered_json::to_bson(ToTree(*this));
}

LevelData LevelData::FromBson(std::string_view bytes) {
  return Read(bytes, true);
}

bool LevelData::IsWellFormedEntry(const std::string& entry) {
  // Four signed 32-bit decimal integers joined by commas, read as the entry
  // parser reads them (an optional "+" or "-", then digits). Runs over every
  // entry of the level file at start-up, hence the plain loop.
  const char* p = entry.data();
  const char* const end = p + entry.size();
  for (int piece = 0; piece < 4; ++piece) {
    if (piece > 0 && (p == end || *p++ != ',')) return false;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '+' || negative)) ++p;
    const char* digits = p;
    int64_t v = 0;
    while (p != end && *p >= '0' && *p <= '9' && v <= (int64_t{1} << 32)) v = v * 10 + (*p++ - '0');
    if (p == digits || (p != end && *p >= '0' && *p <= '9')) return false;
    if (v > (negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1)) return false;
  }
  return p == end;
}

}  // namespace game
