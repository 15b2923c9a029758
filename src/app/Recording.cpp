/*
 * Writes a run out as JSON lines and reads such lines back into a Recording. Each writer method
 * builds one object and passes it to Line. Header has to be called first, because ReadRecording
 * takes the first non-blank line as the header and refuses the file otherwise. ReadRecording
 * checks lines as it goes and sorts them into frame lengths, presses, entries and the end state.
 * InputEventOf then takes fields from an entry without testing them again. At the end of a run
 * EndStateOf prepares a snapshot and EndStateDifferences compares two of them.
 */
#include "app/Recording.h"

#include <cmath>
#include <sstream>

#include "engine/services/LocalAdService.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"

namespace app {

namespace {

using Json = nlohmann::json;
constexpr const char* kFormat = "stackmatch recording";
// Compared for equality when reading, so raising it makes every recording written before
// unreadable.
constexpr int kVersion = 1;
constexpr size_t kMaxRecordingBytes = size_t{256} << 20;
constexpr int64_t kMaxFrame = int64_t{1} << 40;
// Lengths in bytes, not characters: a UTF-8 letter may count for several.
constexpr size_t kMaxKeyLength = 64, kMaxTextLength = 1024;
constexpr double kMaxCoordinate = 1e6;

// CheckBodyLine and InputEventOf spell out the same words, so a new event type has to be added in
// all three places.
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
  }
  return "key";
}

// The order of the tests matters: on a const Json, operator[] with a missing key is undefined
// behaviour, and get<double>() throws on a non-number. The limit bounds the magnitude, both ends
// included, so callers that need a positive value test the sign themselves.
bool IsNumber(const Json& j, const char* field, double limit) {
  return j.contains(field) && j[field].is_number() && std::isfinite(j[field].get<double>()) &&
         std::fabs(j[field].get<double>()) <= limit;
}
bool IsShortText(const Json& j, const char* field, size_t limit) {
  return j.contains(field) && j[field].is_string() && j[field].get<std::string>().size() <= limit;
}

// Why a line of the body is not one a recording holds, or "".
std::string CheckBodyLine(const Json& j) {
  // The first of "in", "out", "dt", "press" and "end" found on the line decides which checks run.
  // Fields that no check names are let through.
  if (j.contains("in")) {
    if (!j["in"].is_string()) return "\"in\" is not a name";
    const std::string in = j["in"];
    if (in == "down" || in == "move" || in == "up" || in == "wheel")
      return IsNumber(j, "x", kMaxCoordinate) && IsNumber(j, "y", kMaxCoordinate)
                 ? ""
                 : "the pointer or the wheel needs numbers x and y";
    if (in == "key")
      return IsShortText(j, "key", kMaxKeyLength) ? "" : "a key needs its name (\"key\")";
    if (in == "text")
      return IsShortText(j, "text", kMaxTextLength) ? "" : "typed text needs \"text\"";
    return "no input is called \"" + in + "\"";
  }
  if (j.contains("out")) {
    if (!j["out"].is_string()) return "\"out\" is not a name";
    const std::string out = j["out"];
    if (out == "pause" || out == "resume" || out == "quit") return "";
    // IsNumber gives only the upper bound, so the lower one is tested apart. Fractions pass here,
    // while the header's screen size must be whole numbers.
    if (out == "size")
      return IsNumber(j, "w", Options::kMaxSide) && IsNumber(j, "h", Options::kMaxSide) &&
                     j["w"].get<double>() >= Options::kMinSide &&
                     j["h"].get<double>() >= Options::kMinSide
                 ? ""
                 : "a size needs w and h in pixels";
    if (out == "network")
      return j.contains("on") && j["on"].is_boolean() ? "" : "network needs \"on\": true or false";
    // The accepted modes and the list in the message both come from LocalAdService, so a new mode
    // needs no change here.
    if (out == "ads")
      return j.contains("mode") && j["mode"].is_string() &&
                     engine::LocalAdService::ParseMode(j["mode"].get<std::string>())
                 ? ""
                 : "ads needs a mode (" + engine::LocalAdService::ModeList(", ", " or ") + ")";
    return "no outside change is called \"" + out + "\"";
  }
  if (j.contains("dt"))
    return IsNumber(j, "dt", 1) && j["dt"].get<double>() > 0 ? ""
                                                             : "a frame length must be 0 to 1 s";
  // An empty name passes, because Press writes "" for a button without handlers.
  if (j.contains("press")) return j["press"].is_string() ? "" : "a press needs its handler";
  if (j.contains("end"))
    return j.contains("state") && j["state"].is_object() ? "" : "the end needs its state";
  return "the line is no input, change, press, frame length or end";
}

}  // namespace

std::unique_ptr<RunRecorder> RunRecorder::Open(const std::string& path, std::string& error) {
  auto r = std::unique_ptr<RunRecorder>(new RunRecorder());
  // Binary mode keeps '\n' a single byte on every platform; trunc empties a file that is already
  // there.
  r->out_.open(path, std::ios::binary | std::ios::trunc);
  if (!r->out_) {
    error = "--record " + path + ": the file cannot be written";
    return nullptr;
  }
  return r;
}

void RunRecorder::Line(const Json& j) {
  // dump() without an indent puts no line break in its output and escapes those inside strings, so
  // one object is exactly one line, as the getline loop in ReadRecording needs.
  out_ << j.dump() << '\n';
  out_.flush();
}

void RunRecorder::Header(const Options& o, uint64_t seed, int w, int h,
                         const std::string& saveJson) {
  Json opts;
  // Unset optionals are left out instead of written as null; ReadRecording would refuse a null
  // level or deal.
  if (o.level) opts["level"] = *o.level;
  if (o.deal) opts["deal"] = o.deal->ToText();
  if (o.safeArea) opts["safeArea"] = *o.safeArea;
  opts["offline"] = o.offline;
  opts["noAnalytics"] = o.noAnalytics;
  opts["ads"] = o.ads;
  opts["lang"] = o.lang;
  // ApplyRecordedOptions does not read this one, so a run recorded in a window can be replayed
  // headless.
  opts["headless"] = o.headless;
  Json j;
  j["format"] = kFormat;
  j["version"] = kVersion;
  j["seed"] = seed;
  // Two plain numbers in braces become a JSON array, [w, h], the form ReadRecording asks for.
  j["screen"] = {w, h};
  j["options"] = std::move(opts);
  // Nested as an object, not as quoted text. ReadRecording dumps it back to a string, in which key
  // order and spacing may differ from this one.
  j["save"] = Json::parse(saveJson, nullptr, false);
  Line(j);
}

void RunRecorder::Frame(int64_t frame, float dt) {
  // An exact comparison is enough: a steady run writes one line. The initial -1 is no real frame
  // length, so the first frame is written.
  if (dt == lastDt_) return;
  lastDt_ = dt;
  Line({{"f", frame}, {"dt", dt}});
}

void RunRecorder::Input(int64_t frame, const engine::Input::Event& e) {
  using T = engine::Input::EventType;
  // Typed text travels in the event's key member too, but gets its own field name, "text", in the
  // file.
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
  // The change is a copy, so stamping the frame on it leaves the caller's object alone.
  change["f"] = frame;
  Line(change);
}

void RunRecorder::Press(int64_t frame, const engine::Button& button) {
  // Only the first handler is recorded, however many the button has.
  Json j{{"f", frame}, {"press", button.handlers.empty() ? "" : button.handlers.front().name}};
  if (!button.handlers.empty() && button.handlers.front().arg)
    j["arg"] = *button.handlers.front().arg;
  Line(j);
}

void RunRecorder::End(int64_t frame, const Json& state) {
  Line({{"f", frame}, {"end", true}, {"state", state}});
}

float Recording::FrameLength(int64_t frame) const {
  float dt = 1.f / 60.f;
  // The last change at or before the frame wins, which relies on the ascending order ReadRecording
  // enforces. With (1, 0.016) and (40, 0.033), frame 39 lasts 0.016 s and frame 40 lasts 0.033 s.
  // Before the first entry it is 1/60 s.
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
  std::istringstream in(*text);
  std::string line;
  int number = 0;
  Recording rec;
  bool haveHeader = false;
  int64_t lastFrame = 0;
  // Captures by reference, so the message carries the number of the line being read at the time of
  // the call.
  auto fail = [&](const std::string& reason) {
    error = "line " + std::to_string(number) + ": " + reason;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    // Blank lines count too, so the number matches what a text editor shows.
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // The false turns exceptions off: malformed text gives a discarded value, which the next line
    // refuses.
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
      rec.screenWidth = j["screen"][0];
      rec.screenHeight = j["screen"][1];
      if (rec.screenWidth < Options::kMinSide || rec.screenWidth > Options::kMaxSide ||
          rec.screenHeight < Options::kMinSide || rec.screenHeight > Options::kMaxSide)
        return fail("the screen size is out of range");
      if (!j.contains("options") || !j["options"].is_object())
        return fail("the header has no options");
      rec.options = j["options"];
      const Json& o = rec.options;
      // Each option may be absent, but one that is present must have the right type before get()
      // reads it, since get() throws on a mismatch. The deal is parsed here only to test it;
      // ApplyRecordedOptions parses it again.
      if ((o.contains("level") &&
           (!o["level"].is_number_integer() || o["level"].get<int64_t>() < 1 ||
            o["level"].get<int64_t>() > game::DealCode::kMaxLevel)) ||
          (o.contains("deal") &&
           (!o["deal"].is_string() || !game::DealCode::Parse(o["deal"].get<std::string>()))) ||
          (o.contains("ads") && (!o["ads"].is_string() || !engine::LocalAdService::ParseMode(
                                                              o["ads"].get<std::string>()))) ||
          (o.contains("lang") && !IsShortText(o, "lang", Options::kMaxLangLength)) ||
          (o.contains("safeArea") && !o["safeArea"].is_string()))
        return fail("the header's options are damaged");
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
    // For example, a quit stamped 101 sets lastFrame to 101 but endFrame to 100. The end line
    // stamped 100 is then held against 100 and passes, where lastFrame would have refused it.
    if (f < notBefore)
      return fail("frame " + std::to_string(f) + " comes after frame " + std::to_string(notBefore));
    if (const std::string bad = CheckBodyLine(j); !bad.empty()) return fail(bad);
    if (rec.endState) return fail("a line after the end");
    lastFrame = f;
    // After the three named kinds only inputs and outside changes are left. They are kept whole,
    // in file order, for the replay to interpret.
    if (j.contains("dt"))
      rec.frameLengths.emplace_back(f, j["dt"].get<float>());
    else if (j.contains("press"))
      rec.presses.emplace_back(f, j["press"].get<std::string>());
    else if (j.contains("end"))
      rec.endState = j["state"];
    else
      rec.entries.push_back({f, j});
    // A change before frame f belongs to the run up to frame f - 1.
    rec.endFrame = std::max(rec.endFrame, j.contains("out") ? f - 1 : f);
  }
  if (!haveHeader) {
    ++number;
    return fail("the file is empty: no header");
  }
  // A recording without an end line is accepted: endState stays empty and endFrame comes from the
  // lines that are there.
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
    // All four numbers must be read before any is stored, so unreadable text leaves the safe area
    // as it was. "0,40,390,760" gives x 0, y 40, width 390 and height 760.
    if (in >> v[0] >> comma >> v[1] >> comma >> v[2] >> comma >> v[3]) {
      o.safeArea = s;
      o.safeX = v[0];
      o.safeY = v[1];
      o.safeW = v[2];
      o.safeH = v[3];
    }
  }
  // Unlike level and deal, these four are overwritten even when the recording lacks them, so
  // nothing from the replay's own command line remains.
  o.offline = j.value("offline", false);
  o.noAnalytics = j.value("noAnalytics", false);
  o.ads = j.value("ads", std::string("ready"));
  o.lang = j.value("lang", std::string());
}

engine::Input::Event InputEventOf(const Json& j) {
  using T = engine::Input::EventType;
  const std::string in = j["in"];
  // Starts as a key event, which is why "key" has no line of its own to set the type.
  engine::Input::Event e{T::Key, {}, {}};
  if (in == "down") e.type = T::PointerDown;
  if (in == "move") e.type = T::PointerMove;
  if (in == "up") e.type = T::PointerUp;
  if (in == "wheel") e.type = T::Wheel;
  if (in == "text") e.type = T::Text;
  if (in == "key") e.key = j["key"];
  if (in == "text") e.key = j["text"];
  if (j.contains("x")) e.position = {j["x"].get<float>(), j["y"].get<float>()};
  return e;
}

Json EndStateOf(nlohmann::ordered_json snapshot) {
  // Erasing a key that is absent does nothing, so a snapshot without it is fine.
  snapshot.erase("audioTime");
  // Going through text changes the ordered type to the sorted one and treats numbers as the file
  // does: NaN becomes null on both sides, where NaN itself would never compare equal.
  return Json::parse(snapshot.dump());
}

std::string EndStateDifferences(const Json& recorded, const Json& replayed) {
  std::string out;
  auto add = [&out](const std::string& k) { out += (out.empty() ? "" : ", ") + k; };
  // This pass finds changed and missing fields, the second only added ones, so none is named
  // twice. {a:1, b:2} against {a:1, b:3, c:4} gives "b, c"; equal states give "".
  for (auto it = recorded.begin(); it != recorded.end(); ++it)
    if (!replayed.contains(it.key()) || replayed[it.key()] != it.value()) add(it.key());
  for (auto it = replayed.begin(); it != replayed.end(); ++it)
    if (!recorded.contains(it.key())) add(it.key());
  return out;
}

}  // namespace app
