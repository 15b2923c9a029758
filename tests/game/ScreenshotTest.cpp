// The laid-out play screen drawn offscreen: the board, the collect frame and
// the top bar show where the layout puts them. Checked against a frame with
// the play screen hidden (only the background), not against a stored image.
#include <cstdlib>
#include <string>

#include "PlayFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/WinPanel.h"

namespace gametest {
namespace {

class ScreenshotTest : public PlayFixture {
 protected:
  engine::Bitmap Frame() {
    engine::DrawScene(*app, *renderer, list);
    return renderer->Pixels();
  }
  // Share of pixels of a screen rectangle (centre, half size) that differ between two frames.
  static float Differs(const engine::Bitmap& a, const engine::Bitmap& b, engine::Vec2 c,
                       engine::Vec2 half) {
    int n = 0, diff = 0;
    for (int y = static_cast<int>(c.y - half.y); y < static_cast<int>(c.y + half.y); ++y)
      for (int x = static_cast<int>(c.x - half.x); x < static_cast<int>(c.x + half.x); ++x) {
        if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
        ++n;
        const uint32_t p = a.at(x, y), q = b.at(x, y);
        for (int s = 0; s < 32; s += 8)
          if (std::abs(static_cast<int>((p >> s) & 0xff) - static_cast<int>((q >> s) & 0xff)) > 6) {
            ++diff;
            break;
          }
      }
    return n ? static_cast<float>(diff) / static_cast<float>(n) : 0.f;
  }
  engine::Vec2 ScreenOfObject(const engine::GameObject* o) {
    return app->camera().WorldToScreen(o->position().xy(), app->screen());
  }

  std::unique_ptr<engine::SdlOffscreenRenderer> renderer;
  engine::DrawList list;
};

TEST_F(ScreenshotTest, BoardFrameAndTopBarAreDrawnWhereTheLayoutPutsThem) {
  std::string error;
  renderer = engine::SdlOffscreenRenderer::Create(1080, 1920, error);
  ASSERT_TRUE(renderer) << error;
  gd->gameSaveData->lastLv = 3;
  gp->gamePlayScene->SetActive(false);
  gp->startScene->SetActive(true);
  gp->PlayBtnClick();
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }));
  RunFor(0.7);
  ASSERT_FALSE(gp->gameTileDic.empty());
  const engine::Bitmap play = Frame();
  gp->gamePlayScene->SetActive(false);
  const engine::Bitmap empty = Frame();

  // Each board tile covers most of its cell.
  for (auto& [key, ref] : gp->gameTileDic) {
    const engine::Vec2 c = ScreenOfObject(&ref->gameObject());
    EXPECT_GT(Differs(play, empty, c, {40, 40}), 0.9f) << key;
  }
  // The tray of the collect frame, and the bar along the top with the level label.
  engine::GameObject* tray = gp->tileCollectorForAdjust->Find("CollectFrame");
  ASSERT_NE(tray, nullptr);
  EXPECT_GT(Differs(play, empty, ScreenOfObject(tray), {380, 50}), 0.9f);
  // The bar spans the whole width under the level label, and reaches the top edge.
  const engine::Vec2 label = ScreenOfObject(gp->playSceneTopPart->Find("currentLvTx"));
  EXPECT_GT(Differs(play, empty, {540, label.y}, {530, 40}), 0.9f);
  EXPECT_GT(Differs(play, empty, {540, 10}, {530, 10}), 0.9f);
  EXPECT_NEAR(ScreenOfObject(tray).y, 1920 - 234 - 77, 2);
  // Right of this level's three tiles, between the top bar and the frame, there is only the
  // background.
  for (auto& [key, ref] : gp->gameTileDic)
    ASSERT_LT(ScreenOfObject(&ref->gameObject()).x, 600) << key;
  EXPECT_LT(Differs(play, empty, {850, 960}, {100, 400}), 0.01f);
}

// The "NEW!" badge of a best score stands right beside the score's last
// digit, on the drawn frame: found as what appears when the badge or the text
// is taken away.
TEST_F(ScreenshotTest, TheNewRecordBadgeStandsBesideItsScore) {
  std::string error;
  renderer = engine::SdlOffscreenRenderer::Create(1080, 1920, error);
  ASSERT_TRUE(renderer) << error;
  WinLevel(3, 900);
  RunFor(0.8 + game::GameUI::kBadgeDelay + 0.4);  // the panel is down, the badge stamped
  auto* win = gp->winPanel->GetComponent<game::WinPanel>();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(win->newRecordBadge->activeSelf());
  engine::UpdateLayout(app->scene(), app->screen(), app->camera());
  const engine::Bitmap both = Frame();
  win->newRecordBadge->SetActive(false);
  const engine::Bitmap textOnly = Frame();
  const std::string text = win->highScoreTx->text;
  win->highScoreTx->text = "";
  const engine::Bitmap neither = Frame();
  win->highScoreTx->text = text;
  const engine::Vec2 line = ScreenOfObject(&win->highScoreTx->gameObject());
  // Columns where two frames differ within the best score's line.
  auto columns = [&](const engine::Bitmap& a, const engine::Bitmap& b) {
    std::vector<int> xs;
    for (int x = 0; x < a.width; ++x)
      for (int y = static_cast<int>(line.y) - 12; y <= static_cast<int>(line.y) + 12; ++y)
        if (a.at(x, y) != b.at(x, y)) {
          xs.push_back(x);
          break;
        }
    return xs;
  };
  const std::vector<int> textXs = columns(textOnly, neither), badgeXs = columns(both, textOnly);
  ASSERT_FALSE(textXs.empty());
  ASSERT_FALSE(badgeXs.empty());
  const int textRight = textXs.back(), badgeLeft = badgeXs.front();
  EXPECT_GT(badgeLeft, textRight - 4) << "the badge does not cover the score";
  EXPECT_LT(badgeLeft - textRight, 40) << "the badge belongs to the score beside it";
}

}  // namespace
}  // namespace gametest
