// Pictures that are turned and mirrored: the drawn pixels land where the
// object's transform (scale with its sign, then rotation, then position)
// puts them, and the pointer presses what is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "UiFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"

using namespace engine;

namespace {

constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1};
constexpr uint32_t kMark = 0xffff0000u, kRest = 0xff00c000u;
// One picture pixel covers kCell design pixels.
constexpr float kCell = 60;

// A 4 x 2 picture, green but for its top-left pixel.
SpritePtr MarkedPicture() {
  auto s = std::make_shared<Sprite>();
  s->name = "marked";
  s->width = 4;
  s->height = 2;
  s->generator = [] {
    Bitmap b(4, 2, kRest);
    b.at(0, 0) = kMark;
    return b;
  };
  return s;
}

// Red over green and blue: about as far into the blend with the green
// neighbours as the mark itself reaches.
bool IsMark(uint32_t p) {
  const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
  return r > g + 60 && r > b + 60;
}

bool IsBackground(uint32_t p) {
  const uint32_t bg = PackColor(kBackground);
  for (int s = 0; s < 24; s += 8)
    if (std::abs(static_cast<int>((p >> s) & 0xff) - static_cast<int>((bg >> s) & 0xff)) > 6)
      return false;
  return true;
}

// The centre of the marked pixels of a frame.
std::optional<Vec2> MarkCentre(const Bitmap& b) {
  double sx = 0, sy = 0;
  long n = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (IsMark(b.at(x, y))) {
        sx += x + 0.5;
        sy += y + 0.5;
        ++n;
      }
  if (n == 0) return std::nullopt;
  return Vec2{static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

struct Case {
  float degrees;
  Vec2 mirror;  // the signs of the object's scale
};

std::string Name(const Case& c) {
  return std::to_string(static_cast<int>(c.degrees)) + " degrees, scale (" +
         std::to_string(static_cast<int>(c.mirror.x)) + ", " +
         std::to_string(static_cast<int>(c.mirror.y)) + ")";
}

}  // namespace

TEST(TurnedPicture, MirroredAndTurnedPicturesDrawAndPressWhereTheTransformPutsThem) {
  std::vector<Case> cases;
  for (float deg : {0.f, 90.f, 180.f, -90.f, 30.f})
    for (Vec2 mirror : {Vec2{1, 1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{-1, -1}})
      cases.push_back({deg, mirror});

  const SpritePtr picture = MarkedPicture();
  const Vec2 pos{100, -200};  // design pixels from the screen's centre, y up
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c));
    uitest::Ui ui;
    ui.app.camera().backgroundColor = kBackground;
    std::string error;
    auto renderer = SdlOffscreenRenderer::Create(1080, 1920, error);
    ASSERT_TRUE(renderer) << error;
    Button* button = ui.MakeButton("hand", nullptr, pos, {4 * kCell, 2 * kCell});
    button->transition = Button::Transition::None;
    button->gameObject().GetComponent<Image>()->sprite = picture;
    button->gameObject().localRotation = c.degrees;
    button->gameObject().localScale = {c.mirror.x, c.mirror.y, 1};
    DrawList list;
    DrawScene(ui.app, *renderer, list);
    const Bitmap frame = renderer->Pixels();

    // The marked pixel's centre in the picture's own units (y up, from its
    // centre), scaled, turned anticlockwise, moved, then onto the screen.
    const Vec2 own{-1.5f * kCell, 0.5f * kCell};
    const Vec2 scaled{own.x * c.mirror.x, own.y * c.mirror.y};
    const float r = c.degrees * kPi / 180.f;
    const Vec2 turned{scaled.x * std::cos(r) - scaled.y * std::sin(r),
                      scaled.x * std::sin(r) + scaled.y * std::cos(r)};
    const Vec2 want = uitest::Ui::Px(pos + turned);
    const std::optional<Vec2> got = MarkCentre(frame);
    ASSERT_TRUE(got);
    // The blend leans the mark a little towards its corner; any other
    // corner is a whole picture pixel or more away.
    EXPECT_NEAR(got->x, want.x, kCell / 5);
    EXPECT_NEAR(got->y, want.y, kCell / 5);

    // A hit test answers the button wherever the picture is drawn, and
    // nothing where it is not (away from its blended edges).
    int inside = 0;
    for (int y = 960 + 200 - 160; y <= 960 + 200 + 160; y += 8)
      for (int x = 540 + 100 - 160; x <= 540 + 100 + 160; x += 8) {
        const bool drawn = !IsBackground(frame.at(x, y));
        bool isEdge = false;
        for (int dy = -4; dy <= 4 && !isEdge; dy += 2)
          for (int dx = -4; dx <= 4 && !isEdge; dx += 2)
            isEdge = !IsBackground(frame.at(x + dx, y + dy)) != drawn;
        if (isEdge) continue;
        const DrawItem* hit = list.HitTest({static_cast<float>(x), static_cast<float>(y)});
        EXPECT_EQ(hit != nullptr, drawn) << "at " << x << ", " << y;
        inside += drawn;
      }
    EXPECT_GT(inside, 100);

    // A press on the drawn mark clicks the button.
    ui.Tap({got->x - 540, 960 - got->y});
    EXPECT_EQ(button->clickCnt, 1);
  }
}
