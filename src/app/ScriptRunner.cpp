#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "app/Game.h"
#include "engine/Application.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/Button.h"
#include "game/GamePlay.h"
#include "game/GameTile.h"
#include "game/Helper.h"

namespace app {

namespace {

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

template <class T>
bool Number(std::string_view s, T& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

std::string Quoted(std::string_view s) {
  std::string q(1, '"');
  q += s;
  q += '"';
  return q;
}

}  // namespace

ScriptLine ParseScriptLine(std::string_view line) {
  if (const size_t hash = line.find('#'); hash != std::string_view::npos)
    line = line.substr(0, hash);
  const auto w = Words(line);
  ScriptLine out;
  if (w.empty()) return out;
  using K = ScriptCommand::Kind;
  ScriptCommand c;
  const std::string_view name = w[0];
  const size_t argc = w.size() - 1;
  auto fail = [&](std::string message) {
    out.error = std::move(message);
    return out;
  };
  auto usage = [&](const char* form) { return fail(std::string("usage: ") + form); };
  auto done = [&] {
    out.command = c;
    return out;
  };

  if (name == "wait") {
    if (argc != 1) return usage("wait SECONDS");
    if (!Number(w[1], c.seconds) || c.seconds < 0 || c.seconds > ScriptRunner::kMaxWaitSeconds)
      return fail("wait needs seconds from 0 to 86400, not " + Quoted(w[1]));
    c.kind = K::wait;
    return done();
  }
  if (name == "frames") {
    if (argc != 1) return usage("frames COUNT");
    if (!Number(w[1], c.frameCnt) || c.frameCnt < 0 || c.frameCnt > ScriptRunner::kMaxFrames)
      return fail("frames needs a whole number from 0 to 5184000, not " + Quoted(w[1]));
    c.kind = K::frames;
    return done();
  }
  if (name == "call") {
    if (argc < 1 || argc > 2) return usage("call HANDLER [INTEGER]");
    c.kind = K::call;
    c.text = w[1];
    if (argc == 2) {
      int v = 0;
      if (!Number(w[2], v))
        return fail("call: the handler's argument must be an integer, not " + Quoted(w[2]));
      c.arg = v;
    }
    return done();
  }
  if (name == "tap") {
    if (argc != 1) return usage("tap LAYER,COLUMN,ROW");
    std::vector<int> v;
    std::string_view rest = w[1];
    while (true) {
      const size_t comma = rest.find(',');
      int n = 0;
      if (!Number(rest.substr(0, comma), n))
        return fail("tap needs a tile key LAYER,COLUMN,ROW, not " + Quoted(w[1]));
      v.push_back(n);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (v.size() != 3) return fail("tap needs a tile key LAYER,COLUMN,ROW, not " + Quoted(w[1]));
    c.kind = K::tap;
    c.layer = v[0];
    c.column = v[1];
    c.row = v[2];
    return done();
  }
  if (name == "down" || name == "move") {
    if (argc != 2) return usage(name == "down" ? "down X Y" : "move X Y");
    if (!Number(w[1], c.point.x) || !Number(w[2], c.point.y))
      return fail(std::string(name) + " needs two numbers, screen pixels from the top left");
    c.kind = name == "down" ? K::down : K::move;
    return done();
  }
  if (name == "up") {
    if (argc != 0) return usage("up");
    c.kind = K::up;
    return done();
  }
  if (name == "wheel") {
    if (argc != 3) return usage("wheel X Y NOTCHES");
    if (!Number(w[1], c.point.x) || !Number(w[2], c.point.y) || !Number(w[3], c.notches) ||
        c.notches < -100 || c.notches > 100)
      return fail("wheel needs a screen point and from -100 to 100 notches (> 0 scrolls up)");
    c.kind = K::wheel;
    return done();
  }
  if (name == "key") {
    if (argc != 1) return usage("key NAME");
    c.kind = K::key;
    c.text = w[1];
    return done();
  }
  if (name == "app") {
    if (argc == 1 && w[1] == "pause")
      c.kind = K::appPause;
    else if (argc == 1 && w[1] == "resume")
      c.kind = K::appResume;
    else if (argc == 1 && w[1] == "quit")
      c.kind = K::appQuit;
    else
      return usage("app pause|resume|quit");
    return done();
  }
  if (name == "set") {
    if (argc == 2 && w[1] == "network") {
      if (w[2] != "on" && w[2] != "off") return usage("set network on|off");
      c.kind = K::setNetwork;
      c.isOn = w[2] == "on";
      return done();
    }
    if (argc == 2 && w[1] == "ads") {
      if (!engine::LocalAdService::ParseMode(std::string(w[2])))
        return usage("set ads ready|none|fail-load|fail-show");
      c.kind = K::setAds;
      c.text = w[2];
      return done();
    }
    return usage("set network on|off, or set ads ready|none|fail-load|fail-show");
  }
  if (name == "state") {
    if (argc != 0) return usage("state");
    c.kind = K::state;
    return done();
  }
  if (name == "screenshot") {
    if (argc != 1) return usage("screenshot FILE");
    c.kind = K::screenshot;
    c.text = w[1];
    return done();
  }
  return fail("unknown command " + Quoted(name));
}

ScriptRunner::ScriptRunner(Game& game, std::ostream& out, std::ostream& err)
    : game_(game), out_(out), err_(err), snapshot_(game) {}

void ScriptRunner::StepFrames(long count) {
  auto& app = game_.app();
  for (long i = 0; i < count && !app.quitRequested(); ++i) app.Step(Game::kFixedStep);
}

bool ScriptRunner::Execute(const ScriptCommand& c, std::string& error) {
  using K = ScriptCommand::Kind;
  auto& app = game_.app();
  switch (c.kind) {
    case K::wait:
      // Frames of real time: while the application is paused game time stands still.
      StepFrames(std::lround(c.seconds / Game::kFixedStep));
      return true;
    case K::frames:
      StepFrames(c.frameCnt);
      return true;
    case K::call: {
      engine::Button* button = engine::FindButtonByHandler(app.scene(), c.text, c.arg);
      if (!button) {
        error = "call: no active, visible button is bound to " + c.text +
                (c.arg ? " " + std::to_string(*c.arg) : "");
        return false;
      }
      button->Click();
      StepFrames(1);
      return true;
    }
    case K::tap: {
      const game::GamePlay* gp =
          game_.refs().gamePlay ? game_.refs().gamePlay->GetComponent<game::GamePlay>() : nullptr;
      const game::GameTile* tile = gp ? gp->RetriveTile(c.layer, c.column, c.row) : nullptr;
      const std::string key = game::Helper::GetTileKey(c.layer, c.column, c.row);
      if (!tile) {
        error = "tap: no board tile " + key;
        return false;
      }
      const engine::Vec2 p =
          app.camera().WorldToScreen(tile->gameObject().position().xy(), app.screen());
      // Held for one frame, released in the next: the tap is complete when the command returns.
      app.input().PointerDown(p);
      StepFrames(1);
      app.input().PointerUp(p);
      StepFrames(1);
      return true;
    }
    case K::down:
      app.input().PointerDown(c.point);
      StepFrames(1);
      return true;
    case K::move:
      app.input().PointerMove(c.point);
      StepFrames(1);
      return true;
    case K::up:
      app.input().PointerUp();
      StepFrames(1);
      return true;
    case K::wheel:
      // The wheel turns over whatever the pointer hovers.
      app.input().PointerMove(c.point);
      app.input().Wheel({0, static_cast<float>(c.notches)});
      StepFrames(1);
      return true;
    case K::key:
      app.input().Key(c.text);
      StepFrames(1);
      return true;
    case K::appPause:
      app.SetApplicationPaused(true);
      return true;
    case K::appResume:
      app.SetApplicationPaused(false);
      return true;
    case K::appQuit:
      app.Quit();
      quit_ = true;
      return true;
    case K::setNetwork: {
      auto* net = dynamic_cast<engine::SimulatedNetwork*>(&app.network());
      if (!net) {
        error = "set network: this run reports the real network";
        return false;
      }
      net->reachable = c.isOn;
      return true;
    }
    case K::setAds: {
      auto* ads = engine::LocalAdService::Of(app);
      if (!ads) {
        error = "set ads: this run uses another ad service";
        return false;
      }
      ads->SetMode(c.text);
      return true;
    }
    case K::state:
      out_ << snapshot_.Take().dump() << '\n';
      return true;
    case K::screenshot:
      if (!game_.screenshot) {
        error = "screenshot: this build has no drawing backend yet";
        return false;
      }
      if (!game_.screenshot(c.text, error)) {
        if (error.empty()) error = "could not be written";
        error = "screenshot " + c.text + ": " + error;
        return false;
      }
      return true;
  }
  return true;
}

int ScriptRunner::Run(std::istream& in, const std::string& source, bool interactive) {
  std::string line;
  int number = 0;
  while (!quit_ && !game_.app().quitRequested() && std::getline(in, line)) {
    ++number;
    const ScriptLine parsed = ParseScriptLine(line);
    std::string error = parsed.error;
    if (parsed.command && !Execute(*parsed.command, error) && error.empty()) error = "failed";
    if (!error.empty()) {
      out_.flush();
      err_ << source << ":" << number << ": " << error << std::endl;
      return 2;
    }
    if (interactive) out_.flush();
  }
  out_.flush();
  return 0;
}

}  // namespace app
