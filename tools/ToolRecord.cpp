// stackmatch-tool record SCRIPT OUT.webm [GAME OPTIONS]: plays a headless
// script of the real game and keeps its frames as a small clip (the
// how-to-play pages' clips are made this way from tools/clips/*.txt).
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ClipEncoder.h"
#include "ToolCommands.h"
#include "app/Game.h"
#include "engine/render/Renderer.h"

namespace tools {

namespace {

const char* kUsage =
    "Usage: stackmatch-tool record SCRIPT OUT.webm [--clip-size WxH] [--every N] [--from S]\n"
    "                              [GAME OPTIONS]\n"
    "  plays the headless SCRIPT in the game (GAME OPTIONS as the game takes them, e.g.\n"
    "  --level 3 --seed 1 --size 540x960) and writes every Nth frame (default 4: 15 frames\n"
    "  a second) from S seconds of game time on (default 0) to OUT.webm as VP8, scaled to the\n"
    "  clip size (default 216x384)\n";

// The frame just drawn offscreen, through a PNG file.
engine::Bitmap Grab(engine::Application& app, const std::string& png) {
  engine::Bitmap out;
  if (!engine::RenderToPng(app, png)) return out;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return out;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return out;
  out = engine::Bitmap(argb->w, argb->h);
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
  int clipW = 216, clipH = 384, every = 4;
  double from = 0;
  std::vector<std::string> gameArgs = {"stackmatch", "--headless"};
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--clip-size" && i + 1 < args.size()) {
      if (std::sscanf(args[++i].c_str(), "%dx%d", &clipW, &clipH) != 2 || clipW < 16 ||
          clipH < 16 || clipW % 2 || clipH % 2)
        return UsageError("--clip-size needs even WIDTHxHEIGHT", kUsage);
    } else if (args[i] == "--from" && i + 1 < args.size()) {
      from = std::atof(args[++i].c_str());
    } else if (args[i] == "--every" && i + 1 < args.size()) {
      every = std::atoi(args[++i].c_str());
      if (every < 1) return UsageError("--every needs a whole number from 1", kUsage);
    } else {
      gameArgs.push_back(args[i]);
    }
  }
  std::vector<char*> argv;
  argv.reserve(gameArgs.size());
  for (auto& a : gameArgs) argv.push_back(a.data());
  std::string error;
  auto options = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
  if (!options) return UsageError(error, kUsage);
  std::ifstream script(args[0]);
  if (!script) {
    std::fprintf(stderr, "stackmatch-tool: cannot read the script %s\n", args[0].c_str());
    return kExitProblem;
  }
  auto encoder = ClipEncoder::Create(args[1], clipW, clipH, 60 / every, error);
  if (!encoder) {
    std::fprintf(stderr, "stackmatch-tool: %s: %s\n", args[1].c_str(), error.c_str());
    return kExitProblem;
  }
  if (options->dataDir.empty()) {
    // A fresh player every time, so the clip is the same every time.
    char pattern[] = "/tmp/stackmatch-record-XXXXXX";
    if (!mkdtemp(pattern)) return kExitProblem;
    options->dataDir = pattern;
  }
  const std::string png = options->dataDir + "/frame.png";
  app::Game game(*options);
  bool failed = false;
  game.app().onDraw = [&] {
    if (game.app().time().frameCount() % every != 0 || game.app().time().time() < from) return;
    if (!encoder->Add(Grab(game.app(), png))) failed = true;
  };
  std::ostringstream out;
  const int status = game.RunScript(script, args[0], false, out, std::cerr);
  if (status != 0) return kExitProblem;
  if (failed || !encoder->Finish(error)) {
    std::fprintf(stderr, "stackmatch-tool: %s: %s\n", args[1].c_str(),
                 error.empty() ? "a frame could not be encoded" : error.c_str());
    return kExitProblem;
  }
  std::printf("%s: %d frames, %dx%d\n", args[1].c_str(), encoder->frames(), clipW, clipH);
  return kExitOk;
}

}  // namespace tools
