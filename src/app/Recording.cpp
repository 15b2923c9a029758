/*
 * Writes a run as lines of JSON and reads such lines back for a replay. RunRecorder sends its
 * records through Line, which keeps the first write error and then stays silent. ParseRecording
 * checks a line before it stores it, and InputEventOf, OutsideChangeOf and ApplyRecordedOptions
 * rely on that when they read fields without testing them again. The header has to be the first
 * line written, and the frames after it may not run backwards, except that the end may name an
 * earlier frame than a change before it.
 */
#include "app/Recording.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/services/LocalAdService.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"

namespace app {

namespace {

using Json = nlohmann::json;
constexpr const char* kFormat = "stackmatch recording";
constexpr int kVersion = 1;
constexpr size_t kMaxRecordingBytes = size_t{256} << 20;
constexpr int64_t kMaxFrame = int64_t{1} << 40;
constexpr size_t kMaxKeyLength = 64, kMaxTextLength = 1024;
constexpr double kMaxCoordinate = 1e6;
constexpr double kMinFrameLength = 1e-4;

// These names are part of the file format: CheckBodyLine accepts the same eight and InputEventOf
// turns them back, so a new event type has to be added in all three.
const char* InputName(engine::Input::EventType t) {
  using T = engine::Input::EventType;
  switch (t) {
    case T::PointerDown:
      return "down";
    case T::PointerMove:
      return "move";
    case T::PointerUp:
      return "up";
    case T::Key:
      return "key";
    case T::Wheel:
      return "wheel";
    case T::Text:
      return "text";
    case T::MiddleDown:
      return "mdown";
    case T::MiddleUp:
      return "mup";
  }
  return "key";
}

// The limit holds for the absolute value and is inclusive, so negative numbers pass; callers that
// need a lower bound test it themselves.
bool IsNumber(const Json& j, const char* field, double limit) {
  const auto it = j.find(field);
  return it != j.end() && it->is_number() && std::isfinite(it->get<double>()) &&
         std::fabs(it->get<double>()) <= limit;
}
bool IsShortText(const Json& j, const char* field, size_t limit) {
  const auto it = j.find(field);
  return it != j.end() && it->is_string() && it->get_ref<const std::string&>().size() <= limit;
}
bool IsFlag(const Json& j, const char* field) {
  const auto it = j.find(field);
  return it != j.end() && it->is_boolean();
}

// What a body line is: the first of the keys that name one, in this order.
// Exactly one of them may be there: anything else would be read past.
constexpr const char* kKinds[] = {"in", "out", "dt", "press", "end"};

// The kind of a body line, or nullptr when it names none or several.
const char* KindOf(const Json& j) {
  const char* kind = nullptr;
  for (const char* k : kKinds)
    if (j.contains(k)) {
      if (kind) return nullptr;
      kind = k;
    }
  return kind;
}

// Why a line of the body is not one a recording holds, or "". Every field
// a reader of the line uses is checked here.
std::string CheckBodyLine(const Json& j, const std::string& kind) {
  // The kind comes from KindOf, so its own key is there. Other fields go through the helpers or
  // contains before j[...] reads them, because operator[] on a const json is undefined for a
  // missing key.
  if (kind == "in") {
    if (!j["in"].is_string()) return "\"in\" is not a name";
    const std::string& in = j["in"].get_ref<const std::string&>();
    const bool pointer =
        in == "down" || in == "move" || in == "up" || in == "wheel" || in == "mdown" || in == "mup";
    // InputEventOf takes x and y whenever both are there, so they may not slip in with a key or
    // text.
    if (!pointer && (j.contains("x") || j.contains("y")))
      return "only the pointer and the wheel have x and y";
    if (pointer)
      return IsNumber(j, "x", kMaxCoordinate) && IsNumber(j, "y", kMaxCoordinate)
                 ? ""
                 : "the pointer or the wheel needs numbers x and y";
    if (in == "key")
      return IsShortText(j, "key", kMaxKeyLength) ? "" : "a key needs its name (\"key\")";
    if (in == "text")
      return IsShortText(j, "text", kMaxTextLength) ? "" : "typed text needs \"text\"";
    return "no input is called " + QuotedForMessage(in);
  }
  if (kind == "out") {
    if (!j["out"].is_string()) return "\"out\" is not a name";
    const std::string& out = j["out"].get_ref<const std::string&>();
    if (out == "pause" || out == "resume" || out == "quit") return "";
    // The order counts: IsNumber proves that both fields exist and are within the maximum before
    // the later tests read them. A width of 800.5 fails the integer test.
    if (out == "size")
      return IsNumber(j, "w", Options::kMaxSide) && IsNumber(j, "h", Options::kMaxSide) &&
                     j["w"].is_number_integer() && j["h"].is_number_integer() &&
                     j["w"].get<double>() >= Options::kMinSide &&
                     j["h"].get<double>() >= Options::kMinSide
                 ? ""
                 : "a size needs w and h in pixels";
    if (out == "network") return IsFlag(j, "on") ? "" : "network needs \"on\": true or false";
    if (out == "ads")
      return IsShortText(j, "mode", kMaxKeyLength) &&
                     engine::LocalAdService::ParseMode(j["mode"].get<std::string>())
                 ? ""
                 : "ads needs a mode (" + engine::LocalAdService::ModeList(", ", " or ") + ")";
    return "no outside change is called " + QuotedForMessage(out);
  }
  if (kind == "dt")
    return IsNumber(j, "dt", 1) && j["dt"].get<double>() >= kMinFrameLength
               ? ""
               : "a frame length must be 0.0001 to 1 s";
  // An empty name passes, because Press writes one for a button without handlers.
  if (kind == "press") {
    if (!IsShortText(j, "press", kMaxKeyLength)) return "a press needs its handler";
    if (j.contains("arg") && !j["arg"].is_number_integer())
      return "a press's arg is a whole number";
    return "";
  }
  // The end.
  return j.contains("state") && j["state"].is_object() ? "" : "the end needs its state";
}

// Why the header's options are not ones a run takes, or "".
std::string CheckOptions(const Json& o) {
  // The answer is the name of the first bad option; absent ones are fine. An unsigned level too
  // large for int64 turns negative in get and fails the lower bound.
  if (o.contains("level") && (!o["level"].is_number_integer() || o["level"].get<int64_t>() < 1 ||
                              o["level"].get<int64_t>() > game::DealCode::kMaxLevel))
    return "level";
  if (o.contains("deal") &&
      (!o["deal"].is_string() || !game::DealCode::Parse(o["deal"].get<std::string>())))
    return "deal";
  if (o.contains("ads") &&
      (!o["ads"].is_string() || !engine::LocalAdService::ParseMode(o["ads"].get<std::string>())))
    return "ads";
  if (o.contains("lang") && !IsShortText(o, "lang", Options::kMaxLangLength)) return "lang";
  if (o.contains("safeArea") && !IsShortText(o, "safeArea", kMaxKeyLength)) return "safeArea";
  // A wrong type has to stop here: ApplyRecordedOptions reads flags with json's value(), which
  // throws on one.
  for (const char* flag : {"offline", "noAnalytics", "headless"})
    if (o.contains(flag) && !o[flag].is_boolean()) return flag;
  return "";
}

}  // namespace

std::unique_ptr<RunRecorder> RunRecorder::Open(const std::string& path, std::string& error) {
  auto r = std::unique_ptr<RunRecorder>(new RunRecorder());
  r->path_ = path;
  r->out_.open(path, std::ios::binary | std::ios::trunc);
  if (!r->out_) {
    error = "--record " + path + ": the file cannot be written";
    return nullptr;
  }
  return r;
}

void RunRecorder::Line(const Json& j) {
  if (!error_.empty()) return;
  // Cleared so that the reason appended below belongs to this write; the flush brings a full disk
  // to light here rather than at a later line.
  errno = 0;
  out_ << j.dump() << '\n';
  out_.flush();
  if (!out_)
    error_ = "--record " + path_ + ": the recording cannot be written" +
             (errno ? std::string(" (") + std::strerror(errno) + ")" : std::string());
}

void RunRecorder::Header(const Options& o, uint64_t seed, int w, int h,
                         const std::string& saveJson) {
  Json opts;
  // Optional settings are left out when unset, and ApplyRecordedOptions then leaves the run's own
  // value alone.
  if (o.level) opts["level"] = *o.level;
  if (o.deal) opts["deal"] = o.deal->ToText();
  if (o.safeArea) opts["safeArea"] = *o.safeArea;
  opts["offline"] = o.offline;
  opts["noAnalytics"] = o.noAnalytics;
  opts["ads"] = o.ads;
  opts["lang"] = o.lang;
  opts["headless"] = o.headless;
  Json j;
  j["format"] = kFormat;
  j["version"] = kVersion;
  j["seed"] = seed;
  j["screen"] = {w, h};
  j["options"] = std::move(opts);
  j["save"] = Json::parse(saveJson, nullptr, false);
  Line(j);
}

void RunRecorder::Frame(int64_t frame, float dt) {
  // lastDt_ starts at -1, so the first frame's length gets written. Three frames of 0.016 from
  // frame 1 on, followed by one of 0.02, leave two lines, for frames 1 and 4; FrameLength fills in
  // the rest.
  if (dt == lastDt_) return;
  lastDt_ = dt;
  Line({{"f", frame}, {"dt", dt}});
}

void RunRecorder::Input(int64_t frame, const engine::Input::Event& e) {
  using T = engine::Input::EventType;
  Json j{{"f", frame}, {"in", InputName(e.type)}};
  if (e.type == T::Key)
    j["key"] = e.key;
  else if (e.type == T::Text)
    j["text"] = e.key;
  else {
    j["x"] = e.position.x;
    j["y"] = e.position.y;
  }
  Line(j);
}

void RunRecorder::Outside(int64_t frame, Json change) {
  change["f"] = frame;
  Line(change);
}

void RunRecorder::Press(int64_t frame, const engine::Button& button) {
  // Only the first handler identifies the press, with its argument if it has one.
  Json j{{"f", frame}, {"press", button.handlers.empty() ? "" : button.handlers.front().name}};
  if (!button.handlers.empty() && button.handlers.front().arg)
    j["arg"] = *button.handlers.front().arg;
  Line(j);
}

void RunRecorder::End(int64_t frame, const Json& state) {
  Line({{"f", frame}, {"end", true}, {"state", state}});
}

// Relies on frameLengths being in frame order, which ParseRecording ensures: the last entry at or
// before the frame wins. With (1, 0.016) and (4, 0.02), frame 3 gives 0.016 and frame 4 gives
// 0.02; a frame before the first entry gets 1/60 s.
float Recording::FrameLength(int64_t frame) const {
  float dt = 1.f / 60.f;
  for (const auto& [from, length] : frameLengths) {
    if (from > frame) break;
    dt = length;
  }
  return dt;
}

std::optional<Recording> ReadRecording(const std::string& path, std::string& error) {
  std::string why;
  const auto text = engine::Files::ReadAll(path, &why, kMaxRecordingBytes);
  if (!text) {
    error = "the recording cannot be read (" + why + ")";
    return std::nullopt;
  }
  return ParseRecording(*text, error);
}

std::optional<Recording> ParseRecording(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  // Blank lines count too, so that the number in an error matches a text editor's.
  int number = 0;
  Recording rec;
  bool haveHeader = false;
  int64_t lastFrame = 0;
  auto fail = [&](const std::string& reason) {
    error = "line " + std::to_string(number) + ": " + reason;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions off, bad JSON comes back as a discarded value instead of throwing.
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    if (!haveHeader) {
      if (!j.contains("format") || j["format"] != kFormat)
        return fail("not a stackmatch recording (it has no header)");
      if (!j.contains("version") || j["version"] != kVersion)
        return fail("a recording of another version (this game reads version " +
                    std::to_string(kVersion) + ")");
      if (!j.contains("seed") || !j["seed"].is_number_unsigned())
        return fail("the header has no seed");
      if (!j.contains("screen") || !j["screen"].is_array() || j["screen"].size() != 2 ||
          !j["screen"][0].is_number_integer() || !j["screen"][1].is_number_integer())
        return fail("the header has no screen size");
      rec.seed = j["seed"];
      // Read as 64 bits, so that an oversized number meets the range test before the cast to int
      // could cut it.
      const auto side = [&](int i) { return j["screen"][static_cast<size_t>(i)].get<int64_t>(); };
      for (int i = 0; i < 2; ++i)
        if (side(i) < Options::kMinSide || side(i) > Options::kMaxSide)
          return fail("the screen size is out of range");
      rec.screenWidth = static_cast<int>(side(0));
      rec.screenHeight = static_cast<int>(side(1));
      if (!j.contains("options") || !j["options"].is_object())
        return fail("the header has no options");
      rec.options = j["options"];
      if (const std::string bad = CheckOptions(rec.options); !bad.empty())
        return fail("the header's options are damaged (" + bad + ")");
      if (!j.contains("save") || !j["save"].is_object())
        return fail("the header has no player record");
      rec.saveJson = j["save"].dump();
      haveHeader = true;
      continue;
    }
    if (!j.contains("f") || !j["f"].is_number_integer())
      return fail("the line has no frame (\"f\")");
    const int64_t f = j["f"];
    if (f < 1 || f > kMaxFrame) return fail("frame " + std::to_string(f) + " is out of range");
    // The end belongs to the run's last frame, which a change for the next
    // frame (a window closed: the quit) may come before.
    const int64_t notBefore = j.contains("end") ? rec.endFrame : lastFrame;
    // An input in frame 10 and a quit for frame 11 leave lastFrame at 11 and endFrame at 10, so
    // the end may still say 10, while another input there may not.
    if (f < notBefore)
      return fail("frame " + std::to_string(f) + " comes after frame " + std::to_string(notBefore));
    const char* kindName = KindOf(j);
    if (!kindName)
      return fail("the line is no input, change, press, frame length or end (or several of them)");
    const std::string kind = kindName;
    if (const std::string bad = CheckBodyLine(j, kind); !bad.empty()) return fail(bad);
    // Refuses a second end as well, so the end state is set at most once.
    if (rec.endState) return fail("a line after the end");
    lastFrame = f;
    // Inputs and outside changes share one list, in file order, and stay whole as JSON;
    // InputEventOf and OutsideChangeOf turn them into events later.
    if (kind == "dt")
      rec.frameLengths.emplace_back(f, j["dt"].get<float>());
    else if (kind == "press")
      rec.presses.emplace_back(f, j["press"].get<std::string>());
    else if (kind == "end")
      rec.endState = j["state"];
    else
      rec.entries.push_back({f, j});
    // A change before frame f belongs to the run up to frame f - 1.
    rec.endFrame = std::max(rec.endFrame, kind == "out" ? f - 1 : f);
  }
  if (!haveHeader) {
    ++number;
    return fail("the file is empty: no header");
  }
  // A recording without an end line is accepted too, with endState empty: a run that stopped early
  // leaves such a file.
  return rec;
}

void ApplyRecordedOptions(const Recording& rec, Options& o) {
  const Json& j = rec.options;
  o.seed = rec.seed;
  o.width = rec.screenWidth;
  o.height = rec.screenHeight;
  o.sizeGiven = true;
  if (j.contains("level")) o.level = j["level"].get<int>();
  if (j.contains("deal")) o.deal = game::DealCode::Parse(j["deal"].get<std::string>());
  if (j.contains("safeArea")) {
    // Read as --safe-area reads it.
    std::string s = j["safeArea"];
    float v[4] = {};
    std::istringstream in(s);
    char comma = 0;
    // The four parts are set together or not at all: "0,20,300,400" gives x 0, y 20, w 300 and h
    // 400, while "0,20,300" leaves the run's safe area as it was.
    if (in >> v[0] >> comma >> v[1] >> comma >> v[2] >> comma >> v[3]) {
      o.safeArea = s;
      o.safeX = v[0];
      o.safeY = v[1];
      o.safeW = v[2];
      o.safeH = v[3];
    }
  }
  // Unlike the optional settings above, these four overwrite the run's own value even when the
  // recording lacks them, with the default given here.
  o.offline = j.value("offline", false);
  o.noAnalytics = j.value("noAnalytics", false);
  o.ads = j.value("ads", std::string("ready"));
  o.lang = j.value("lang", std::string());
}

engine::Input::Event InputEventOf(const Json& j) {
  using T = engine::Input::EventType;
  const std::string in = j["in"];
  // Starts as a Key event at position zero, so "key" needs no type of its own below, and keys and
  // text keep the zero position.
  engine::Input::Event e{T::Key, {}, {}};
  if (in == "down") e.type = T::PointerDown;
  if (in == "move") e.type = T::PointerMove;
  if (in == "up") e.type = T::PointerUp;
  if (in == "wheel") e.type = T::Wheel;
  if (in == "mdown") e.type = T::MiddleDown;
  if (in == "mup") e.type = T::MiddleUp;
  if (in == "text") e.type = T::Text;
  if (in == "key") e.key = j["key"];
  if (in == "text") e.key = j["text"];
  if (j.contains("x") && j.contains("y")) e.position = {j["x"].get<float>(), j["y"].get<float>()};
  return e;
}

OutsideChange OutsideChangeOf(const Json& j) {
  // Fields that a change doesn't use keep their defaults, so pause, resume and quit carry nothing
  // but their name.
  OutsideChange c;
  c.what = j["out"].get<std::string>();
  if (c.what == "size") {
    c.width = j["w"].get<int>();
    c.height = j["h"].get<int>();
  }
  if (c.what == "network") c.isOn = j["on"].get<bool>();
  if (c.what == "ads") c.mode = j["mode"].get<std::string>();
  return c;
}

Json EndStateOf(nlohmann::ordered_json snapshot) {
  snapshot.erase("audioTime");
  // The trip through text makes a plain json, whose keys are sorted, so the snapshot's field order
  // cannot count as a difference, and its numbers take the same path as those read back from a
  // file.
  return Json::parse(snapshot.dump());
}

std::string EndStateDifferences(const Json& recorded, const Json& replayed) {
  std::string out;
  // Two passes use this: the first names fields that are gone or changed, the second those only
  // the replay has. {"a":1,"b":2} against {"a":1,"b":3,"c":4} gives "b, c"; equal states give "".
  auto add = [&out](const std::string& k) { out += (out.empty() ? "" : ", ") + k; };
  for (auto it = recorded.begin(); it != recorded.end(); ++it)
    if (!replayed.contains(it.key()) || replayed[it.key()] != it.value()) add(it.key());
  for (auto it = replayed.begin(); it != replayed.end(); ++it)
    if (!recorded.contains(it.key())) add(it.key());
  return out;
}

}  // namespace app
