#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool ParseFloatList(const std::string& s, std::vector<float>& out, char sep) {
  out.clear();
  size_t start = 0;
  while (true) {
    size_t end = s.find(sep, start);
    std::string piece = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    float v = 0;
    if (!ParseNumber(piece, v)) return false;
    out.push_back(v);
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace

std::string UsageText(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "  --data-dir DIR         keep the save file and preferences in DIR\n"
         "  --seed N               seed the random generator (replays, tests)\n"
         "  --size WxH             screen size in pixels (default 1080x1920)\n"
         "  --safe-area X,Y,W,H    simulate a safe area, in pixels from the bottom-left\n"
         "  --offline              no network reachable\n"
         "  --ads MODE             rewarded videos: ready | none | fail-load | fail-show\n"
         "  --lang CODE            interface language (default: the system's)\n"
         "  --level N              start level N directly\n"
         "  --headless             no window; without --script runs one second and exits\n"
         "  --script FILE|-        run headless commands from FILE or standard input\n"
         "  --screenshot FILE      save the first drawn frame (or the last, headless) as PNG\n"
         "  --audio MODE           sound output: device (default in a window), none (default\n"
         "                         headless), or disk:FILE to mix into FILE in real time\n"
         "                         (raw 44.1 kHz signed 16-bit stereo; headless runs then\n"
         "                         keep real time)\n"
         "  --help                 show this text\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  auto need = [&](int& i, const std::string& name, std::string& value) {
    if (i + 1 >= argc) {
      error = name + " needs a value";
      return false;
    }
    value = argv[++i];
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--data-dir") {
      if (!need(i, a, v)) return std::nullopt;
      if (v.empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      o.dataDir = v;
    } else if (a == "--seed") {
      if (!need(i, a, v)) return std::nullopt;
      uint64_t s = 0;
      if (!ParseNumber(v, s)) {
        error = "--seed needs a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--size") {
      if (!need(i, a, v)) return std::nullopt;
      std::vector<float> wh;
      const size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
          !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--size needs WIDTHxHEIGHT in pixels (64 to 16384), not \"" + v + "\"";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else if (a == "--safe-area") {
      if (!need(i, a, v)) return std::nullopt;
      std::vector<float> r;
      if (!ParseFloatList(v, r, ',') || r.size() != 4 || r[2] <= 0 || r[3] <= 0 || r[0] < 0 ||
          r[1] < 0) {
        error = "--safe-area needs X,Y,W,H in pixels, not \"" + v + "\"";
        return std::nullopt;
      }
      o.safeArea = v;
      o.safeX = r[0];
      o.safeY = r[1];
      o.safeW = r[2];
      o.safeH = r[3];
    } else if (a == "--ads") {
      if (!need(i, a, v)) return std::nullopt;
      if (v != "ready" && v != "none" && v != "fail-load" && v != "fail-show") {
        error = "--ads needs ready, none, fail-load or fail-show, not \"" + v + "\"";
        return std::nullopt;
      }
      o.ads = v;
    } else if (a == "--lang") {
      if (!need(i, a, v)) return std::nullopt;
      if (v.empty() || v.size() > 16) {
        error = "--lang needs a language code such as en";
        return std::nullopt;
      }
      o.lang = v;
    } else if (a == "--level") {
      if (!need(i, a, v)) return std::nullopt;
      int n = 0;
      if (!ParseNumber(v, n) || n < 1) {
        error = "--level needs a level number from 1, not \"" + v + "\"";
        return std::nullopt;
      }
      o.level = n;
    } else if (a == "--script") {
      if (!need(i, a, v)) return std::nullopt;
      o.script = v;
      o.headless = true;
    } else if (a == "--audio") {
      if (!need(i, a, v)) return std::nullopt;
      if (v == "device" || v == "none") {
        o.audio = v;
      } else if (v.rfind("disk:", 0) == 0 && v.size() > 5) {
        o.audio = "disk";
        o.audioFile = v.substr(5);
      } else {
        error = "--audio needs device, none or disk:FILE, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!need(i, a, v)) return std::nullopt;
      o.screenshot = v;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  if (o.safeArea && (o.safeX + o.safeW > o.width + 0.5f || o.safeY + o.safeH > o.height + 0.5f)) {
    error = "--safe-area lies outside the screen";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
