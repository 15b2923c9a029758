/*
 * Plays a script against the live game. Run reads and parses one line at a time and hands each
 * command to Execute, which turns it into input events, application changes or output. Commands
 * that send input also step fixed frames, so the game has reacted before the next line is read.
 * The first error ends the run; so does a quit, whether it comes from the script or from the game
 * itself.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/Application.h"
#include "engine/Gamepads.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/GamePlay.h"
#include "game/GameTile.h"
#include "game/Helper.h"

namespace app {

namespace {

// An object with its parent, as a designer finds it: "Parent/Name".
std::string PathOf(const engine::GameObject& o) {
  return o.parent() ? o.parent()->name + "/" + o.name : o.name;
}

}  // namespace

ScriptRunner::ScriptRunner(Game& game, std::ostream& out, std::ostream& err)
    : game_(game), out_(out), err_(err), snapshot_(game) {}

bool ScriptRunner::PressButton(engine::Button& button, const ScriptCommand& c, std::string& error) {
  engine::Application& app = game_.app();
  std::string what = "call " + c.text;
  if (c.arg) what.append(" ").append(std::to_string(*c.arg));
  const std::optional<engine::Vec2> at = engine::ButtonScreenCentre(app, button);
  const float w = static_cast<float>(app.screen().width),
              h = static_cast<float>(app.screen().height);
  // The right and bottom edges are outside: on a screen 1080 wide, x may be 0 but not 1080.
  if (!at || at->x < 0 || at->y < 0 || at->x >= w || at->y >= h) {
    error = what + ": the button " + button.gameObject().name + " is not on the screen";
    return false;
  }
  // A pointer presses where the player sees the button: whatever lies on top
  // of its centre takes the press.
  engine::GameObject* hit = engine::WidgetAt(app, *at);
  // The buttons are compared, not the objects hit, because the topmost widget may be a part that
  // belongs to the button.
  if (engine::ButtonOf(hit) != &button) {
    char where[64];
    std::snprintf(where, sizeof where, " (%.0f, %.0f)", static_cast<double>(at->x),
                  static_cast<double>(at->y));
    error = what + ": a press at the centre of " + button.gameObject().name + where + " reaches " +
            (hit ? PathOf(*hit) : std::string("the board")) + " instead";
    return false;
  }
  // The count is taken before the press, so that only a click caused by this press makes it
  // differ.
  const long clicks = button.clickCnt;
  // A button's click may remove it (a video card's close does): then it was pressed.
  const std::weak_ptr<engine::GameObject> alive = button.gameObject().weak_from_this();
  app.input().PointerDown(*at);
  StepFrames(1);
  app.input().PointerUp(*at);
  StepFrames(1);
  // This test must come before the next one: once the object is gone, button refers to freed
  // memory and its clickCnt cannot be read.
  if (alive.expired()) return true;
  if (button.clickCnt == clicks) {
    error = what + ": the press on " + button.gameObject().name + " did not click it";
    return false;
  }
  return true;
}

// Stops early when a frame asks the application to quit, so fewer than count frames may run.
void ScriptRunner::StepFrames(long count) {
  auto& app = game_.app();
  for (long i = 0; i < count && !app.quitRequested(); ++i) game_.StepFrame(Game::kFixedStep);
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
      return PressButton(*button, c, error);
    }
    case K::tap: {
      // A missing play object, a missing component and an unknown tile all end in the same "no
      // board tile" error below.
      const game::GamePlay* gp =
          game_.refs().gamePlay ? game_.refs().gamePlay->GetComponent<game::GamePlay>() : nullptr;
      const game::GameTile* tile = gp ? gp->RetriveTile(c.layer, c.column, c.row) : nullptr;
      const std::string key = game::Helper::GetTileKey(c.layer, c.column, c.row);
      if (!tile) {
        error = "tap: no board tile " + key;
        return false;
      }
      // The tile's world position is projected through the camera at this moment, so earlier
      // panning or zooming is taken into account. Unlike call, nothing checks what the press lands
      // on: success means the tap was sent, not that the tile was taken.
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
    case K::middleDown:
      app.input().MiddleDown(c.point);
      StepFrames(1);
      return true;
    case K::middleUp:
      app.input().MiddleUp(c.point);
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
    case K::pad: {
      // Through SDL's virtual controller, the way a real one's presses come.
      engine::Gamepads* pads = game_.Gamepads(error);
      if (!pads) return false;
      // Handled before AttachVirtual, or a disconnect would first attach a controller. Every other
      // pad command attaches, so a button or stick needs no connect before it; connect itself
      // steps no frame.
      if (c.text == "disconnect") {
        pads->DetachVirtual();
        StepFrames(1);
        return true;
      }
      if (!pads->AttachVirtual(error)) return false;
      if (c.text == "stick") {
        pads->SetVirtualStick(c.point.x, c.point.y);
        StepFrames(1);
      } else if (c.text != "connect") {
        // Held for one frame, released in the next, as a tap.
        pads->SetVirtualButton(c.text, true);
        StepFrames(1);
        pads->SetVirtualButton(c.text, false);
        StepFrames(1);
      }
      return true;
    }
    case K::type:
      // Typed as a keyboard types it: into the field that has the focus.
      app.input().TextInput(c.text);
      StepFrames(1);
      return true;
    case K::appPause:
      // The application changes below step no frames themselves; their effect shows in the frames
      // that later commands run.
      game_.NoteOutsideChange({{"out", "pause"}});
      app.SetApplicationPaused(true);
      return true;
    case K::appResume:
      game_.NoteOutsideChange({{"out", "resume"}});
      app.SetApplicationPaused(false);
      return true;
    case K::appQuit:
      game_.NoteOutsideChange({{"out", "quit"}});
      app.Quit();
      quit_ = true;
      return true;
    case K::appClose:
      app.RequestClose();
      // The close may be refused, so the quit is noted and the script ended only once the
      // application has really agreed to it.
      if (app.quitRequested()) {
        game_.NoteOutsideChange({{"out", "quit"}});
        quit_ = true;
      }
      return true;
    case K::setNetwork: {
      // The cast gives null for any other kind of network, and only the simulated one can be
      // switched.
      auto* net = dynamic_cast<engine::SimulatedNetwork*>(&app.network());
      if (!net) {
        error = "set network: this run reports the real network";
        return false;
      }
      game_.NoteOutsideChange({{"out", "network"}, {"on", c.isOn}});
      net->reachable = c.isOn;
      return true;
    }
    case K::setAds: {
      auto* ads = engine::LocalAdService::Of(app);
      if (!ads) {
        error = "set ads: this run uses another ad service";
        return false;
      }
      game_.NoteOutsideChange({{"out", "ads"}, {"mode", c.text}});
      ads->SetMode(c.text);
      return true;
    }
    case K::state:
      out_ << snapshot_.TakeLine() << '\n';
      return true;
    case K::screenshot:
      if (!game_.screenshot) {
        error = "screenshot: this build has no drawing backend yet";
        return false;
      }
      if (!game_.screenshot(c.text, error)) {
        // A callback that fails without a reason still gives a full message: screenshot FILE:
        // could not be written.
        if (error.empty()) error = "could not be written";
        error = "screenshot " + c.text + ": " + error;
        return false;
      }
      return true;
  }
  return true;
}

// Returns 0 at the end of input or after a quit, and 2 at the first error. Commands that ran
// before the error keep their effect.
int ScriptRunner::Run(std::istream& in, const std::string& source, bool interactive) {
  std::string line;
  int number = 0;
  while (!quit_ && !game_.app().quitRequested()) {
    const LineRead read = ReadScriptLine(in, line);
    if (read == LineRead::end) break;
    // Blank and comment lines are counted too, so the number in a message matches the one an
    // editor shows.
    ++number;
    const ScriptLine parsed =
        read == LineRead::tooLong
            ? ScriptLine{std::nullopt, "the line is longer than " +
                                           std::to_string(kMaxScriptLineBytes) + " bytes"}
            : ParseScriptLine(line);
    std::string error = parsed.error;
    // The test below looks only at the text of error, so a failure without a reason must be given
    // one here or the run would go on.
    if (parsed.command && !Execute(*parsed.command, error) && error.empty()) error = "failed";
    if (!error.empty()) {
      // Output is flushed before the error is written, so that the two appear in order when they
      // share a terminal.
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
