// The offscreen backend's moving CachedLayer: every frame it draws from
// strips and kept pixels must look like the same scene drawn item by item
// (by a fresh renderer, which draws a first frame that way), whatever moves
// or changes under, in or over the layer; and it must really keep pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

constexpr int kW = 540, kH = 960;  // 50 pixels to a world unit
constexpr float kPx = 0.02f;       // one pixel in world units

class LayerStrips : public ::testing::Test {
 protected:
  LayerStrips() {
    app.screen().SetSize(kW, kH);
    app.camera().backgroundColor = {0.2f, 0.3f, 0.4f, 1};
    // Under the layer: a full backdrop and pictures with soft edges.
    backdrop = Picture(nullptr, "backdrop", "", {0, 0}, {20, 20}, {0.5f, 0.7f, 0.9f, 1});
    for (int i = 0; i < 6; ++i)
      Picture(nullptr, "under", "star", {-3.f + i * 1.2f, -2.f + i * 0.9f}, {1.44f, 1.44f});
    // The clip: 400 x 600 pixels, off centre.
    GameObject* viewport = app.scene().CreateObject("viewport");
    viewport->localPosition = {0.4f, -0.6f, 0};
    viewport->AddComponent<RectMask>()->size = {8, 12};
    content = app.scene().CreateObject("content", viewport);
    layer = content->AddComponent<CachedLayer>();
    for (int i = 0; i < 24; ++i) {
      const Vec2 at{-2.4f + (i % 3) * 2.4f, 5.f - (i / 3) * 2.2f};
      GameObject* road = Picture(content, "road", "round_rect", {at.x + 1.2f, at.y - 0.6f},
                                 {2.f, 0.52f}, {1, 0.96f, 0.86f, 0.85f});
      road->localRotation = 25;
      GameObject* cell = Picture(content, "cell", "level_cell", at, {1.8f, 1.8f});
      cells.push_back(cell);
      GameObject* number = app.scene().CreateObject("number", cell);
      number->localPosition = {0, 0.2f, 0};
      number->localScale = {kPx, kPx, 1};  // in pixels
      auto* t = number->AddComponent<Text>();
      t->text = std::to_string(i + 1);
      t->fontSize = 36;
      t->size = {80, 45};
      t->bold = t->outline = true;
      t->outlineColor = {0.05f, 0.15f, 0.4f, 0.6f};
      t->outlineWidth = 3;
      texts.push_back(t);
      Picture(cell, "star", i % 2 ? "star" : "star_empty", {0.5f, -0.6f}, {0.52f, 0.52f});
    }
    // Over the layer: a marker.
    marker = Picture(nullptr, "marker", "star", {1.f, 1.f}, {1.2f, 1.2f});
  }

  GameObject* Picture(GameObject* parent, const std::string& name, const std::string& picture,
                      Vec2 at, Vec2 size, Color color = Color::White()) {
    GameObject* o = app.scene().CreateObject(name, parent);
    o->localPosition = {at.x, at.y, 0};
    auto* img = o->AddComponent<Image>();
    if (!picture.empty()) img->sprite = Pictures::Get(picture);
    img->size = size;
    img->color = color;
    return o;
  }

  // Draws a frame with the renderer under test; the number of its pixels
  // that differ by more than `tolerance` in a channel from the scene drawn
  // item by item by another renderer.
  int Mismatches(int tolerance) {
    DrawScene(app, *renderer, list);
    return Differences(renderer->Pixels(), tolerance);
  }
  int Differences(const Bitmap& got, int tolerance) {
    const bool was = layer->enabled;
    layer->enabled = false;
    DrawList other;
    DrawScene(app, *reference, other);
    layer->enabled = was;
    const Bitmap want = reference->Pixels();
    int bad = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i)
      for (int s = 0; s < 32; s += 8) {
        const int a = static_cast<int>((got.pixels[i] >> s) & 0xff),
                  b = static_cast<int>((want.pixels[i] >> s) & 0xff);
        if (std::abs(a - b) > tolerance) {
          ++bad;
          break;
        }
      }
    return bad;
  }

  Application app;
  static std::unique_ptr<SdlOffscreenRenderer> Offscreen() {
    std::string error;
    auto r = SdlOffscreenRenderer::Create(kW, kH, error);
    EXPECT_TRUE(r) << error;
    return r;
  }
  std::unique_ptr<SdlOffscreenRenderer> renderer = Offscreen();
  std::unique_ptr<SdlOffscreenRenderer> reference = Offscreen();
  DrawList list;
  GameObject* backdrop = nullptr;
  GameObject* content = nullptr;
  GameObject* marker = nullptr;
  CachedLayer* layer = nullptr;
  std::vector<GameObject*> cells;
  std::vector<Text*> texts;
};

TEST_F(LayerStrips, MovingLayerLooksAsDrawnItemByItemAndRewritesOnlyWhatChanged) {
  ASSERT_TRUE(renderer && reference);
  struct Step {
    const char* what;
    float dy;  // pixels the layer moves (whole pixels: the layer is drawn on whole pixels)
    std::function<void()> change;
    bool cached, partial;
  };
  const Step steps[] = {
      {"at rest: item by item", 0, nullptr, false, false},
      {"first move: all from strips", 8, nullptr, true, false},
      {"gliding up", 8, nullptr, true, true},
      {"gliding on", 11, nullptr, true, true},
      {"turning back", -13, nullptr, true, true},
      {"the marker over it moves inside the clip", -6, [this] { marker->localPosition.y -= 0.5f; },
       true, true},
      {"a cell's number changes", 5, [this] { texts[4]->text = "99"; }, true, true},
      {"a cell is hidden", 5, [this] { cells[7]->SetActive(false); }, true, true},
      {"and shown again", -9, [this] { cells[7]->SetActive(true); }, true, true},
      {"far away, new strips", -240, nullptr, true, true},
      {"the backdrop under it changes", 4,
       [this] {
         backdrop->GetComponent<Image>()->color = {0.9f, 0.6f, 0.5f, 1};
       },
       true, false},
      {"the marker leaves the clip", 4,
       [this] {
         marker->localPosition = {5.5f, 8.f, 0};
       },
       true, false},
      {"gliding again", 6, nullptr, true, true},
      {"at rest again: item by item", 0, nullptr, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    content->localPosition.y += s.dy * kPx;
    if (s.change) s.change();
    // Premultiplied strips round translucent layers over one another a
    // little differently from drawing them one by one.
    EXPECT_EQ(Mismatches(s.cached ? 3 : 0), 0);
    const auto& st = renderer->layerStats();
    EXPECT_EQ(st.cached, s.cached);
    EXPECT_EQ(st.partial, s.partial);
    if (s.partial) {
      // The gaps between cells keep their pixels.
      EXPECT_GT(st.pixelsRewritten, 0);
      EXPECT_LT(st.pixelsRewritten, 400L * 600L * 9 / 10);
    }
  }
}

TEST_F(LayerStrips, LayerOffWholePixelsIsPlacedOnThem) {
  ASSERT_TRUE(renderer && reference);
  DrawScene(app, *renderer, list);
  content->localPosition.y += 7.4f * kPx;  // drawn 7 pixels up
  DrawScene(app, *renderer, list);
  ASSERT_TRUE(renderer->layerStats().cached);
  const Bitmap got = renderer->Pixels();
  content->localPosition.y -= 0.4f * kPx;
  EXPECT_EQ(Differences(got, 3), 0);
}

TEST_F(LayerStrips, WithoutTheMarkEveryFrameIsDrawnItemByItem) {
  ASSERT_TRUE(renderer && reference);
  layer->enabled = false;
  for (int i = 0; i < 3; ++i) {
    content->localPosition.y += 8 * kPx;
    EXPECT_EQ(Mismatches(0), 0);
    EXPECT_FALSE(renderer->layerStats().cached);
  }
}

}  // namespace
