// The script language's reader: one line of text into one command, or a
// message saying what is wrong with it. Kept apart from the runner, which
// needs the whole game, so the reader can be exercised on its own.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <istream>
#include <span>
#include <vector>

#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/Gamepads.h"
#include "engine/NumberText.h"
#include "engine/services/LocalAdService.h"

namespace app {

namespace {

// The words are views into the caller's line, so they last only as long as that text. Carriage
// return counts as a blank, so a script with CRLF line ends reads like one with plain newlines.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// Succeeds only when the whole word is the number: 12x fails because reading stops before the x,
// and 1.5 fails for an integer at the point.
template <class T>
bool Number(std::string_view s, T& out) {
  // One leading plus is dropped, so +5 reads as 5. In +-5 it stays, or the rest would pass as -5.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  auto [p, ec] = engine::FromChars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
  // Words such as inf and nan can parse as floating-point values; they are turned away here
  // because screen points get no range check later.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// LAYER,COLUMN,ROW: three integers.
bool TileKey(std::string_view key, ScriptCommand& c) {
  int v[3] = {};
  for (int i = 0; i < 3; ++i) {
    const size_t comma = key.find(',');
    // A comma must follow the first two numbers and must not follow the third. So 1,2 fails in the
    // second round, which finds no comma, and 1,2,3,4 fails in the third, which finds one.
    if ((comma == std::string_view::npos) != (i == 2) || !Number(key.substr(0, comma), v[i]))
      return false;
    key.remove_prefix(comma == std::string_view::npos ? key.size() : comma + 1);
  }
  c.layer = v[0];
  c.column = v[1];
  c.row = v[2];
  return true;
}

// The words after a command's name.
using Args = std::span<const std::string_view>;

// One command of the script language: its name, the argument count it takes,
// the form shown in a usage message, and how its arguments become a command.
// `read` answers false with an empty error when the arguments do not fit the
// form, so the usage message is shown.
struct CommandForm {
  std::string_view name;
  // Both bounds are inclusive and leave out the name. ParseScriptLine checks them before calling
  // read, so read may index its first minArgs words unchecked.
  size_t minArgs, maxArgs;
  std::string usage;
  std::function<bool(Args, ScriptCommand&, std::string&)> read;
};

// A command word followed by one word out of a fixed set, each naming a kind.
struct Choice {
  std::string_view word;
  ScriptCommand::Kind kind;
};

std::string Alternatives(std::span<const Choice> choices) {
  std::string s;
  for (const Choice& c : choices) {
    if (!s.empty()) s += '|';
    s += c.word;
  }
  return s;
}

// A command that takes no argument, or one word used as its text.
CommandForm Plain(std::string_view name, ScriptCommand::Kind kind, std::string_view argName = {}) {
  const size_t argc = argName.empty() ? 0 : 1;
  std::string usage(name);
  if (argc) usage += ' ' + std::string(argName);
  return {name, argc, argc, std::move(usage), [kind](Args a, ScriptCommand& c, std::string&) {
            c.kind = kind;
            if (!a.empty()) c.text = a[0];
            return true;
          }};
}

// `down X Y` and `move X Y`: a pointer position in screen pixels.
CommandForm ScreenPoint(std::string_view name, ScriptCommand::Kind kind) {
  // The lambda keeps name as a view, so the name must outlive the form; the callers here pass
  // string literals.
  return {name, 2, 2, std::string(name) + " X Y",
          [name, kind](Args a, ScriptCommand& c, std::string& error) {
            c.kind = kind;
            if (Number(a[0], c.point.x) && Number(a[1], c.point.y)) return true;
            error = std::string(name) + " needs two numbers, screen pixels from the top left";
            return false;
          }};
}

// The table is built at the first call and kept. The choices and usage strings are static too, so
// the lambdas can use them without a capture, and they come before forms because its entries are
// built from them.
const std::vector<CommandForm>& CommandForms() {
  using K = ScriptCommand::Kind;
  static const std::vector<Choice> appChoices = {{"pause", K::appPause},
                                                 {"resume", K::appResume},
                                                 {"quit", K::appQuit},
                                                 {"close", K::appClose}};
  static const std::string networkUsage = "set network on|off";
  static const std::string adsUsage = "set ads " + engine::LocalAdService::ModeList("|", "|");
  static const std::vector<CommandForm> forms = {
      {"wait", 1, 1, "wait SECONDS",
       [](Args a, ScriptCommand& c, std::string& error) {
         c.kind = K::wait;
         if (Number(a[0], c.seconds) && c.seconds >= 0 &&
             c.seconds <= ScriptRunner::kMaxWaitSeconds)
           return true;
         error = "wait needs seconds from 0 to " +
                 std::to_string(std::lround(ScriptRunner::kMaxWaitSeconds)) + ", not " +
                 QuotedForMessage(a[0]);
         return false;
       }},
      {"frames", 1, 1, "frames COUNT",
       [](Args a, ScriptCommand& c, std::string& error) {
         c.kind = K::frames;
         if (Number(a[0], c.frameCnt) && c.frameCnt >= 0 && c.frameCnt <= ScriptRunner::kMaxFrames)
           return true;
         error = "frames needs a whole number from 0 to " +
                 std::to_string(ScriptRunner::kMaxFrames) + ", not " + QuotedForMessage(a[0]);
         return false;
       }},
      {"call", 1, 2, "call HANDLER [INTEGER]",
       [](Args a, ScriptCommand& c, std::string& error) {
         c.kind = K::call;
         c.text = a[0];
         // Without an integer c.arg stays empty, which is not the same as an argument of 0.
         if (a.size() < 2) return true;
         int v = 0;
         if (!Number(a[1], v)) {
           error = "call: the handler's argument must be an integer, not " + QuotedForMessage(a[1]);
           return false;
         }
         c.arg = v;
         return true;
       }},
      {"tap", 1, 1, "tap LAYER,COLUMN,ROW",
       [](Args a, ScriptCommand& c, std::string& error) {
         c.kind = K::tap;
         if (TileKey(a[0], c)) return true;
         error = "tap needs a tile key LAYER,COLUMN,ROW, not " + QuotedForMessage(a[0]);
         return false;
       }},
      ScreenPoint("down", K::down),
      ScreenPoint("move", K::move),
      Plain("up", K::up),
      ScreenPoint("mdown", K::middleDown),
      ScreenPoint("mup", K::middleUp),
      {"wheel", 3, 3, "wheel X Y NOTCHES",
       [](Args a, ScriptCommand& c, std::string& error) {
         c.kind = K::wheel;
         if (Number(a[0], c.point.x) && Number(a[1], c.point.y) && Number(a[2], c.notches) &&
             c.notches >= -100 && c.notches <= 100)
           return true;
         error = "wheel needs a screen point and from -100 to 100 notches (> 0 scrolls up)";
         return false;
       }},
      Plain("key", K::key, "NAME"),
      Plain("type", K::type, "TEXT"),
      {"pad", 1, 3, "pad BUTTON|connect|disconnect, or pad stick X Y",
       [](Args a, ScriptCommand& c, std::string& error) {
         c.kind = K::pad;
         c.text = a[0];
         if (a[0] == "stick") {
           // The form admits one to three words, so the exact count is checked here: stick needs
           // both axes, and the other words below stand alone.
           if (a.size() == 3 && Number(a[1], c.point.x) && Number(a[2], c.point.y) &&
               std::abs(c.point.x) <= 1 && std::abs(c.point.y) <= 1)
             return true;
           error = "pad stick needs X and Y from -1 to 1 (y > 0 is down)";
           return false;
         }
         if (a.size() == 1 && (a[0] == "connect" || a[0] == "disconnect" ||
                               engine::Gamepads::ButtonIndex(std::string(a[0])) >= 0))
           return true;
         error =
             "pad needs a button (a, b, x, y, start, back, dpup, ...), connect, disconnect "
             "or stick X Y, not " +
             QuotedForMessage(a[0]);
         return false;
       }},
      {"app", 1, 1, "app " + Alternatives(appChoices),
       [](Args a, ScriptCommand& c, std::string&) {
         for (const Choice& choice : appChoices)
           if (a[0] == choice.word) {
             c.kind = choice.kind;
             return true;
           }
         // No message is set, so ParseScriptLine shows the form instead: usage: app
         // pause|resume|quit|close.
         return false;
       }},
      {"set", 2, 2, networkUsage + ", or " + adsUsage,
       [](Args a, ScriptCommand& c, std::string& error) {
         if (a[0] == "network") {
           c.kind = K::setNetwork;
           c.isOn = a[1] == "on";
           if (a[1] == "on" || a[1] == "off") return true;
           error = "usage: " + networkUsage;
           return false;
         }
         if (a[0] == "ads") {
           c.kind = K::setAds;
           c.text = a[1];
           // The mode travels on as text; it is parsed here only to reject an unknown one while
           // the line is being read.
           if (engine::LocalAdService::ParseMode(c.text)) return true;
           error = "usage: " + adsUsage;
           return false;
         }
         return false;
       }},
      Plain("state", K::state),
      Plain("screenshot", K::screenshot, "FILE"),
  };
  return forms;
}

}  // namespace

// The comment is cut off first and the rest is split at blanks, so no argument can hold a # or a
// space: "type a b" has two arguments and gets the usage message. The first word picks the form,
// whose count limits and read do the rest.
ScriptLine ParseScriptLine(std::string_view line) {
  if (const size_t hash = line.find('#'); hash != std::string_view::npos)
    line = line.substr(0, hash);
  const auto w = Words(line);
  ScriptLine out;
  // A blank or comment line returns with neither command nor error, and the runner goes on.
  if (w.empty()) return out;
  const auto& forms = CommandForms();
  const auto form = std::find_if(forms.begin(), forms.end(),
                                 [&](const CommandForm& f) { return f.name == w[0]; });
  if (form == forms.end()) {
    out.error = "unknown command " + QuotedForMessage(w[0]);
    return out;
  }
  const Args args = Args(w).subspan(1);
  ScriptCommand c;
  // The count is tested first, since read indexes its arguments without looking. A half-filled c
  // is dropped on failure; only success copies it into out.
  if (args.size() < form->minArgs || args.size() > form->maxArgs ||
      !form->read(args, c, out.error)) {
    if (out.error.empty()) out.error = "usage: " + form->usage;
    return out;
  }
  out.command = c;
  return out;
}

// Bytes are taken one at a time from the stream buffer, so a line is returned as soon as its
// newline arrives. sbumpc does not touch the stream's state, hence the eofbit set by hand, which
// makes the next call answer end.
LineRead ReadScriptLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf || !in.good()) return LineRead::end;
  while (true) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // Text that ends without a newline still counts as a last line.
      return line.empty() ? LineRead::end : LineRead::line;
    }
    if (c == '\n') return LineRead::line;
    // The newline is tested first, so a line of exactly 65536 bytes passes and one more byte
    // fails. That byte is already consumed and the rest stays unread, so the next call would start
    // in the middle of the line.
    if (line.size() >= kMaxScriptLineBytes) return LineRead::tooLong;
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace app
