/*
 * Turns the command line into an Options value, or into one error sentence for the user. A static
 * table holds one row per option, with its spelling, its help text and a function that checks the
 * value and stores it. The parser finds the row for an argument and calls that function, and the
 * usage text is printed from the same rows, so the two cannot disagree on the names. Checks that
 * involve several options wait until every argument is read, because options may come in any
 * order.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

#include "app/Resources.h"
#include "engine/Localization.h"
#include "engine/NumberText.h"
#include "engine/services/LocalAdService.h"

namespace app {

namespace {

// The codes of the shipped localization tables, "de | en | ...".
std::string LanguageList() {
  std::string s;
  for (const std::string& code : engine::Localization::Languages(ResourceDir() + "/i18n")) {
    // The separator goes in front of each code but the first, so one code stands alone and an
    // empty list gives an empty string.
    if (!s.empty()) s += " | ";
    s += code;
  }
  return s;
}

// The whole string has to be one number: parsing must stop exactly at its end, so "12x" is refused
// although it starts with a number, and so is an empty string. Callers read into a local and copy
// it to Options only on success.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = engine::FromChars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
  // "nan" and "inf" read as numbers, but no size or place is one.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// Splits at sep and parses each piece. An empty piece is refused, so "1,,2", "1,2," and an empty
// string all fail. On failure out keeps the pieces read so far, so use it only after true.
bool ParseFloatList(const std::string& s, std::vector<float>& out, char sep) {
  out.clear();
  size_t start = 0;
  while (true) {
    size_t end = s.find(sep, start);
    std::string piece = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    float v = 0;
    if (!ParseNumber(piece, v)) return false;
    out.push_back(v);
    // The piece that ran to the end of the string was the last one. This test comes after the push
    // so that piece is kept too.
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// Why an option refused its value, when it can say more than what it needs.
std::string g_refusal;

// One option of the command line. A switch has no value name; an option with
// a value reads the next argument and answers false when it is wrong, and the
// message says "NAME needs NEEDS, not "VALUE"" (without the value where
// quoting it would not help).
struct OptionForm {
  std::string name;
  std::string alias;  // another spelling, not listed in the help
  std::string value;  // the value's name in the help; empty for a switch
  std::string help;
  std::string needs;
  std::function<bool(const std::string& value, Options& o)> apply;
  // Last in the struct, so a table row can leave it out and get true.
  bool quotesValue = true;
};

// What a switch does: sets its flag.
std::function<bool(const std::string&, Options&)> Switch(bool Options::*flag) {
  // The value is ignored and the answer is true, so a switch cannot be refused.
  return [flag](const std::string&, Options& o) {
    o.*flag = true;
    return true;
  };
}

// The rows are built once, on the first call, and the returned reference stays valid for the rest
// of the run. The language list in the help is fetched at that moment too. Row order is the order
// of the help.
const std::vector<OptionForm>& OptionForms() {
  // Gives the help its default screen size, so that text follows the initial values in Options.
  const Options defaults;
  const std::string sides =
      std::to_string(Options::kMinSide) + " to " + std::to_string(Options::kMaxSide);
  static const std::vector<OptionForm> forms = {
      {"--data-dir", "", "DIR", "keep the save file and preferences in DIR", "a folder",
       [](const std::string& v, Options& o) {
         o.dataDir = v;
         return !v.empty();
       },
       false},
      {"--seed", "", "N", "seed the random generator (replays, tests)", "a whole number",
       [](const std::string& v, Options& o) {
         uint64_t s = 0;
         if (!ParseNumber(v, s)) return false;
         o.seed = s;
         return true;
       }},
      {"--size", "", "WxH",
       "screen size in pixels (default " + std::to_string(defaults.width) + "x" +
           std::to_string(defaults.height) + ")",
       "WIDTHxHEIGHT in pixels (" + sides + ")",
       [](const std::string& v, Options& o) {
         // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2"
         // for the height, which is no number. Width and height are stored only when both lie in
         // range, the limits included.
         const size_t x = v.find('x');
         int w = 0, h = 0;
         auto fits = [](int side) {
           return side >= Options::kMinSide && side <= Options::kMaxSide;
         };
         if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
             !ParseNumber(v.substr(x + 1), h) || !fits(w) || !fits(h))
           return false;
         o.width = w;
         o.height = h;
         o.sizeGiven = true;
         return true;
       }},
      {"--safe-area", "", "X,Y,W,H", "simulate a safe area, in pixels from the bottom-left",
       "X,Y,W,H in pixels",
       [](const std::string& v, Options& o) {
         std::vector<float> r;
         // Only what the four numbers show by themselves is checked here. Whether the area fits
         // the screen is tested at the end of ParseOptions, because --size may still follow.
         if (!ParseFloatList(v, r, ',') || r.size() != 4 || r[2] <= 0 || r[3] <= 0 || r[0] < 0 ||
             r[1] < 0)
           return false;
         o.safeArea = v;
         o.safeX = r[0];
         o.safeY = r[1];
         o.safeW = r[2];
         o.safeH = r[3];
         return true;
       }},
      {"--offline", "", "", "no network reachable", "", Switch(&Options::offline)},
      {"--no-analytics", "", "", "collect no analytics events in the data folder", "",
       Switch(&Options::noAnalytics)},
      {"--reduced-motion", "", "",
       "no slides, shakes, bobbing or confetti (also a setting the game keeps)", "",
       Switch(&Options::reducedMotion)},
      {"--ads", "", "MODE", "rewarded videos: " + engine::LocalAdService::ModeList(" | ", " | "),
       engine::LocalAdService::ModeList(", ", " or "),
       [](const std::string& v, Options& o) {
         o.ads = v;
         return engine::LocalAdService::ParseMode(v).has_value();
       }},
      {"--lang", "", "CODE",
       "interface language: " + LanguageList() + " (default: the system's; another code: English)",
       "a language code such as en",
       [](const std::string& v, Options& o) {
         o.lang = v;
         // Only the length is checked, so an unknown code is accepted here.
         return !v.empty() && v.size() <= Options::kMaxLangLength;
       },
       false},
      {"--level", "", "N", "start level N directly", "a level number from 1",
       [](const std::string& v, Options& o) {
         int n = 0;
         if (!ParseNumber(v, n) || n < 1) return false;
         o.level = n;
         return true;
       }},
      {"--deal", "", "CODE", "deal the board of that deal code again (its level included)",
       "a deal code such as 12-5XK2P9QDH",
       [](const std::string& v, Options& o) {
         o.deal = game::DealCode::Parse(v, &g_refusal);
         return o.deal.has_value();
       }},
      {"--headless", "", "", "no window; without --script runs one second and exits", "",
       Switch(&Options::headless)},
      {"--script", "", "FILE|-", "run headless commands from FILE or standard input", "",
       [](const std::string& v, Options& o) {
         o.script = v;
         // A script implies --headless, so the user need not give both.
         o.headless = true;
         return true;
       }},
      {"--screenshot", "", "FILE", "save the first drawn frame (or the last, headless) as PNG", "",
       [](const std::string& v, Options& o) {
         o.screenshot = v;
         return true;
       }},
      {"--record", "", "FILE", "write every input of the run, with its options and seed, into FILE",
       "",
       [](const std::string& v, Options& o) {
         o.record = v;
         return !v.empty();
       }},
      {"--replay", "", "FILE",
       "play a recording back (headless or in a window); its options and seed come with it", "",
       [](const std::string& v, Options& o) {
         o.replay = v;
         return !v.empty();
       }},
      {"--audio", "", "MODE",
       "sound output: device (default in a window), none (default headless), or\n"
       "                         disk:FILE, the mix as raw 44.1 kHz signed 16-bit stereo\n"
       "                         (a headless run then keeps real time)",
       "device, none or disk:FILE",
       [](const std::string& v, Options& o) {
         if (v == "device" || v == "none") {
           o.audio = v;
           return true;
         }
         // Searching from position 0 makes this a prefix test. The prefix is 5 characters long, so
         // "disk:" without a file name is refused and "disk:out.raw" stores "disk" and "out.raw".
         if (v.rfind("disk:", 0) != 0 || v.size() <= 5) return false;
         o.audio = "disk";
         o.audioFile = v.substr(5);
         return true;
       }},
      {"--fps", "", "N", "a window draws at most N frames a second (default: the display's rate)",
       "a whole number from 1 to 240",
       [](const std::string& v, Options& o) {
         uint64_t n = 0;
         if (!ParseNumber(v, n) || n < 1 || n > 240) return false;
         // The range test comes before the cast, so a huge number cannot wrap into a valid int.
         o.fps = static_cast<int>(n);
         return true;
       }},
      {"--help", "-h", "", "show this text", "", Switch(&Options::help)},
      {"--version", "", "", "show the version", "", Switch(&Options::version)},
  };
  return forms;
}

}  // namespace

// Keeps a long argument from swamping the message: beyond kQuotedChars characters the text is cut
// and "..." is put inside the quotes.
std::string QuotedForMessage(std::string_view text) {
  std::string q(1, '"');
  q += text.substr(0, kQuotedChars);
  if (text.size() > kQuotedChars) q += "...";
  q += '"';
  return q;
}

std::string UsageText(const std::string& program) {
  constexpr size_t kHelpColumn = 23;  // where the explanations start
  std::string text = "Usage: " + program + " [options]\n";
  for (const OptionForm& f : OptionForms()) {
    std::string form = f.value.empty() ? f.name : f.name + " " + f.value;
    // Pads the option to the help column, with at least one space for a long one: "--seed N" has 8
    // characters and grows to 23. The two leading spaces come on top, so the help starts after 25
    // characters.
    form.resize(std::max(form.size() + 1, kHelpColumn), ' ');
    text += "  " + form + f.help + "\n";
  }
  return text;
}

// Stops at the first problem, fills error and returns nullopt, so values already stored in o are
// dropped with it. When an option is repeated, its function runs again.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  // The string outlives the call, so a reason left by an earlier parse would otherwise end up in
  // this one's error.
  g_refusal.clear();
  const auto& forms = OptionForms();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto form = std::find_if(forms.begin(), forms.end(), [&](const OptionForm& f) {
      return a == f.name || (!f.alias.empty() && a == f.alias);
    });
    if (form == forms.end()) {
      error = "unknown option " + QuotedForMessage(a) + " (see --help)";
      return std::nullopt;
    }
    std::string v;
    // A named value decides whether the next argument is consumed. It is taken as it stands, even
    // if it looks like an option: in "--seed --offline" the second word is the value of --seed,
    // and is refused as no number.
    if (!form->value.empty()) {
      if (i + 1 >= argc) {
        error = form->name + " needs a value";
        return std::nullopt;
      }
      v = argv[++i];
    }
    if (!form->apply(v, o)) {
      // For "--level 0" this builds: --level needs a level number from 1, not "0". A reason left
      // in g_refusal follows after a colon.
      error = form->name + " needs " + form->needs;
      if (form->quotesValue) error += ", not " + QuotedForMessage(v);
      if (!g_refusal.empty()) error += ": that one " + g_refusal;
      return std::nullopt;
    }
  }
  if (o.replay) {
    // A replay starts exactly as its recording did.
    const Options defaults;
    // Names the first conflicting option in this order, not in the order typed. The size has its
    // own flag because width and height hold defaults anyway, --ads is compared with its default,
    // and an empty lang means not given, since --lang refuses an empty value. Options missing from
    // this chain, such as --headless or --fps, may accompany a replay.
    const char* given = o.record                ? "--record"
                        : o.level               ? "--level"
                        : o.deal                ? "--deal"
                        : o.seed                ? "--seed"
                        : o.sizeGiven           ? "--size"
                        : o.safeArea            ? "--safe-area"
                        : o.offline             ? "--offline"
                        : o.noAnalytics         ? "--no-analytics"
                        : o.ads != defaults.ads ? "--ads"
                        : !o.lang.empty()       ? "--lang"
                                                : nullptr;
    if (given) {
      error = std::string("--replay takes the options of the recording; leave out ") + given;
      return std::nullopt;
    }
  }
  // Both may be given when they agree: a deal of level 12 passes with --level 12 and is refused
  // with --level 13.
  if (o.deal && o.level && *o.level != o.deal->level) {
    error = "--deal names level " + std::to_string(o.deal->level) + ", --level " +
            std::to_string(*o.level) + ": give one of them";
    return std::nullopt;
  }
  // Runs after the loop, when the final screen size is known. Half a pixel of slack allows for
  // fractional input: on a screen 800 wide, a right edge at 800.25 passes and one at 801 does not.
  if (o.safeArea && (o.safeX + o.safeW > o.width + 0.5f || o.safeY + o.safeH > o.height + 0.5f)) {
    error = "--safe-area lies outside the screen";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
