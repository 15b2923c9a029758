// Nine-slice frames and texts of hidden panels are made ahead, on a thread
// of their own, in a run that makes pictures ahead: the frame a panel first
// shows in stretches and writes nothing and draws the very pixels it would
// have drawn making them itself.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// A 90 x 60 frame with 24-unit borders whose every pixel differs from its
// neighbours, so that any other stretch shows.
SpritePtr Frame() {
  auto s = std::make_shared<Sprite>();
  s->name = "frame";
  s->width = 90;
  s->height = 60;
  s->border = {24, 24, 24, 24};
  s->generator = [] {
    Bitmap b(180, 120);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        b.at(x, y) = (static_cast<uint32_t>(120 + (x * 7 + y * 3) % 136) << 24) |
                     static_cast<uint32_t>((x * 5) % 256) << 16 |
                     static_cast<uint32_t>((y * 11) % 256) << 8 |
                     static_cast<uint32_t>((x * y) % 256);
    return b;
  };
  return s;
}

struct Case {
  const char* name;
  Vec2 size;    // the panel's, design units
  float scale;  // the panel's own scale
};

// A panel showing the frame across its whole size and a title, hidden or shown.
struct PanelScene {
  uitest::Ui ui;
  GameObject* panel;
  PanelScene(const SpritePtr& frame, const Case& c, bool shown) {
    ui.app.camera().backgroundColor = {0.2f, 0.3f, 0.4f, 1};
    // Off the screen while hidden, as a panel waits to slide in.
    panel = ui.Rect("panel", nullptr, shown ? Vec2{0, 0} : Vec2{2000, 0}, c.size);
    panel->localScale = {c.scale, c.scale, 1};
    Image* img = panel->AddComponent<Image>();
    img->sprite = frame;
    img->type = Image::Type::Sliced;
    Text* title = ui.Rect("title", panel, {0, 0}, {600, 120})->AddComponent<Text>();
    title->text = "Paused, 12 moves";
    title->fontSize = 64;
    title->size = {600, 120};
    title->color = {0.9f, 0.8f, 0.1f, 1};
    panel->SetActive(shown);
  }
};

}  // namespace

TEST(FramesMadeAhead, AHiddenPanelsFrameAndTitleAreMadeAheadAndDrawTheSamePixels) {
  const auto window = Pictures::MakeAhead({});  // as a window's run does
  const SpritePtr frame = Frame();
  for (const Case& c : {Case{"large", {900, 1200}, 1}, Case{"scaled down", {700, 500}, 0.6f},
                        Case{"smaller than its borders", {30, 40}, 1}}) {
    SCOPED_TRACE(c.name);
    std::string error;
    DrawList list;

    // Shown from the start: its first frame stretches the frame itself.
    auto plain = SdlOffscreenRenderer::Create(1080, 1920, error);
    ASSERT_TRUE(plain) << error;
    PanelScene shownScene(frame, c, true);
    DrawScene(shownScene.ui.app, *plain, list);
    EXPECT_EQ(plain->stats().prepared, 1);
    EXPECT_EQ(plain->stats().textsMade, 1);
    const Bitmap want = plain->Pixels();

    // Hidden first, then slid in and shown.
    auto ahead = SdlOffscreenRenderer::Create(1080, 1920, error);
    ASSERT_TRUE(ahead) << error;
    PanelScene hiddenScene(frame, c, false);
    DrawScene(hiddenScene.ui.app, *ahead, list);
    ahead->WaitMadeAhead();
    hiddenScene.panel->SetActive(true);
    hiddenScene.panel->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    DrawScene(hiddenScene.ui.app, *ahead, list);
    EXPECT_EQ(ahead->stats().prepared, 0) << "the frame was stretched in the frame it showed in";
    EXPECT_EQ(ahead->stats().textsMade, 0) << "the title was written in the frame it showed in";
    const Bitmap got = ahead->Pixels();
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    EXPECT_TRUE(got.pixels == want.pixels);
    EXPECT_FALSE(got.pixels == Bitmap(1080, 1920, got.pixels[0]).pixels) << "nothing was drawn";
  }
}

TEST(FramesMadeAhead, AFrameMadeAheadFromPixelsLetGoOfSinceIsMadeAgain) {
  const auto window = Pictures::MakeAhead({});
  const SpritePtr frame = Frame();
  std::string error;
  auto ahead = SdlOffscreenRenderer::Create(1080, 1920, error);
  ASSERT_TRUE(ahead) << error;
  PanelScene scene(frame, {"large", {900, 1200}, 1}, false);
  DrawList list;
  DrawScene(scene.ui.app, *ahead, list);
  ahead->WaitMadeAhead();
  frame->Release();
  scene.panel->SetActive(true);
  scene.panel->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  DrawScene(scene.ui.app, *ahead, list);
  EXPECT_EQ(ahead->stats().prepared, 1);
}

TEST(FramesMadeAhead, WhatWaitsMadeAheadIsBounded) {
  const auto window = Pictures::MakeAhead({});
  const SpritePtr frame = Frame();
  uitest::Ui ui;
  GameObject* panel = ui.Rect("panel", nullptr, {2000, 0}, {1080, 1920});
  // About 8.3, 8.2, 7.2, 6.1 and 5.1 MB stretched: all but one fit the
  // frames' bound.
  for (Vec2 size :
       {Vec2{800, 1600}, Vec2{1080, 1900}, Vec2{900, 1700}, Vec2{1000, 1800}, Vec2{1080, 1920}}) {
    Image* img = ui.Rect("frame", panel, {0, 0}, size)->AddComponent<Image>();
    img->sprite = frame;
    img->type = Image::Type::Sliced;
  }
  Text* title = ui.Rect("title", panel, {0, 0}, {600, 120})->AddComponent<Text>();
  title->text = "Shop";
  title->fontSize = 64;
  title->size = {600, 120};
  panel->SetActive(false);
  std::string error;
  auto ahead = SdlOffscreenRenderer::Create(1080, 1920, error);
  ASSERT_TRUE(ahead) << error;
  DrawList list;
  DrawScene(ui.app, *ahead, list);
  ahead->WaitMadeAhead();
  panel->SetActive(true);
  panel->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  DrawScene(ui.app, *ahead, list);
  EXPECT_EQ(ahead->stats().prepared, 1) << "one frame is left to its first frame";
  EXPECT_EQ(ahead->stats().textsMade, 0);
}
