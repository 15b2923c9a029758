// The headless script runner and the snapshot, driven through a real Game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "app/Snapshot.h"
#include "engine/Application.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/GamePlay.h"
#include "game/GameTile.h"
#include "game/Helper.h"
#include "game/Res.h"
#include "support/TestFiles.h"

namespace {

// A fresh data folder of its own for every game a test makes.
class TempDataDir : public testing_support::TempFolder {
 public:
  // Takes the options by value and replaces only the data folder, so the caller's copy stays as it
  // was. The game gets a path into this object's folder, so this object has to outlive the game.
  app::Options With(app::Options o) const {
    o.dataDir = path();
    return o;
  }
};

using app::ParseScriptLine;
using app::ScriptCommand;
using K = ScriptCommand::Kind;

// ---------------------------------------------------------------- parsing

TEST(ScriptParse, CommandsAndTheirArguments) {
  struct Case {
    const char* line;
    K kind;
  };
  // The last two rows cover what surrounds a command: leading blanks, a trailing comment, and the
  // carriage return left by a file with Windows line ends.
  const Case cases[] = {
      {"wait 0.5", K::wait},
      {"frames 3", K::frames},
      {"call PlayBtnClick", K::call},
      {"call PropBtnClick 1", K::call},
      {"tap 0,3,4", K::tap},
      {"down 10 20.5", K::down},
      {"move 1 2", K::move},
      {"up", K::up},
      {"wheel 540 900 -3", K::wheel},
      {"key space", K::key},
      {"pad a", K::pad},
      {"pad stick -1 0.5", K::pad},
      {"pad disconnect", K::pad},
      {"app pause", K::appPause},
      {"app resume", K::appResume},
      {"app quit", K::appQuit},
      {"set network off", K::setNetwork},
      {"set ads fail-show", K::setAds},
      {"state", K::state},
      {"screenshot out.png", K::screenshot},
      {"  \tstate   # a trailing comment", K::state},
      {"state\r", K::state},
  };
  for (const Case& c : cases) {
    const auto r = ParseScriptLine(c.line);
    // Asserted rather than expected, since the next line dereferences the command.
    ASSERT_TRUE(r.command) << c.line << ": " << r.error;
    EXPECT_EQ(r.command->kind, c.kind) << c.line;
    EXPECT_TRUE(r.error.empty()) << c.line;
  }
  // The three numbers are layer, column and row in that order. A sign is allowed on each, so `-1`
  // and `+3` are both read as numbers.
  auto cmd = *ParseScriptLine("tap -1,12,+3").command;
  EXPECT_EQ(cmd.layer, -1);
  EXPECT_EQ(cmd.column, 12);
  EXPECT_EQ(cmd.row, 3);
  cmd = *ParseScriptLine("call PropBtnClick 2").command;
  EXPECT_EQ(cmd.text, "PropBtnClick");
  EXPECT_EQ(cmd.arg, 2);
  // A missing argument is kept apart from the argument 0. The run of `call` depends on this,
  // because without an argument a button with any argument may match.
  EXPECT_FALSE(ParseScriptLine("call PlayBtnClick").command->arg);
  cmd = *ParseScriptLine("down 10 20.5").command;
  // The value 20.5 is exact in a float, so plain equality is fine. The extra parentheses keep the
  // macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(cmd.point, (engine::Vec2{10, 20.5f}));
  EXPECT_DOUBLE_EQ(ParseScriptLine("wait 1.25").command->seconds, 1.25);
  EXPECT_EQ(ParseScriptLine("frames 7").command->frameCnt, 7);
  EXPECT_TRUE(ParseScriptLine("set network on").command->isOn);
  EXPECT_FALSE(ParseScriptLine("set network off").command->isOn);
  EXPECT_EQ(ParseScriptLine("set ads fail-load").command->text, "fail-load");
}

// Here neither a command nor an error comes back. Callers have to treat this as a third result,
// and must not take a missing command for a failure. The special forms `#!` and `#>` are plain
// comments to this parser.
TEST(ScriptParse, BlankLinesAndCommentsAreNothing) {
  for (const char* line :
       {"", "   ", "# a comment", "#! args --level 3", "#> s['currentScore'] == 0", "\t# x"}) {
    const auto r = ParseScriptLine(line);
    EXPECT_FALSE(r.command) << line;
    EXPECT_TRUE(r.error.empty()) << line;
  }
}

TEST(ScriptParse, WrongLinesGiveAMessage) {
  struct Case {
    const char* line;
    const char* mentions;  // part of the message
  };
  // The message depends on what is wrong: `wait 1 2` has a word too many and gets the usage, while
  // `wait -1` has the right shape and is told what the value must be. Names are case-sensitive, so
  // `State` is unknown. `nan` and `inf` are listed because a number parser may well accept them.
  const Case cases[] = {
      {"jump", "unknown command \"jump\""},
      {"State", "unknown command"},
      {"wait", "usage: wait"},
      {"wait x", "wait needs seconds"},
      {"wait -1", "wait needs seconds"},
      {"wait nan", "wait needs seconds"},
      {"wait inf", "wait needs seconds"},
      {"wait 100000", "wait needs seconds"},
      {"wait 1 2", "usage: wait"},
      {"frames 1.5", "frames needs a whole number"},
      {"frames -2", "frames needs a whole number"},
      {"frames 99999999999", "frames needs a whole number"},
      {"call", "usage: call"},
      {"call PropBtnClick one", "must be an integer"},
      {"call A 1 2", "usage: call"},
      {"tap", "usage: tap"},
      {"tap 1,2", "tile key"},
      {"tap 1,2,3,4", "tile key"},
      {"tap a,b,c", "tile key"},
      {"tap 1,,3", "tile key"},
      {"tap 1,+-2,3", "tile key"},
      {"tap 1 2 3", "usage: tap"},
      {"down 1", "usage: down"},
      {"move x y", "move needs two numbers"},
      {"up now", "usage: up"},
      {"wheel 1 2", "usage: wheel"},
      {"wheel 1 2 500", "wheel needs a screen point and from -100 to 100 notches"},
      {"wheel a 2 1", "wheel needs"},
      {"key", "usage: key"},
      {"pad turbo", "pad needs a button"},
      {"pad stick 2 0", "pad stick needs X and Y from -1 to 1"},
      {"pad stick 0", "pad stick needs"},
      {"pad", "usage: pad"},
      {"app", "usage: app"},
      {"app sleep", "usage: app"},
      {"set network maybe", "usage: set network"},
      {"set ads sometimes", "usage: set ads"},
      {"set volume 3", "usage: set"},
      {"state now", "usage: state"},
      {"screenshot", "usage: screenshot"},
  };
  for (const Case& c : cases) {
    const auto r = ParseScriptLine(c.line);
    EXPECT_FALSE(r.command) << c.line;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.line << " gave: " << r.error;
  }
  // A long wrong button name is quoted in part: the message stays short.
  const auto longName = ParseScriptLine("pad " + std::string(5000, 'x'));
  EXPECT_FALSE(longName.command);
  EXPECT_LE(longName.error.size(), 200u) << longName.error;
}

// The oversized word stands in turn as the command, a number, a handler's argument and a tile key,
// because each of these is quoted by its own message.
TEST(ScriptParse, AnErrorQuotesABoundedPartOfAHugeLine) {
  const std::string junk(1 << 20, 'j');
  // The expected quote is the first 40 letters followed by three dots, all inside the quotation
  // marks.
  const std::string quoted = std::string("\"").append(40, 'j').append("...\"");
  for (const std::string& line :
       {junk, "wait " + junk, "call PropBtnClick " + junk, "tap " + junk}) {
    const auto r = ParseScriptLine(line);
    EXPECT_FALSE(r.command);
    // The failure text is cut as well, or a broken limit would print a megabyte into the test log.
    EXPECT_LT(r.error.size(), 200u) << r.error.substr(0, 300);
    EXPECT_NE(r.error.find(quoted), std::string::npos) << r.error;
  }
}

// The texts are built from the runner's constants, so a changed limit needs no change here. What
// is tested is that the limit itself is accepted and the next value is not.
TEST(ScriptParse, LimitsHoldAtTheirEdgesAndMessagesNameThem) {
  const std::string maxFrames = std::to_string(app::ScriptRunner::kMaxFrames);
  // Rounding to an integer first makes `to_string` write plain digits. For a floating-point value
  // it would add six decimals, which the message does not show.
  const std::string maxWait = std::to_string(std::lround(app::ScriptRunner::kMaxWaitSeconds));
  EXPECT_TRUE(ParseScriptLine("frames " + maxFrames).command);
  EXPECT_TRUE(ParseScriptLine("wait " + maxWait).command);
  const auto frames =
      ParseScriptLine("frames " + std::to_string(app::ScriptRunner::kMaxFrames + 1));
  // The comma belongs to the search: it makes sure that the number ends there and is not merely
  // the beginning of a longer one.
  EXPECT_NE(frames.error.find("from 0 to " + maxFrames + ","), std::string::npos) << frames.error;
  const auto wait = ParseScriptLine("wait " + maxWait + ".5");
  EXPECT_NE(wait.error.find("from 0 to " + maxWait + ","), std::string::npos) << wait.error;
  EXPECT_EQ(ParseScriptLine("set ads x").error,
            "usage: set ads " + engine::LocalAdService::ModeList("|", "|"));
}

// ---------------------------------------------------------------- running

// Records what a component sees of the frame: input, hooks, clock.
class Recorder : public engine::ComponentOf<Recorder> {
 public:
  // One frame of the pointer button. `down` and `up` are true only in the frame of the change,
  // while `held` is the state: a press frame has `down` and `held`, a release frame has `up`
  // alone.
  struct Seen {
    int64_t frame;
    bool down, up, held;
    engine::Vec2 pointer;
  };
  void Update() override {
    auto& in = engine::App().input();
    // Frames in which the button does nothing leave no entry. The tests can therefore count
    // entries: a press of one frame and its release make exactly two, however many idle frames
    // follow.
    if (in.GetMouseButtonDown() || in.GetMouseButtonUp() || in.GetMouseButton())
      seen.push_back({engine::App().time().frameCount(), in.GetMouseButtonDown(),
                      in.GetMouseButtonUp(), in.GetMouseButton(), in.mousePosition()});
    if (in.mouseScrollDelta().y != 0) wheels.push_back({in.mouseScrollDelta(), in.mousePosition()});
    // Only these two keys are looked for, so a test that sends another key has to add it here.
    for (const char* k : {"space", "escape"})
      if (in.GetKeyDown(k)) keys.push_back(k);
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnApplicationQuit() override { ++quitCnt; }
  std::vector<Seen> seen;
  std::vector<std::pair<engine::Vec2, engine::Vec2>> wheels;  // notches, pointer
  std::vector<std::string> keys;
  std::vector<bool> pauses;
  int quitCnt = 0;
};

// The status starts at -1, which none of the expected results uses. `states` holds one parsed
// snapshot for each line of `out`, in the order printed.
struct Outcome {
  int status = -1;
  std::string out, err;
  std::vector<nlohmann::json> states;
};

class ScriptRun : public ::testing::Test {
 protected:
  // `dataDir` is used to build `game`, which works because it is declared first. The recorder
  // joins the scene before any script starts it, so it also sees the scene's first frame.
  explicit ScriptRun(app::Options o = {}) : game(dataDir.With(std::move(o))) {
    recorder = game.app().scene().CreateObject("Recorder")->AddComponent<Recorder>();
  }

  static Outcome Collect(int status, const std::ostringstream& out, const std::ostringstream& err) {
    Outcome r;
    r.status = status;
    r.out = out.str();
    r.err = err.str();
    std::istringstream lines(r.out);
    // Each output line must be JSON. The parser throws on anything else, so a stray print to the
    // output stream fails the test by itself.
    for (std::string l; std::getline(lines, l);) r.states.push_back(nlohmann::json::parse(l));
    return r;
  }

  // The whole headless run of a script: scene start, commands, end of run.
  Outcome Script(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out, err;
    // The name given here is the prefix of error messages, as in `test.scn:2:`. The flag is the
    // interactive mode, which only the flushing test turns on.
    const int status = game.RunScript(in, "test.scn", false, out, err);
    return Collect(status, out, err);
  }

  // Commands on the started scene, without ending the run.
  Outcome Commands(const std::string& text) {
    std::string error;
    // Some tests call this several times, or after starting the scene themselves. The game and its
    // recorder carry on between the calls, so counts add up, while the runner and the output
    // streams are new each time.
    EXPECT_TRUE(game.StartScene(error)) << error;
    std::istringstream in(text);
    std::ostringstream out, err;
    app::ScriptRunner runner(game, out, err);
    const int status = runner.Run(in, "cmd", false);
    return Collect(status, out, err);
  }

  game::GamePlay& gamePlay() { return *game.refs().gamePlay->GetComponent<game::GamePlay>(); }

  // A board tile made from the scene's tile template, entered in the board map.
  game::GameTile* AddTile(int layer, int column, int row, int type, int pileCnt) {
    auto& gp = gamePlay();
    auto* obj =
        game.app().scene().Instantiate(*game::Res::instance->gameTilePrefabs, gp.tileContainer);
    auto* tile = obj->GetComponent<game::GameTile>();
    tile->layer = layer;
    tile->column = column;
    tile->row = row;
    tile->Type(type);
    tile->PileCnt(pileCnt);
    // The cells are 125 units apart across and 130 units apart upwards, so column 2, row 1 lies at
    // (250, 130) in the container.
    obj->localPosition = {125.f * column, 130.f * row, 0};
    // The map key is what makes this a tile on the board: layer 0, column 2, row 1 is the tile the
    // scripts call `0,2,1`. An object missing from the map would be in the scene but not on the
    // board.
    gp.gameTileDic[game::Helper::GetTileKey(layer, column, row)] =
        obj->GetComponentRef<game::GameTile>();
    return tile;
  }

  // Where the default camera on a 1080 x 1920 screen shows a tile's centre:
  // 100 pixels per world unit, the world origin at the screen's centre.
  static engine::Vec2 ExpectedPixel(const game::GameTile* tile) {
    // World y grows upwards and screen y downwards, hence the minus. A tile at world (1, 2) is
    // expected at pixel (640, 760).
    const engine::Vec3 w = tile->gameObject().position();
    return {540 + 100 * w.x, 960 - 100 * w.y};
  }

  // Keep this above `game`. Members are built in the order of declaration and destroyed in
  // reverse, so the folder exists before the game opens it and lasts until the game is gone.
  TempDataDir dataDir;
  app::Game game;
  Recorder* recorder = nullptr;
};

TEST_F(ScriptRun, EndOfScriptQuitsCleanlyAndOnlyStatePrints) {
  // The key is pressed after `state`, so its frames are not in the snapshot. The script's last
  // command still has to take effect before the run ends, which the recorder's key list shows.
  const Outcome r = Script("# nothing but a comment\nframes 2\nwait 0.5\nstate\nkey space\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.states.size(), 1u);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  EXPECT_EQ(recorder->quitCnt, 1);
  // the scene's first frame, 2 frames, 30 frames
  EXPECT_EQ(r.states[0]["frameCount"], 33);
  // The clock advances by a fixed 1/60 second for each frame, so 33 frames are 0.55 seconds,
  // however long the test really takes.
  EXPECT_NEAR(r.states[0]["time"].get<double>(), 33 / 60.0, 1e-5);
  EXPECT_EQ(recorder->keys, std::vector<std::string>{"space"});
}

// Every row gets a game of its own, since an error ends the run. Each script prints one state
// before the bad line, and most of the point is that the `state` after it stays silent.
TEST(ScriptErrors, AnErrorStopsAtItsLineWithStatus2) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"state\nfly away\nstate\n", "test.scn:2: unknown command \"fly\""},
      {"state\n\ncall NoSuchBtnClick\nstate\n",
       "test.scn:3: call: no active, visible button is bound to NoSuchBtnClick"},
      {"state\ntap 0,9,9\nstate\n", "test.scn:2: tap: no board tile 0,9,9"},
      {"state\nscreenshot /nonexistent-folder/shot.png\nstate\n",
       "test.scn:2: screenshot /nonexistent-folder/shot.png: could not be rendered or written"},
      {"", "test.scn:2: the line is longer than 65536 bytes"},
  };
  // A line without an end, far longer than any command.
  const std::string endless = "state\n" + std::string(size_t{1} << 20, 'w');
  for (const Case& c : cases) {
    TempDataDir dir;
    app::Game fresh{dir.With({})};
    // An empty script in the table selects `endless`. Its second line has a megabyte and no line
    // break, so the reader has to give up at the limit instead of collecting the whole line.
    std::istringstream in(*c.script ? std::string(c.script) : endless);
    std::ostringstream out, err;
    EXPECT_EQ(fresh.RunScript(in, "test.scn", false, out, err), 2) << c.script;
    EXPECT_EQ(err.str(), std::string(c.message) + "\n");
    // the first state ran, nothing after the error did
    const std::string printed = out.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.script;
  }
}

// A script error leaves with status 2 and skips `OnApplicationQuit`. That differs from `app quit`
// and from a failed closing picture, which both run the hooks.
TEST_F(ScriptRun, AnErrorDoesNotRunTheQuitHooks) {
  const Outcome r = Script("bogus\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(recorder->quitCnt, 0);
}

TEST_F(ScriptRun, AppQuitEndsTheScriptThere) {
  // The last line would give status 2 if it were reached, so status 0 shows that nothing after the
  // quit is carried out. The hooks run once, not again at the end of the run.
  const Outcome r = Script("state\napp quit\nstate\nbogus\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.states.size(), 1u);
  EXPECT_EQ(recorder->quitCnt, 1);
}

TEST_F(ScriptRun, PauseStopsGameTimeButNotRealTime) {
  const Outcome r = Script("wait 1\nstate\napp pause\nwait 5\nstate\napp resume\nwait 1\nstate\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 3u);
  // Game time stands still between the first two snapshots, although the script waits five seconds
  // there. It then goes on from the same value, without catching up on the pause.
  const double t0 = r.states[0]["time"], t1 = r.states[1]["time"], t2 = r.states[2]["time"];
  EXPECT_NEAR(t1, t0, 1e-6);
  EXPECT_NEAR(t2 - t1, 1.0, 1e-4);
  // `wait` is still served while the game is paused, and real time moves on by the full five
  // seconds. A wait measured in game time would never end here.
  EXPECT_NEAR(r.states[1]["realTime"].get<double>() - r.states[0]["realTime"].get<double>(), 5.0,
              1e-4);
  EXPECT_EQ(r.states[1]["paused"], true);
  EXPECT_EQ(r.states[2]["paused"], false);
  EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
}

TEST_F(ScriptRun, OutsideConditionsAreSetAndShown) {
  const Outcome r = Script(
      "state\nset network off\nset ads fail-show\nstate\nset network on\nset ads none\nstate\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 3u);
  // The first snapshot is taken before any `set` and shows the defaults: network on and ads ready.
  EXPECT_EQ(r.states[0]["network"], true);
  EXPECT_EQ(r.states[0]["ads"], "ready");
  EXPECT_EQ(r.states[1]["network"], false);
  EXPECT_EQ(r.states[1]["ads"], "fail-show");
  EXPECT_EQ(r.states[2]["network"], true);
  EXPECT_EQ(r.states[2]["ads"], "none");
  EXPECT_TRUE(game.app().network().IsReachable());
  auto* ads = engine::LocalAdService::Of(game.app());
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->mode(), engine::LocalAdService::Mode::None);
  // The ad service asks the host's network report.
  EXPECT_TRUE(ads->networkReachable());
  // The network is switched off directly, without the script, to show that the ad service asks for
  // the current state and keeps no copy. The cast is to a reference, so another kind of network
  // throws instead of giving null.
  dynamic_cast<engine::SimulatedNetwork&>(game.app().network()).reachable = false;
  EXPECT_FALSE(ads->networkReachable());
}

// Buttons of the test, on the layer above every screen and panel.
engine::Button* OverlayButton(app::Game& game, const std::string& name, engine::Vec3 pos) {
  engine::GameObject* overlay = game.refs().uiCanvas->FindDeep("Overlay");
  auto obj = std::make_shared<engine::GameObject>(name);
  obj->localPosition = pos;
  // The scene takes the object over as a child of the overlay. The pointer returned below stays
  // valid only while the scene keeps that object.
  engine::GameObject* o = game.app().scene().Adopt(obj, overlay);
  return o->AddComponent<engine::Button>();
}

TEST_F(ScriptRun, CallPressesTheButtonBoundToTheHandlerAndArgumentAtItsCentre) {
  std::string error;
  ASSERT_TRUE(game.StartScene(error)) << error;
  std::vector<std::string> clicks;
  // The three buttons share one handler name and differ in the argument: 0, 1 and 2 at x = -300, 0
  // and 300. The last one made lies on top, which decides the call without an argument below.
  for (int i = 0; i < 3; ++i)
    OverlayButton(game, "PropBtn" + std::to_string(i), {-300.f + 300 * i, 0, 0})
        ->AddHandler("PropBtnClick", i,
                     [&clicks, i] { clicks.push_back("prop" + std::to_string(i)); });
  // One button is inactive and the other is active but not interactable. Both are bound to a
  // handler, so a lookup by name alone would find them.
  engine::Button* hidden = OverlayButton(game, "Hidden", {0, 300, 0});
  hidden->AddHandler("HiddenBtnClick", [&] { clicks.push_back("hidden"); });
  hidden->gameObject().SetActive(false);
  engine::Button* locked = OverlayButton(game, "Locked", {0, 600, 0});
  locked->AddHandler("LockedBtnClick", [&] { clicks.push_back("locked"); });
  locked->interactable = false;

  const Outcome r = Commands("call PropBtnClick 1\ncall PropBtnClick\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Without an argument the topmost button bound to the handler is pressed.
  EXPECT_EQ(clicks, (std::vector<std::string>{"prop1", "prop2"}));
  for (const char* line :
       {"call HiddenBtnClick\n", "call LockedBtnClick\n", "call PropBtnClick 3\n"})
    EXPECT_EQ(Commands(line).status, 2) << line;
  // The count is still two, so the refused calls ran no handler, neither their own nor that of
  // another button.
  EXPECT_EQ(clicks.size(), 2u);
}

// `call` goes the way of a real pointer and does not run the handler directly. A script therefore
// cannot press what a player could not reach.
TEST_F(ScriptRun, CallIsAnErrorWhereNoPointerCouldPressTheButton) {
  std::string error;
  ASSERT_TRUE(game.StartScene(error)) << error;
  int clicks = 0;
  engine::Button* covered = OverlayButton(game, "Covered", {0, 0, 0});
  covered->AddHandler("CoveredBtnClick", [&] { ++clicks; });
  // A sheet over it, as a panel or a mask would lie.
  engine::GameObject* sheet = game.app().scene().Adopt(
      std::make_shared<engine::GameObject>("Sheet"), game.refs().uiCanvas->FindDeep("Overlay"));
  auto* img = sheet->AddComponent<engine::Image>();
  // The sheet is centred like the button and was added after it, so it covers the button's centre.
  // As a raycast target it catches the pointer, and the error names it by its path.
  img->size = {400, 400};
  img->raycastTarget = true;
  // This position is far outside the visible area, so the button is active and bound but its
  // centre is not on the screen.
  OverlayButton(game, "Away", {3000, 0, 0})->AddHandler("AwayBtnClick", [&] { ++clicks; });

  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"call CoveredBtnClick\n", "reaches Overlay/Sheet instead"},
      {"call AwayBtnClick\n", "the button Away is not on the screen"},
  };
  for (const auto& c : cases) {
    const Outcome r = Commands(c.line);
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(clicks, 0);
  // Once nothing lies over it, the same command presses it.
  sheet->SetActive(false);
  // The same button can be pressed again in the same scene, so the earlier refusal left nothing
  // behind.
  EXPECT_EQ(Commands("call CoveredBtnClick\n").status, 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRun, TapPressesAtTheTileCentreForOneFrameThenReleases) {
  const engine::Vec2 at = ExpectedPixel(AddTile(0, 2, 1, 5, 0));
  // The three extra frames would record more entries if the button stayed down, so two entries
  // prove that the press lasted one frame.
  const Outcome r = Script("tap 0,2,1\nframes 3\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(recorder->seen.size(), 2u);
  const auto& press = recorder->seen[0];
  const auto& release = recorder->seen[1];
  EXPECT_TRUE(press.down && press.held && !press.up);
  EXPECT_TRUE(release.up && !release.down && !release.held);
  EXPECT_EQ(release.frame, press.frame + 1);
  EXPECT_NEAR(press.pointer.x, at.x, 0.01);
  EXPECT_NEAR(press.pointer.y, at.y, 0.01);
  EXPECT_NEAR(release.pointer.x, at.x, 0.01);
  EXPECT_NEAR(release.pointer.y, at.y, 0.01);
}

TEST_F(ScriptRun, RawPointerCommandsTakeOneFrameEach) {
  const Outcome r = Script("down 100 200\nmove 300 400\nup\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // With three commands and three entries, each command has a frame to itself. `up` takes no
  // coordinates, so the release happens where `move` left the pointer.
  ASSERT_EQ(recorder->seen.size(), 3u);
  EXPECT_TRUE(recorder->seen[0].down);
  EXPECT_EQ(recorder->seen[0].pointer, (engine::Vec2{100, 200}));
  EXPECT_TRUE(recorder->seen[1].held && !recorder->seen[1].down);
  EXPECT_EQ(recorder->seen[1].pointer, (engine::Vec2{300, 400}));
  EXPECT_TRUE(recorder->seen[2].up);
  EXPECT_EQ(recorder->seen[2].pointer, (engine::Vec2{300, 400}));
}

TEST_F(ScriptRun, WheelTurnsOverThePointPointedAtForOneFrame) {
  const Outcome r = Script("wheel 300 400 -2\nframes 2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The turn is gone in the next frame: the two frames that follow would otherwise be recorded as
  // further turns. The notches arrive as y, with x at zero.
  ASSERT_EQ(recorder->wheels.size(), 1u);
  EXPECT_EQ(recorder->wheels[0].first, (engine::Vec2{0, -2}));
  EXPECT_EQ(recorder->wheels[0].second, (engine::Vec2{300, 400}));
  EXPECT_TRUE(recorder->seen.empty());  // no press on the way
}

TEST_F(ScriptRun, SnapshotShowsTheBoardInScreenPixels) {
  // The tiles are added out of order, the upper layer first, so the order in the snapshot must
  // come from sorting and not from the order of insertion.
  AddTile(1, 0, 0, 7, 0);
  const engine::Vec2 at = ExpectedPixel(AddTile(0, 2, 1, 5, 2));
  const engine::Vec2 at2 = ExpectedPixel(AddTile(0, 0, 3, 9, 1));
  // A check on the test itself: if both tiles had the same x, the comparisons below could not tell
  // one from the other.
  ASSERT_GT(std::abs(at.x - at2.x), 10);
  const Outcome r = Script("state\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto& board = r.states.at(0)["board"];
  // Asserted because the lines below index the array, and reading past the end of a constant JSON
  // array is undefined.
  ASSERT_EQ(board.size(), 3u);
  // bottom layer first, then by column and row
  EXPECT_EQ(board[0]["key"], "0,0,3");
  EXPECT_EQ(board[1]["key"], "0,2,1");
  EXPECT_EQ(board[2]["key"], "1,0,0");
  EXPECT_EQ(board[1]["type"], 5);
  EXPECT_EQ(board[1]["pileCnt"], 2);
  EXPECT_NEAR(board[1]["x"].get<double>(), at.x, 0.01);
  EXPECT_NEAR(board[1]["y"].get<double>(), at.y, 0.01);
  EXPECT_NEAR(board[0]["x"].get<double>(), at2.x, 0.01);
  EXPECT_NEAR(board[0]["y"].get<double>(), at2.y, 0.01);
}

TEST_F(ScriptRun, SnapshotCarriesTheAttemptAndTheSaveRecord) {
  // One frame is run first so that the scene has started. The values set below would otherwise
  // risk being overwritten by the start.
  ASSERT_EQ(Commands("frames 1\n").status, 0);
  auto* gd = game::GameData::instance;
  ASSERT_TRUE(gd);
  gd->currentLv = 4;
  gd->currentScore = 900;
  gd->currentScoreHitCnt = 2;
  gd->currentLvStarNum = 1;
  gd->currentThreeScore = 8250;
  gd->gameState = game::GameState::Lose;
  gd->gameSaveData->propRecDic[1] = 3;
  gd->gameSaveData->lvStarNumDic[3] = 2;
  gd->gameSaveData->lastLv = 3;
  app::Snapshot snap(game);
  const auto s = snap.Take();
  EXPECT_EQ(s["gameState"], "Lose");
  EXPECT_EQ(s["currentLv"], 4);
  EXPECT_EQ(s["currentScore"], 900);
  EXPECT_EQ(s["currentScoreHitCnt"], 2);
  EXPECT_EQ(s["currentLvStarNum"], 1);
  EXPECT_EQ(s["currentThreeScore"], 8250);
  // Only entry 1 was set above. The 15 and the 5 are what a new save holds, so this line also has
  // to change when the starting stock does.
  EXPECT_EQ(s["propRecDic"], (nlohmann::ordered_json{{"0", 15}, {"1", 3}, {"2", 5}}));
  EXPECT_EQ(s["lastLv"], 3);
  // JSON object keys are strings, so the level number 3 appears as "3". The doubled braces make an
  // object with one member and not an array.
  EXPECT_EQ(s["save"]["lvStarNumDic"], (nlohmann::ordered_json{{"3", 2}}));
  EXPECT_EQ(s["save"]["lastLv"], 3);
  EXPECT_EQ(s["save"]["openCnt"], 1);
  for (const char* field :
       {"starProgress", "frame", "screen", "panel", "isUsedSecondChangce", "sounds", "events"})
    EXPECT_TRUE(s.contains(field)) << field;
}

TEST_F(ScriptRun, SoundsAndEventsAreThoseSinceThePreviousSnapshot) {
  // The same snapshot object is used throughout, because it is the object that remembers how far
  // the sounds and events have been reported.
  app::Snapshot snap(game);
  auto& audio = dynamic_cast<engine::RecordingAudio&>(game.app().audio());
  audio.PlaySound("tapTile");
  audio.PlaySound("switch");
  game.app().analytics().LogEvent("level_start");
  auto s = snap.Take();
  EXPECT_EQ(s["sounds"], (nlohmann::ordered_json{"tapTile", "switch"}));
  EXPECT_EQ(s["events"], (nlohmann::ordered_json{"level_start"}));
  s = snap.Take();
  // With nothing new, the lists are empty but still present, so a script can read them without
  // checking for the field first.
  EXPECT_TRUE(s["sounds"].empty());
  EXPECT_TRUE(s["events"].empty());
  audio.PlaySound("tileClean");
  s = snap.Take();
  EXPECT_EQ(s["sounds"], (nlohmann::ordered_json{"tileClean"}));
}

TEST_F(ScriptRun, ScreenshotGoesThroughTheDrawingHook) {
  std::vector<std::string> files;
  // Replacing this function keeps the test free of drawing. The reason it writes to `error` ends
  // up behind the command and the file name in the runner's message.
  game.screenshot = [&](const std::string& file, std::string& error) {
    files.push_back(file);
    if (file == "bad.png") {
      error = "disk full";
      return false;
    }
    return true;
  };
  EXPECT_EQ(Commands("screenshot a.png\n").status, 0);
  EXPECT_EQ(files, std::vector<std::string>{"a.png"});
  const Outcome r = Commands("screenshot bad.png\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "cmd:1: screenshot bad.png: disk full\n");
}

// Interactive drivers read each answer before they write the next command.
TEST_F(ScriptRun, InteractiveOutputIsFlushedAfterEachCommand) {
  // Output that reaches `flushed` only when the stream is flushed.
  struct HeldBuf : std::stringbuf {
    std::string flushed;
    // A stream calls this when it is flushed. The text moves from the buffer to `flushed`, and the
    // buffer is emptied so that the next flush does not add it twice.
    int sync() override {
      flushed += str();
      str("");
      return 0;
    }
  };
  // Input that notes how much output was flushed when each line was asked for.
  struct Lines : std::streambuf {
    std::vector<std::string> lines;
    size_t next = 0;
    HeldBuf* outBuf = nullptr;
    std::vector<size_t> flushedAt;
    std::string current;
    // The stream calls this when it has no characters left, which is the moment the runner asks
    // for its next line. Handing out one line at a time keeps the stream from reading ahead.
    int_type underflow() override {
      if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
      if (next == lines.size()) return traits_type::eof();
      // Noted before the line is handed out, so the value is what a waiting driver would already
      // have received. The end of input is answered above and adds no entry, hence three values
      // for three lines.
      flushedAt.push_back(outBuf->flushed.size());
      current = lines[next++];
      // The stream reads straight out of `current`, so that string must not change until the line
      // is used up. It is replaced only on the next call, when everything in it has been read.
      setg(current.data(), current.data(), current.data() + current.size());
      return traits_type::to_int_type(*gptr());
    }
  };
  std::string error;
  ASSERT_TRUE(game.StartScene(error));
  HeldBuf outBuf;
  Lines inBuf;
  inBuf.lines = {"state\n", "frames 1\n", "state\n"};
  inBuf.outBuf = &outBuf;
  std::istream in(&inBuf);
  std::ostream out(&outBuf);
  std::ostringstream err;
  app::ScriptRunner runner(game, out, err);
  ASSERT_EQ(runner.Run(in, "-", true), 0);
  ASSERT_EQ(inBuf.flushedAt.size(), 3u);
  EXPECT_EQ(inBuf.flushedAt[0], 0u);
  EXPECT_GT(inBuf.flushedAt[1], 0u);  // the first state was out before "frames 1" was read
}

class LevelOption : public ScriptRun {
 protected:
  // Static because it runs while the base class is still being given its arguments, before there
  // is an object to call it on. The other fixtures with options do the same.
  static app::Options WithLevel(int n) {
    app::Options o;
    o.level = n;
    return o;
  }
  LevelOption() : ScriptRun(WithLevel(9999)) {}
};

TEST_F(LevelOption, ALevelWithoutLayoutIsAClearError) {
  const Outcome r = Script("state\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.states.empty());
  EXPECT_NE(r.err.find("--level 9999: no such level"), std::string::npos) << r.err;
}

class LevelThree : public ScriptRun {
 protected:
  static app::Options WithLevel() {
    app::Options o;
    o.level = 3;
    return o;
  }
  // The game exists by now but the scene has not started, so the layouts can still be exchanged
  // before the level is dealt from them.
  LevelThree() : ScriptRun(WithLevel()) {
    // One layer holding a single triple: every tile gets the one drawn kind.
    auto* gd = game::GameData::instance;
    gd->levelData = std::make_shared<game::LevelData>();
    // Levels 1 to 5 all get the same three cells, in the order layer, column, row as in a tile
    // key. One triple is enough to win, so three taps finish the level.
    for (int lv = 1; lv <= 5; ++lv) gd->levelData->tileData[lv] = {"0,1,1,0", "0,3,1,0", "0,5,1,0"};
  }
};

// --level shows the play screen, deals the level, flies it in and plays it:
// the snapshot follows every step.
TEST_F(LevelThree, IsDealtFlownInAndPlayedToTheWin) {
  // The snapshots are taken at the deal, after 0.5, 0.9 and 1.2 seconds, after two taps, and one
  // second after the third. The indexes below follow this order.
  const Outcome r = Script(
      "state\nwait 0.5\nstate\nwait 0.4\nstate\nwait 0.3\nstate\n"
      "tap 0,1,1\ntap 0,3,1\nstate\ntap 0,5,1\nwait 1\nstate\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 6u);
  const auto& dealt = r.states[0];
  EXPECT_EQ(dealt["screen"], "play");
  EXPECT_EQ(dealt["currentLv"], 3);
  EXPECT_EQ(dealt["gameState"], "prepare");
  // The expected value is 825 for the three tiles on the board, and the star progress at the end
  // is measured against it.
  EXPECT_EQ(dealt["currentThreeScore"], 3 * 275);
  ASSERT_EQ(dealt["board"].size(), 3u);
  EXPECT_EQ(r.states[1]["gameState"], "prepare");
  EXPECT_EQ(r.states[1]["sounds"], nlohmann::json::array({"switch"}));
  EXPECT_EQ(r.states[2]["gameState"], "Playing");
  // Landed on their cells: columns 1, 3 and 5 of one row, two cells apart.
  const auto& landed = r.states[3]["board"];
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(landed[i]["y"].get<double>(), landed[0]["y"].get<double>(), 0.01);
  const double pitch = landed[1]["x"].get<double>() - landed[0]["x"].get<double>();
  EXPECT_GT(pitch, 100);
  EXPECT_NEAR(landed[2]["x"].get<double>() - landed[1]["x"].get<double>(), pitch, 0.01);
  // They flew in from above the screen.
  EXPECT_LT(dealt["board"][0]["y"].get<double>(), 0);
  const auto& two = r.states[4];
  EXPECT_EQ(two["board"].size(), 1u);
  ASSERT_EQ(two["frame"].size(), 2u);
  // All three tiles are of one kind, so the first tile dealt can stand for whichever one arrived
  // in the frame first.
  EXPECT_EQ(two["frame"][0]["type"], dealt["board"][0]["type"]);
  EXPECT_EQ(two["frame"][0]["isCleaning"], false);
  // The list holds only what was played since the snapshot before, so it has the two taps and not
  // the sound of the screen change.
  EXPECT_EQ(two["sounds"], nlohmann::json::array({"tapTile", "tapTile"}));
  const auto& won = r.states[5];
  EXPECT_EQ(won["gameState"], "Win");
  EXPECT_TRUE(won["board"].empty());
  EXPECT_TRUE(won["frame"].empty());
  EXPECT_EQ(won["currentScore"], 300);
  EXPECT_EQ(won["currentScoreHitCnt"], 1);
  // 300 of 825 points is about 0.364, and at that level one star is already reached.
  EXPECT_NEAR(won["starProgress"].get<double>(), 300.0 / 825.0, 1e-4);
  EXPECT_EQ(won["currentLvStarNum"], 1);
}

// The line `state` prints is the snapshot's own dump, at every step of a
// level (a full frame, the result panel with its texts) and on the level map.
TEST_F(LevelThree, TheStateLineIsTheSnapshotsDump) {
  const auto same = [&](const char* when) {
    SCOPED_TRACE(when);
    // Two new snapshot objects are compared on purpose. A single one would report its sounds and
    // events on the first call and have none left for the second.
    EXPECT_EQ(app::Snapshot(game).TakeLine(), app::Snapshot(game).Take().dump());
  };
  std::string error;
  ASSERT_TRUE(game.StartScene(error)) << error;
  same("dealt");
  // The wait of 1.2 seconds covers the whole flight, as in the test above. Tiles tapped earlier
  // would still be on their way.
  ASSERT_EQ(Commands("wait 1.2\ntap 0,1,1\ntap 0,3,1\n").status, 0);
  same("two in the frame");
  ASSERT_EQ(Commands("tap 0,5,1\nwait 2\n").status, 0);
  same("won");
  ASSERT_EQ(Commands("call NextLevelBtnClick\nwait 1\n").status, 0);
  same("after the win");
}

class ScreenshotOption : public ScriptRun {
 protected:
  static app::Options WithShot() {
    app::Options o;
    o.screenshot = "end.png";
    return o;
  }
  ScreenshotOption() : ScriptRun(WithShot()) {}
};

TEST_F(ScreenshotOption, TakenAtTheEndOfTheScriptBeforeQuitting) {
  // Starts at -1 so that a hook that was never called is not mistaken for one called before the
  // quit, which gives 0.
  int quitCntAtShot = -1;
  std::string file;
  game.screenshot = [&](const std::string& f, std::string&) {
    file = f;
    quitCntAtShot = recorder->quitCnt;
    return true;
  };
  EXPECT_EQ(Script("frames 2\n").status, 0);
  EXPECT_EQ(file, "end.png");
  EXPECT_EQ(quitCntAtShot, 0);
  EXPECT_EQ(recorder->quitCnt, 1);
}

// The script itself succeeded, so the status is 1 and not the 2 of a script error, and the quit
// hooks still run after the failed picture.
TEST_F(ScreenshotOption, AFailedPictureIsStatus1AndLosesNoProgress) {
  game.screenshot = [](const std::string&, std::string& error) {
    error = "disk full";
    return false;
  };
  const Outcome r = Script("frames 2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--screenshot end.png: disk full"), std::string::npos) << r.err;
  EXPECT_EQ(recorder->quitCnt, 1);
}

TEST_F(ScriptRun, ScreenshotWritesAPngOfTheCurrentFrame) {
  // The process number in the name keeps test programs that run at the same time from writing to
  // one file.
  const std::filesystem::path png = std::filesystem::temp_directory_path() /
                                    ("stackmatch-shot-" + std::to_string(::getpid()) + ".png");
  // No hook is replaced in this test, so the game's own drawing renders the frame and writes the
  // file.
  const Outcome r = Commands("frames 2\nscreenshot " + png.string() + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // A PNG file starts with one byte that is not a letter, followed by these three. The array is
  // zeroed, so an empty or short file fails the comparison instead of comparing leftover memory.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  in.close();
  std::filesystem::remove(png);
}

}  // namespace

namespace {

// The same conditions that a script changes with `set` can hold from the start. They are in force
// as soon as the game is built, since no scene is started here.
TEST(GameOptions, OfflineAndAdsSetTheOutsideConditions) {
  app::Options o;
  o.offline = true;
  o.ads = "fail-load";
  TempDataDir dir;
  app::Game game(dir.With(o));
  EXPECT_FALSE(game.app().network().IsReachable());
  auto* ads = engine::LocalAdService::Of(game.app());
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->mode(), engine::LocalAdService::Mode::FailLoad);
  EXPECT_FALSE(ads->networkReachable());
  const auto s = app::Snapshot(game).Take();
  EXPECT_EQ(s["network"], false);
  EXPECT_EQ(s["ads"], "fail-load");
}

}  // namespace

namespace {

// Without a script, a headless run has an end of its own: 60 frames of 1/60 second each. It then
// finishes through a quit request, so the usual quit path is covered too.
TEST(GameSmokeRun, OneSecondOfGameTimeThenAQuit) {
  TempDataDir dir;
  app::Options o;
  o.headless = true;
  app::Game game(dir.With(o));
  EXPECT_EQ(game.Run(), 0);
  EXPECT_NEAR(game.app().time().time(), 1.0, 1e-4);
  EXPECT_EQ(game.app().time().frameCount(), 60);
  EXPECT_TRUE(game.app().quitRequested());
}

TEST(GameSmokeRun, AScriptFileThatCannotBeReadIsStatus2) {
  TempDataDir dir;
  app::Options o;
  o.headless = true;
  o.script = "/nonexistent/script.txt";
  app::Game game(dir.With(o));
  // `Run` writes to the process's own error output and takes no stream, so it has to be captured.
  // The capture starts before the call and ends when the text is fetched below.
  testing::internal::CaptureStderr();
  EXPECT_EQ(game.Run(), 2);
  EXPECT_NE(
      testing::internal::GetCapturedStderr().find("cannot read the script /nonexistent/script.txt"),
      std::string::npos);
}

}  // namespace
