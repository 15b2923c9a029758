// Drawing only what changed (the window's software frames): after each
// change the kept pixels plus what was drawn again must look like the scene
// drawn whole by a fresh renderer, a frame that looks as the last draws
// nothing, and a small change draws a small part of the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

constexpr int kW = 540, kH = 960;  // 50 pixels to a world unit

// Two renderers share one scene: `renderer` keeps its pixels between calls, and `reference` draws
// the scene through DrawScene to compare with. gtest builds a new fixture for each test, so both
// start with nothing drawn.
class FrameChanges : public ::testing::Test {
 protected:
  FrameChanges() {
    app.screen().SetSize(kW, kH);
    app.camera().backgroundColor = {0.2f, 0.3f, 0.4f, 1};
    // An opaque backdrop over the whole screen: no fill under it.
    backdrop = Picture("backdrop", "", {0, 0}, {11, 20});
    auto sky = std::make_shared<Sprite>();
    sky->name = "sky";
    sky->width = 110;
    sky->height = 200;
    // Alpha is full everywhere, and x * 2 (218 at most) and y (199 at most) each fit their byte.
    // The colour varies along both axes, so a patch restored from a clearly wrong place shows as a
    // mismatch.
    sky->generator = [] {
      Bitmap b(110, 200);
      for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
          b.pixels[static_cast<size_t>(y) * b.width + x] = 0xff000000u |
                                                           static_cast<uint32_t>(x * 2) << 16 |
                                                           static_cast<uint32_t>(y) << 8 | 0x80;
      return b;
    };
    backdrop->GetComponent<Image>()->sprite = sky;
    for (int i = 0; i < 5; ++i)
      stars.push_back(Picture("star", "star", {-3.f + i * 1.5f, -2.f + i * 0.9f}, {1.4f, 1.4f}));
    // Turned and slightly translucent: what lies beneath must be drawn again with it, or it would
    // blend over its own old pixels.
    tilted = Picture("tilted", "round_rect", {0, 3}, {2.4f, 1.2f}, {1, 0.9f, 0.8f, 0.9f});
    tilted->localRotation = -8;
    GameObject* label = app.scene().CreateObject("label");
    label->localPosition = {0, -4, 0};
    // 0.02 units at 50 pixels a unit make one text unit one pixel, so the text's box is 200 x 80
    // pixels.
    label->localScale = {0.02f, 0.02f, 1};
    text = label->AddComponent<Text>();
    text->text = "12";
    text->fontSize = 60;
    text->size = {200, 80};
  }

  GameObject* Picture(const std::string& name, const std::string& picture, Vec2 at, Vec2 size,
                      Color color = Color::White()) {
    GameObject* o = app.scene().CreateObject(name);
    o->localPosition = {at.x, at.y, 0};
    auto* img = o->AddComponent<Image>();
    if (!picture.empty()) img->sprite = Pictures::Get(picture);
    img->size = size;
    img->color = color;
    return o;
  }

  // Layout runs before Build so that the list holds this step's positions. The boxes returned are
  // what was drawn again; none means the kept pixels stand as they were.
  std::vector<SDL_Rect> DrawChanges(bool whole = false) {
    UpdateLayout(app.scene(), app.screen(), app.camera());
    list.Build(app.scene(), app.screen(), app.camera());
    auto boxes = renderer->DrawChanges(list, app.camera().backgroundColor, whole);
    renderer->Finish();
    return boxes;
  }
  // Pixels that differ by more than three steps in a channel from the scene
  // drawn whole (a turned picture kept from an earlier frame rounds twice).
  int Mismatches() {
    DrawList other;
    DrawScene(app, *reference, other);
    const Bitmap got = renderer->Pixels(), want = reference->Pixels();
    int bad = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i)
      for (int s = 0; s < 32; s += 8)
        if (std::abs(static_cast<int>((got.pixels[i] >> s) & 0xff) -
                     static_cast<int>((want.pixels[i] >> s) & 0xff)) > 3) {
          ++bad;
          break;
        }
    return bad;
  }
  // Overlaps count twice, so a sum equal to the screen's area suits boxes that cover it without
  // overlapping.
  static long Area(const std::vector<SDL_Rect>& boxes) {
    long a = 0;
    for (const SDL_Rect& b : boxes) a += static_cast<long>(b.w) * b.h;
    return a;
  }
  // ASSERT can't be used in a function that returns a value, so a failure returns null and the
  // tests check for it first.
  static std::unique_ptr<SdlOffscreenRenderer> Offscreen() {
    std::string error;
    auto r = SdlOffscreenRenderer::Create(kW, kH, error);
    EXPECT_TRUE(r) << error;
    return r;
  }

  Application app;
  std::unique_ptr<SdlOffscreenRenderer> renderer = Offscreen();
  std::unique_ptr<SdlOffscreenRenderer> reference = Offscreen();
  DrawList list;
  std::vector<GameObject*> stars;
  GameObject* tilted = nullptr;
  GameObject* backdrop = nullptr;
  Text* text = nullptr;
};

TEST_F(FrameChanges, OnlyWhatChangedIsDrawnAndTheFrameLooksAsDrawnWhole) {
  ASSERT_TRUE(renderer && reference);
  constexpr long kScreen = static_cast<long>(kW) * kH;
  struct Step {
    const char* what;
    std::function<void()> change;
    long maxArea;  // 0: nothing drawn; kScreen: drawn whole
  };
  // Each step starts from the scene the last one left, so their order matters. kScreen / 8 is
  // 64800 pixels: one box around stars 0 and 4 would take about 377 x 257 = 96889, so they need
  // separate boxes. The backdrop reaches 0.1 units past each side of the screen; moved by 0.6 it
  // bares 0.5 units, 25 pixels, at the left.
  const Step steps[] = {
      {"the first frame", nullptr, kScreen},
      {"nothing changed", nullptr, 0},
      {"a star moves", [this] { stars[1]->localPosition.x += 0.3f; }, kScreen / 8},
      {"a star moves by a hundredth of a pixel: it lands on the same pixels",
       [this] { stars[1]->localPosition.x += 0.0002f; }, 0},
      {"two stars far apart fade and grow",
       [this] {
         stars[0]->GetComponent<Image>()->color.a = 0.5f;
         stars[4]->localScale = {1.2f, 1.2f, 1};
       },
       kScreen / 8},
      {"the tilted picture bobs", [this] { tilted->localPosition.y += 0.2f; }, kScreen / 8},
      {"and bobs back", [this] { tilted->localPosition.y -= 0.2f; }, kScreen / 8},
      {"the text changes", [this] { text->text = "1234"; }, kScreen / 8},
      {"a picture under the stars changes",
       [this] { tilted->GetComponent<Image>()->sprite = Pictures::Get("star"); }, kScreen / 8},
      {"a star goes: other items", [this] { stars[2]->SetActive(false); }, kScreen},
      {"still", nullptr, 0},
      {"the backdrop moves, baring a strip at the left: filled there",
       [this] { backdrop->localPosition.x += 0.6f; }, kScreen},
      {"a star moves beside it", [this] { stars[4]->localPosition.x += 0.3f; }, kScreen / 8},
  };
  for (const Step& s : steps) {
    if (s.change) s.change();
    const std::vector<SDL_Rect> boxes = DrawChanges();
    if (s.maxArea == 0) {
      EXPECT_TRUE(boxes.empty()) << s.what;
    } else if (s.maxArea == kScreen) {
      EXPECT_EQ(Area(boxes), kScreen) << s.what;
    } else {
      // Above zero catches a change that was missed, the upper bound one that redrew too much.
      EXPECT_GT(Area(boxes), 0) << s.what;
      EXPECT_LE(Area(boxes), s.maxArea) << s.what;
    }
    // Checked after empty draws too: a frame wrongly taken for unchanged would leave stale pixels.
    EXPECT_EQ(Mismatches(), 0) << s.what;
  }
  // Nothing changed since the last step, so only the flag brings the whole screen.
  EXPECT_EQ(Area(DrawChanges(true)), kScreen) << "asked for whole";
}

TEST_F(FrameChanges, SameAsLastDrawnTellsAChangedLookApart) {
  ASSERT_TRUE(renderer);
  // Asks without drawing, yet the second call below expects true: the call itself must remember
  // the look it was given, for the next one to be compared with.
  auto same = [&] {
    UpdateLayout(app.scene(), app.screen(), app.camera());
    list.Build(app.scene(), app.screen(), app.camera());
    return renderer->SameAsLastDrawn(list, app.camera().backgroundColor);
  };
  EXPECT_FALSE(same()) << "nothing drawn yet";
  EXPECT_TRUE(same());
  text->text = "13";
  EXPECT_FALSE(same());
  EXPECT_TRUE(same());
  app.camera().backgroundColor = {0, 0, 0, 1};
  EXPECT_FALSE(same()) << "another background";
  // The call before remembered the black background, so the tint alone must make the difference.
  stars[3]->GetComponent<Image>()->color = {1, 0, 0, 1};
  EXPECT_FALSE(same()) << "another tint";
}

}  // namespace
