// stackmatch-tool record SCRIPT OUT.webm [GAME OPTIONS]: plays a headless
// script of the real game and keeps its frames as a small clip (the
// how-to-play pages' clips are made this way from tools/clips/*.txt).
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "ClipEncoder.h"
#include "ToolCommands.h"
#include "app/Game.h"
#include "engine/Application.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"

namespace tools {

namespace {

// Runs the game without a window and turns selected frames into a video. RunRecord keeps its own
// options, passes the others to the game's parser, and hangs a callback on the game's drawing
// before it starts the script. For each frame due, the callback fetches the picture through a PNG
// file, cuts it to the board if asked, and feeds the encoder, which is created at the first kept
// frame. The callback cannot return an error, so it leaves a text in failure, which is looked at
// once the script has ended.
const char* kUsage =
    "Usage: stackmatch-tool record SCRIPT OUT.webm [--clip-size WxH] [--every N] [--from S]\n"
    "                              [--hold S] [--board] [--hand] [--states FILE] [GAME OPTIONS]\n"
    "  plays the headless SCRIPT in the game (GAME OPTIONS as the game takes them, e.g.\n"
    "  --level 3 --seed 1 --size 540x960) and writes every Nth frame (N divides 60; default\n"
    "  4: 15 frames a second) from S seconds of game time on (default 0) to OUT.webm as VP8,\n"
    "  scaled to the clip size (default 216x384, or 360 wide in the board's shape)\n"
    "  --hold S      shows the last frame kept S seconds longer (default 0)\n"
    "  --board       keeps only the board and the tray (no text), as they stand at the\n"
    "                first frame kept\n"
    "  --hand        shows the pointer's hand at each press, for a moment\n"
    "  --states FILE writes the game's snapshot after every command of SCRIPT to FILE,\n"
    "                one JSON line each\n"
    "  Exit status 1 (and no clip) when the script fails, no frame is kept or the clip\n"
    "  cannot be written.\n";

// How long the pointer's hand stays after a press, and where it sits: its
// fingertip (the top of the picture) at the pointer, in world units.
constexpr double kHandSeconds = 0.45;
constexpr float kHandDrop = 0.55f;

// The script with a `state` after each command.
std::string WithStates(std::istream& in) {
  std::string out, line;
  while (std::getline(in, line)) {
    out += line + "\n";
    const size_t first = line.find_first_not_of(" \t");
    // Blank lines and comment lines get no extra state. A script of "# start", an empty line and
    // one command gives four lines, with a single state at the end.
    if (first != std::string::npos && line[first] != '#') out += "state\n";
  }
  return out;
}

// The board's and the tray's box on the screen, a little wider, inside the
// screen and of even size; nullopt when neither is drawn.
std::optional<engine::Rect> BoardBox(engine::Application& app) {
  const game::GamePlay* gp = game::Helper::GP;
  if (!gp) return std::nullopt;
  // Layout comes first and the draw list second, since the boxes asked for below are read from
  // that list.
  engine::UpdateLayout(app.scene(), app.screen(), app.camera());
  engine::DrawList list;
  list.Build(app.scene(), app.screen(), app.camera());
  std::optional<engine::Rect> box;
  for (const engine::GameObject* o : {gp->tileContainer, gp->tileCollectorForAdjust}) {
    const auto b = o ? list.ScreenBox(*o) : std::nullopt;
    if (!b) continue;
    if (!box) {
      box = b;
      continue;
    }
    // The far edges are worked out before x and y move. With boxes at x 10, width 100 and x 5,
    // width 80, right is 110 and the joined width 105; moving x first would give a right edge of
    // 105 and cut off 5 pixels.
    const float right = std::max(box->x + box->width, b->x + b->width);
    const float bottom = std::max(box->y + box->height, b->y + b->height);
    box->x = std::min(box->x, b->x);
    box->y = std::min(box->y, b->y);
    box->width = right - box->x;
    box->height = bottom - box->y;
  }
  if (!box) return std::nullopt;
  const float margin = 0.04f * std::max(box->width, box->height);
  const float w = static_cast<float>(app.screen().width),
              h = static_cast<float>(app.screen().height);
  const float left = std::max(0.f, box->x - margin), top = std::max(0.f, box->y - margin);
  const float right = std::min(w, box->x + box->width + margin);
  const float bottom = std::min(h, box->y + box->height + margin);
  engine::Rect r;
  r.x = std::floor(left);
  r.y = std::floor(top);
  // Rounds the size down to an even number so the box stays inside the screen. A left edge of 10.6
  // and a right edge of 101.3 give x 10 and width 90.
  r.width = std::floor((right - r.x) / 2) * 2;
  r.height = std::floor((bottom - r.y) / 2) * 2;
  if (r.width < 16 || r.height < 16) return std::nullopt;
  return r;
}

// Clamps the box to the picture and returns an empty bitmap when nothing is left or the picture is
// empty, so a failed Grab passes through without a read out of bounds.
engine::Bitmap Crop(const engine::Bitmap& picture, const engine::Rect& r) {
  const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  const int w = std::min(static_cast<int>(r.width), picture.width - x0);
  const int h = std::min(static_cast<int>(r.height), picture.height - y0);
  if (picture.empty() || w <= 0 || h <= 0) return {};
  engine::Bitmap out(w, h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * w],
                &picture.pixels[static_cast<size_t>(y0 + y) * picture.width + x0],
                static_cast<size_t>(w) * 4);
  return out;
}

bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // strtod must use up the whole text, so "2s" is refused. An empty text would pass that test and
  // needs its own, and isfinite keeps out "inf" and "nan", which strtod accepts.
  return !text.empty() && end && *end == '\0' && std::isfinite(value);
}

// The frame just drawn offscreen, through a PNG file.
engine::Bitmap Grab(engine::Application& app, const std::string& png) {
  engine::Bitmap out;
  if (!engine::RenderToPng(app, png)) return out;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return out;
  // Converts whatever format the PNG loaded as to four bytes a pixel, which the row copy below
  // relies on.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return out;
  out = engine::Bitmap(argb->w, argb->h);
  // Copied row by row because a surface's pitch may be larger than its width times four, while the
  // bitmap's rows follow each other without a gap.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * argb->w],
                static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  SDL_FreeSurface(argb);
  return out;
}

}  // namespace

int RunRecord(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (args.size() < 2) return UsageError("record needs SCRIPT and OUT.webm", kUsage);
  int clipW = 0, clipH = 0, every = 4;
  double from = 0, hold = 0;
  bool isBoard = false, isHand = false;
  std::string statesFile;
  std::vector<std::string> gameArgs = {"stackmatch", "--headless"};
  // Starts at 2: SCRIPT and OUT.webm must come first, and anything not recognised here goes on to
  // the game in its order.
  for (size_t i = 2; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--clip-size") {
      if (!hasValue || std::sscanf(args[++i].c_str(), "%dx%d", &clipW, &clipH) != 2 || clipW < 16 ||
          clipH < 16 || clipW > 4096 || clipH > 4096 || clipW % 2 || clipH % 2)
        return UsageError("--clip-size needs even WIDTHxHEIGHT, 16 to 4096 each", kUsage);
    } else if (args[i] == "--from") {
      if (!hasValue || !ParseNumber(args[++i], from) || from < 0)
        return UsageError("--from needs seconds of game time, 0 or more", kUsage);
    } else if (args[i] == "--every") {
      double n = 0;
      // The range and whole-number tests stand before the remainder, so it never divides by 0. A
      // value of 8 is refused because 60 / 8 is no whole frame rate.
      if (!hasValue || !ParseNumber(args[++i], n) || n < 1 || n > 60 || n != std::floor(n) ||
          60 % static_cast<int>(n) != 0)
        return UsageError(
            "--every needs a whole number that divides 60 (1, 2, 3, 4, 5, 6, "
            "10, 12, 15, 20, 30 or 60)",
            kUsage);
      every = static_cast<int>(n);
    } else if (args[i] == "--hold") {
      if (!hasValue || !ParseNumber(args[++i], hold) || hold < 0 || hold > 60)
        return UsageError("--hold needs seconds, 0 to 60", kUsage);
    } else if (args[i] == "--states") {
      if (!hasValue || args[i + 1].empty()) return UsageError("--states needs a file", kUsage);
      statesFile = args[++i];
    } else if (args[i] == "--board") {
      isBoard = true;
    } else if (args[i] == "--hand") {
      isHand = true;
    } else {
      gameArgs.push_back(args[i]);
    }
  }
  std::vector<char*> argv;
  argv.reserve(gameArgs.size());
  // argv points into the strings of gameArgs, which must not change until the options are parsed.
  for (auto& a : gameArgs) argv.push_back(a.data());
  std::string error;
  auto options = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
  if (!options) return UsageError(error, kUsage);
  std::ifstream script(args[0]);
  if (!script) {
    std::fprintf(stderr, "stackmatch-tool: cannot read the script %s\n", args[0].c_str());
    return kExitProblem;
  }
  std::istringstream commands(statesFile.empty()
                                  ? std::string(std::istreambuf_iterator<char>(script), {})
                                  : WithStates(script));
  const std::string& out = args[1];
  // The clip's size follows the first frame kept; the encoder starts there.
  std::unique_ptr<ClipEncoder> encoder;
  std::optional<engine::Rect> crop;
  if (options->dataDir.empty()) {
    // A fresh player every time, so the clip is the same every time.
    char pattern[] = "/tmp/stackmatch-record-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("stackmatch-tool: a temporary folder");
      return kExitProblem;
    }
    options->dataDir = pattern;
  }
  const std::string png = options->dataDir + "/frame.png";
  app::Game game(*options);
  std::string failure;
  engine::Bitmap last;  // the last frame kept
  double handUntil = -1;
  engine::Application& a = game.app();
  game.app().onDraw = [&] {
    // After the first failure the script plays on, but no more frames are handled and the first
    // reason is kept.
    if (!failure.empty()) return;
    const double now = a.time().time();
    if (isHand) {
      // Handled before frames are skipped, so a press on a frame that is not kept still starts the
      // hand's time and shows on the next kept one.
      if (a.input().GetMouseButtonDown()) handUntil = now + kHandSeconds;
      if (game::GameUI* gui = game::Helper::GUI; gui && gui->handImg) {
        gui->handImg->SetActive(now < handUntil);
        const engine::Vec2 p = a.camera().ScreenToWorld(a.input().mousePosition(), a.screen());
        gui->handImg->SetPosition(engine::Vec3{p.x, p.y - kHandDrop, 0});
      }
    }
    if (a.time().frameCount() % every != 0 || now < from) return;
    if (!encoder) {
      if (isBoard && !(crop = BoardBox(a))) {
        failure = "no board on the screen to keep";
        return;
      }
      int w = clipW, h = clipH;
      // Zero means that no --clip-size was given, as that option refuses anything below 16. The
      // board's height keeps the crop's shape and is even: a crop of 500 by 620 gives 223.2,
      // rounded to 223 and doubled to 446.
      if (!w) {
        w = isBoard ? 360 : 216;
        h = isBoard
                ? std::max(16,
                           static_cast<int>(std::lround(360 * crop->height / crop->width / 2)) * 2)
                : 384;
      }
      encoder = ClipEncoder::Create(out, w, h, 60 / every, failure);
      if (!encoder) return;
      clipW = w;
      clipH = h;
    }
    last = Grab(a, png);
    if (crop) last = Crop(last, *crop);
    if (!encoder->Add(last)) failure = "a frame could not be encoded";
  };
  std::ostringstream states;
  const int status = game.RunScript(commands, args[0], false, states, std::cerr);
  // Every failure from here on ends through this helper, which lets go of the encoder before it
  // removes the file. The removal does not depend on an encoder, so a script that fails before any
  // frame was kept leaves no file at OUT either.
  auto fail = [&](const std::string& why) {
    encoder.reset();
    std::filesystem::remove(out);
    std::fprintf(stderr, "stackmatch-tool: %s: %s\n", out.c_str(), why.c_str());
    return kExitProblem;
  };
  if (status != 0) return fail("the script " + args[0] + " failed, so no clip");
  // Must come before the test for a missing encoder: a missing board or a failed Create also
  // leaves encoder empty, and would otherwise be reported as a script that ended too early.
  if (!failure.empty()) return fail(failure);
  if (!encoder)
    return fail("no frame to keep: the script ends at " +
                std::to_string(a.time().time()).substr(0, 5) + " s of game time, before --from " +
                std::to_string(from).substr(0, 5) + " s");
  // Repeats the last kept frame to fill the time: 2 seconds at every 4th frame are 2 * 60 / 4 = 30
  // copies.
  for (long i = std::lround(hold * 60 / every); i > 0; --i)
    if (!encoder->Add(last)) return fail("a frame could not be encoded");
  if (!encoder->Finish(error)) return fail(error);
  if (!statesFile.empty()) {
    std::ofstream f(statesFile);
    f << states.str();
    // The flush brings out write errors while they can still be reported; a clip without its
    // states counts as failed and is removed.
    if (!f.flush()) return fail(statesFile + ": cannot be written");
  }
  std::printf("%s: %d frames, %dx%d\n", out.c_str(), encoder->frames(), clipW, clipH);
  return kExitOk;
}

}  // namespace tools
