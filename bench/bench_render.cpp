// The busiest play frame, drawn offscreen at 1080 x 1920 with the software
// backend: a 240-tile board of four layers, a full collect frame, the top bar
// with the star bar, the booster buttons, and a panel over a dark backdrop.
// The same frame with the play feedback on top (the frame's red glow, two
// triple bursts and the win confetti in flight) shows what those cost.
// STACKMATCH_BENCH_PNG=FILE saves the frame for a look.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ConfettiBurst.h"
#include "app/art/Art.h"
#include "engine/Application.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

GameObject* UiObject(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                     Vec2 size) {
  GameObject* o = s.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  return o;
}

Image* AddImage(GameObject* o, const std::string& picture, bool sliced = false) {
  auto* img = o->AddComponent<Image>();
  img->sprite = Pictures::Get(picture);
  if (sliced) img->type = Image::Type::Sliced;
  return img;
}

Text* AddText(GameObject* o, const std::string& s, int size, Color c, bool outline = true) {
  auto* t = o->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->bold = true;
  t->color = c;
  t->outline = outline;
  t->outlineColor = {0.25f, 0.12f, 0.45f, 1};
  t->outlineWidth = 4;
  return t;
}

// A picture of the tray's size over the collect frame's seven slots.
SpriteRenderer* TrayPicture(Scene& s, GameObject* frame, const std::string& name,
                            const std::string& picture) {
  GameObject* o = s.CreateObject(name, frame);
  o->localPosition = {375, 0, 0};
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = Pictures::Get(picture);
  sr->size = {920, 170};
  sr->sortingLayerName = "UI";
  return sr;
}

// The feedback of a busy moment over the busy scene: the frame's red glow at
// its brightest, the sparks of two triples and the win's confetti, a fifth of
// a second into their flight.
void AddFeedback(Application& app) {
  Scene& s = app.scene();
  GameObject* frame = s.FindDeep("tileCollect");
  GameObject* ui = s.Find("UI");
  GameObject* panel = s.FindDeep("WinPanel");
  if (!frame || !ui || !panel) return;
  SpriteRenderer* glow = TrayPicture(s, frame, "FrameWarning", "frame_warning");
  glow->sortingOrder = 5;
  glow->color.a = 0.85f;
  // A burst plays when its object is shown.
  const auto play = [](GameObject* o, const app::ConfettiBurst& burst) {
    o->SetActive(false);
    o->AddComponent<app::ConfettiBurst>(burst);
    o->SetActive(true);
  };
  for (const float x : {-250.f, 125.f})
    play(UiObject(s, "ClearBurst", ui, {0.5f, 0}, {x, 300}, {0, 0}),
         app::ConfettiBurst::ForTripleClear());
  play(UiObject(s, "celebration", panel, {0.5f, 0.5f}, {0, 340}, {0, 0}), app::ConfettiBurst());
  for (int i = 0; i < 12; ++i) app.Step(1.f / 60.f);
}

void BuildBusyScene(Application& app, bool withPanel) {
  app::art::AddGamePictures();
  Scene& s = app.scene();
  GameObject* ui = s.CreateObject("UI");
  ui->AddComponent<RectTransform>();
  ui->AddComponent<CanvasScaler>();
  auto* canvas = ui->AddComponent<Canvas>();
  canvas->sortingLayerName = "UI";

  GameObject* bg = s.CreateObject("Background", ui);
  bg->AddComponent<RectTransform>()->Stretch();
  auto* bgc = bg->AddComponent<Canvas>();
  bgc->overrideSorting = true;
  bgc->sortingLayerName = "Default";
  AddImage(bg, "skin_4");

  // The board: a container at 0.01 world units per board unit.
  GameObject* board = s.CreateObject("tileContainer");
  board->localScale = {0.01f, 0.01f, 1};
  board->localPosition = {-4.375f, -3.9f, 0};
  int kind = 1;
  const int cols[4] = {8, 7, 8, 7}, rows[4] = {9, 8, 7, 6};
  int count = 0;
  for (int layer = 0; layer < 4 && count < 240; ++layer)
    for (int r = 0; r < rows[layer] && count < 240; ++r)
      for (int c = 0; c < cols[layer] && count < 240; ++c) {
        GameObject* t = s.CreateObject("tile", board);
        const bool shifted = layer % 2 == 1;
        t->localPosition = {125.f * c + (shifted ? 62.5f : 0.f),
                            130.f * r + (shifted ? 65.f : 0.f) + (layer >= 2 ? 65.f : 0.f), 0};
        auto* sr = t->AddComponent<SpriteRenderer>();
        sr->sprite = Pictures::Get("tile_" + std::to_string(kind));
        sr->size = {125, 130};
        sr->sortingLayerName = "tile";
        sr->sortingOrder = layer * 10 + c - r;
        sr->color = layer < 3 ? Color{0.5f, 0.5f, 0.5f, 1} : Color::White();
        kind = kind % 21 + 1;
        ++count;
      }

  // The collect frame with seven tiles.
  GameObject* frame = s.CreateObject("tileCollect");
  frame->localScale = {0.01f, 0.01f, 1};
  frame->localPosition = {-3.75f, -6.55f, 0};
  TrayPicture(s, frame, "tray", "collect_frame");
  for (int i = 0; i < 7; ++i) {
    GameObject* t = s.CreateObject("frameTile", frame);
    t->localPosition = {125.f * i, 0, 0};
    auto* sr = t->AddComponent<SpriteRenderer>();
    sr->sprite = Pictures::Get("tile_" + std::to_string(1 + i / 2 * 3));
    sr->size = {125, 130};
    sr->sortingLayerName = "UI";
    sr->sortingOrder = 10 * i + 10;
  }

  // Top bar: level, score, star bar, pause.
  GameObject* top = UiObject(s, "TopPart", ui, {0.5f, 1}, {0, -115}, {1080, 230});
  AddImage(top, "topbar", true);
  AddText(UiObject(s, "Level", top, {0.5f, 0.5f}, {-300, 30}, {360, 90}), "Level 05", 58,
          Color::White());
  AddText(UiObject(s, "Score", top, {0.5f, 0.5f}, {0, 52}, {300, 80}), "00300", 60,
          {1, 0.93f, 0.4f, 1});
  GameObject* bar = UiObject(s, "StarBar", top, {0.5f, 0.5f}, {10, -38}, {420, 56});
  AddImage(bar, "starbar_bg", true);
  GameObject* fill = UiObject(s, "Fill", bar, {0, 0.5f}, {10, 0}, {0.45f * 399, 40});
  fill->GetComponent<RectTransform>()->pivot = {0, 0.5f};
  AddImage(fill, "starbar_fill", true);
  for (int i = 0; i < 3; ++i)
    AddImage(UiObject(s, "Star", bar, {0, 0.5f}, {84.f + 133 * i + 40, 4}, {74, 74}),
             i == 0 ? "star" : "star_empty");
  GameObject* pause = UiObject(s, "Pause", top, {0.5f, 0.5f}, {420, 20}, {130, 130});
  AddImage(pause, "button_round_orange");
  AddImage(UiObject(s, "Icon", pause, {0.5f, 0.5f}, {0, 6}, {70, 70}), "pause");
  pause->AddComponent<Button>();

  // Boosters.
  const char* icons[3] = {"booster_0", "booster_1", "booster_2"};
  for (int b = 0; b < 3; ++b) {
    GameObject* btn = UiObject(s, "Booster", ui, {0.5f, 0}, {-260.f + 260 * b, 120}, {170, 170});
    AddImage(btn, "button_round_blue");
    AddImage(UiObject(s, "Icon", btn, {0.5f, 0.5f}, {0, 6}, {92, 92}), icons[b]);
    GameObject* badge = UiObject(s, "Badge", btn, {1, 1}, {-18, -18}, {60, 60});
    AddImage(badge, "badge");
    AddText(UiObject(s, "Count", badge, {0.5f, 0.5f}, {0, 2}, {60, 60}), std::to_string(b + 1), 36,
            Color::White(), false);
    btn->AddComponent<Button>();
  }

  if (!withPanel) return;
  GameObject* panels = UiObject(s, "Panels", ui, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panels->GetComponent<RectTransform>()->Stretch();
  auto* pc = panels->AddComponent<Canvas>();
  pc->overrideSorting = true;
  pc->sortingLayerName = "UI";
  pc->sortingOrder = 200;
  GameObject* dark = s.CreateObject("DarkBg", panels);
  dark->AddComponent<RectTransform>()->Stretch();
  auto* darkImg = AddImage(dark, "white");
  darkImg->color = {0, 0, 0, 0.6f};
  GameObject* panel = UiObject(s, "WinPanel", panels, {0.5f, 0.5f}, {0, 40}, {860, 980});
  AddImage(panel, "panel", true);
  GameObject* header = UiObject(s, "Header", panel, {0.5f, 1}, {0, -10}, {620, 140});
  AddImage(header, "panel_header", true);
  AddText(UiObject(s, "Title", header, {0.5f, 0.5f}, {0, 10}, {600, 100}), "Level Complete!", 62,
          Color::White());
  AddImage(UiObject(s, "Rays", panel, {0.5f, 0.5f}, {0, 150}, {560, 560}), "rays");
  for (int i = 0; i < 3; ++i)
    AddImage(UiObject(s, "BigStar", panel, {0.5f, 0.5f},
                      {-190.f + 190 * i, 180.f + (i == 1 ? 40 : 0)}, {170, 170}),
             "star");
  AddImage(UiObject(s, "Chest", panel, {0.5f, 0.5f}, {0, -60}, {200, 200}), "chest_close");
  auto* score = AddText(UiObject(s, "Score", panel, {0.5f, 0.5f}, {0, -210}, {700, 120}),
                        "<size=40>3 Hit</size>\n900", 64, {0.55f, 0.3f, 0.1f, 1}, false);
  score->lineSpacing = 0.9f;
  GameObject* next = UiObject(s, "Next", panel, {0.5f, 0}, {0, 120}, {420, 140});
  AddImage(next, "button_green", true);
  AddText(UiObject(s, "Label", next, {0.5f, 0.5f}, {0, 8}, {400, 100}), "Next", 64, Color::White());
  next->AddComponent<Button>();
}

// The offscreen 1080 x 1920 backend for the busy scene, which it has drawn
// once (the first frame makes the pictures and textures); nullptr when the
// backend cannot start.
std::unique_ptr<SdlOffscreenRenderer> BusyFrameDrawn(benchmark::State& state, Application& app,
                                                     DrawList& list, bool withFeedback = false) {
  app.screen().SetSize(1080, 1920);
  BuildBusyScene(app, true);
  if (withFeedback) AddFeedback(app);
  std::string error;
  auto r = SdlOffscreenRenderer::Create(1080, 1920, error);
  if (!r) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  DrawScene(app, *r, list);
  return r;
}

// Draws the busy frame over and over; pngVariable names the environment
// variable that asks for a picture of it.
void RenderBusyFrame(benchmark::State& state, bool withFeedback, const char* pngVariable) {
  Application app;
  DrawList list;
  auto r = BusyFrameDrawn(state, app, list, withFeedback);
  if (!r) return;
  std::string error;
  if (const char* png = std::getenv(pngVariable)) r->SavePng(png, error);
  for (auto _ : state) {
    DrawScene(app, *r, list);
    benchmark::DoNotOptimize(r->stats().drawn);
  }
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["drawn"] = r->stats().drawn;
}

void BM_RenderBusyFrame(benchmark::State& state) {
  RenderBusyFrame(state, false, "STACKMATCH_BENCH_PNG");
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The busy frame with the feedback of a busy moment in flight over it.
void BM_RenderBusyFrameWithFeedback(benchmark::State& state) {
  RenderBusyFrame(state, true, "STACKMATCH_BENCH_FEEDBACK_PNG");
}
BENCHMARK(BM_RenderBusyFrameWithFeedback)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The busy frame written as the PNG of --screenshot (into the temporary
// folder); `file_KB` is its size.
void BM_SaveScreenshotPng(benchmark::State& state) {
  Application app;
  DrawList list;
  auto r = BusyFrameDrawn(state, app, list);
  if (!r) return;
  std::string error;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("smbench-" + std::to_string(getpid()) + ".png"))
          .string();
  for (auto _ : state)
    if (!r->SavePng(path, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  std::error_code ec;
  state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e3;
  std::filesystem::remove(path, ec);
}
BENCHMARK(BM_SaveScreenshotPng)->Unit(benchmark::kMillisecond);

// Board tiles changing tint every frame, as covered tiles do when they land
// after the opening fly-in: each tint is a new picture for the software backend.
void BM_RenderTintFade(benchmark::State& state) {
  Application app;
  app.screen().SetSize(1080, 1920);
  BuildBusyScene(app, false);
  std::string error;
  auto r = SdlOffscreenRenderer::Create(1080, 1920, error);
  DrawList list;
  DrawScene(app, *r, list);
  std::vector<SpriteRenderer*> tiles;
  app.scene().ForEachActive([&](GameObject& o) {
    if (auto* sr = o.GetComponent<SpriteRenderer>(); sr && sr->sortingLayerName == "tile")
      tiles.push_back(sr);
  });
  int step = 0;
  for (auto _ : state) {
    // A new grey every frame, as a 0.3 s fade gives.
    const float g = 1.f - 0.5f * static_cast<float>(step++ % 200) / 199.f;
    for (auto* sr : tiles) sr->color = {g, g, g, 1};
    DrawScene(app, *r, list);
  }
  state.counters["tiles"] = static_cast<double>(tiles.size());
}
BENCHMARK(BM_RenderTintFade)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Collecting and sorting the drawables of the busy frame, without pixels.
void BM_BuildDrawList(benchmark::State& state) {
  Application app;
  app.screen().SetSize(1080, 1920);
  BuildBusyScene(app, true);
  DrawList list;
  for (auto _ : state) {
    UpdateLayout(app.scene(), app.screen(), app.camera());
    list.Build(app.scene(), app.screen(), app.camera());
    benchmark::DoNotOptimize(list.items.data());
  }
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// The first frame: every picture made, uploaded and drawn once.
void BM_RenderFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<Application>();
    app->screen().SetSize(1080, 1920);
    BuildBusyScene(*app, true);
    std::string error;
    auto r = SdlOffscreenRenderer::Create(1080, 1920, error);
    DrawList list;
    state.ResumeTiming();
    DrawScene(*app, *r, list);
  }
}
BENCHMARK(BM_RenderFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
