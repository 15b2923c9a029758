// Keyboard play through the engine's key input: the arrows move the highlight
// over the free tiles, Enter and Space pick, the highlight follows the board,
// the pointer and the editor turn it off, and Tab/Enter work a panel's buttons,
// starting from the main one.
#include <optional>

#include "PlayFixture.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/KeyboardPlay.h"
#include "game/Tutorial.h"

namespace gametest {
namespace {

using game::GameTile;
using game::KeyboardPlay;

TEST(KeyboardPlayNearest, ChoosesTheNextOneInLineFirst) {
  const std::vector<engine::Vec2> points = {{0, 0},    {100, 0}, {60, 50}, {300, 10},
                                            {-100, 0}, {0, -90}, {40, 200}};
  const struct {
    engine::Vec2 from, dir;
    int expected;
  } cases[] = {
      {{0, 0}, {1, 0}, 1},    // straight ahead beats a nearer one off to the side
      {{100, 0}, {1, 0}, 3},  // the next one along, slightly off the line
      {{0, 0}, {-1, 0}, 4},   // to the left
      {{0, 0}, {0, -1}, 5},   // down
      {{0, 0}, {0, 1}, 6},    // up: the far one within the 45-degree cone, not the near one beside
      {{-100, 0}, {-1, 0}, -1},  // nothing further that way
      {{300, 10}, {0, 1}, 2},    // none in the cone above: the best one beside it
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyboardPlay::NearestInDirection(points, c.from, c.dir), c.expected)
        << c.from.x << "," << c.from.y << " towards " << c.dir.x << "," << c.dir.y;
}

class KeyboardPlayTest : public PlayFixture {
 protected:
  KeyboardPlay& Keys() { return *gp->GetComponent<KeyboardPlay>(); }
  void Key(const std::string& name) {
    app->input().Key(name);
    Step();
  }
  std::string Shown() {
    const char* panel = gp->CurrentPanelName();
    return std::string(gp->CurrentScreenName()) + " / " + (panel ? panel : "no panel");
  }
  std::string Highlighted() {
    GameTile* t = Keys().HighlightedTile();
    if (!t || !Keys().tileHighlight || !Keys().tileHighlight->activeInHierarchy()) return "none";
    return game::Helper::GetTileKey(t->layer, t->column, t->row);
  }
};

TEST_F(KeyboardPlayTest, ArrowsWalkTheFreeTilesAndEnterPicksOne) {
  Play();
  Put(0, 2, 2, 1);
  Put(0, 4, 2, 2);
  Put(0, 6, 2, 3);
  Put(0, 4, 5, 4, 1);  // covered: never highlighted
  Put(0, 4, 7, 5);
  Step();
  EXPECT_EQ(Highlighted(), "none");
  // The first key shows the highlight on the free tile nearest the middle.
  Key("right");
  EXPECT_EQ(Highlighted(), "0,4,2");
  Key("right");
  EXPECT_EQ(Highlighted(), "0,6,2");
  Key("right");
  EXPECT_EQ(Highlighted(), "0,6,2");  // nothing further right
  Key("left");
  Key("left");
  EXPECT_EQ(Highlighted(), "0,2,2");
  // Down (rows grow upwards on the board) skips the covered tile.
  Key("right");
  Key("up");
  EXPECT_EQ(Highlighted(), "0,4,7");
  Key("return");
  ASSERT_EQ(gp->collectTileList.size(), 1u);
  EXPECT_EQ(gp->collectTileList[0]->Type(), 5);
  // The picked tile left: the highlight goes to the free tile nearest its place.
  Step();
  EXPECT_EQ(Highlighted(), "0,4,2");
}

TEST_F(KeyboardPlayTest, TheHighlightFollowsTheBoard) {
  Play();
  GameTile* a = Put(0, 2, 2, 1);
  Put(0, 5, 2, 2);
  Key("left");
  ASSERT_EQ(Highlighted(), "0,2,2");
  // It rides on its tile while the tile moves (a fly-in).
  a->gameObject().localPosition.y += 300;
  Step();
  EXPECT_FLOAT_EQ(Keys().tileHighlight->localPosition.y, a->gameObject().localPosition.y);
  // A tile that becomes covered hands the highlight on.
  a->PileCnt(1);
  Step();
  EXPECT_EQ(Highlighted(), "0,5,2");
  // A tile that flies in free is reachable at once.
  Put(0, 8, 2, 3);
  Key("right");
  EXPECT_EQ(Highlighted(), "0,8,2");
}

TEST_F(KeyboardPlayTest, TheHighlightIsDrawnWithItsTileOverATutorialsMask) {
  Play();
  GameTile* lifted = Put(0, 2, 2, 1);
  Put(0, 5, 2, 2);
  ASSERT_NE(lifted->tileSp, nullptr);
  lifted->tileSp->sortingLayerName = game::Tutorial::kTutorialLayer;  // as a tutorial step does
  Key("left");
  ASSERT_EQ(Highlighted(), "0,2,2");
  const auto* sr = Keys().tileHighlight->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->sortingLayerName, game::Tutorial::kTutorialLayer);
  Key("right");
  ASSERT_EQ(Highlighted(), "0,5,2");
  EXPECT_EQ(sr->sortingLayerName, "tile");  // under the mask with the other tiles
}

TEST_F(KeyboardPlayTest, SpacePicksOnlyWhileTheHighlightShows) {
  Play();
  Put(0, 2, 2, 1);
  Put(0, 5, 2, 2);
  ASSERT_NE(gui->handImg, nullptr);
  const bool handBefore = gui->handImg->activeSelf();
  Key("space");  // no highlight yet: the hand for recordings, as before
  EXPECT_NE(gui->handImg->activeSelf(), handBefore);
  EXPECT_TRUE(gp->collectTileList.empty());
  Key("left");
  const bool handNow = gui->handImg->activeSelf();
  Key("space");
  EXPECT_EQ(gp->collectTileList.size(), 1u);
  EXPECT_EQ(gui->handImg->activeSelf(), handNow);
}

TEST_F(KeyboardPlayTest, NoPickOutsidePlayAndNothingInTheEditorOrAfterAPointerPress) {
  Put(0, 2, 2, 1);
  Put(0, 5, 2, 2);
  gd->gameState = game::GameState::prepare;  // the opening fly-in
  Key("left");
  EXPECT_EQ(Highlighted(), "0,2,2");  // shown, so the player sees where it starts
  Key("return");
  EXPECT_TRUE(gp->collectTileList.empty());
  Play();
  // A pointer press hands play back to the pointer.
  TapAt({5, 5});
  EXPECT_EQ(Highlighted(), "none");
  EXPECT_FALSE(Keys().isKeyMode());
  // The level editor keeps its own keys.
  game::GameData::isEditMode = true;
  Key("left");
  Key("return");
  game::GameData::isEditMode = false;
  EXPECT_EQ(Highlighted(), "none");
  EXPECT_TRUE(gp->collectTileList.empty());
}

TEST_F(KeyboardPlayTest, TabAndEnterPressAPanelsButtons) {
  Play();
  Put(0, 2, 2, 1);
  gp->PauseBtnClick();
  RunFor(1.0);  // the panel is down
  ASSERT_EQ(gp->CurrentPanelName(), std::string("pause"));
  Key("tab");
  engine::Button* first = Keys().FocusedButton();
  ASSERT_NE(first, nullptr);
  // The focus stays within the panel: the backdrop covers the play screen's buttons.
  std::vector<engine::Button*> seen{first};
  for (int i = 0; i < 8; ++i) {
    Key("tab");
    engine::Button* b = Keys().FocusedButton();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->HasHandler("PauseBtnClick"));
    EXPECT_FALSE(b->HasHandler("PropBtnClick"));
    if (std::find(seen.begin(), seen.end(), b) == seen.end()) seen.push_back(b);
  }
  EXPECT_GE(seen.size(), 2u);
  for (int i = 0; i < 8 && !Keys().FocusedButton()->HasHandler("ResumeGame"); ++i) Key("tab");
  ASSERT_TRUE(Keys().FocusedButton()->HasHandler("ResumeGame"));
  ASSERT_NE(Keys().FocusRing(), nullptr);
  EXPECT_TRUE(Keys().FocusRing()->activeInHierarchy());
  Key("return");
  RunFor(1.0);
  EXPECT_EQ(gp->CurrentPanelName(), nullptr);
  EXPECT_EQ(gd->gameState, game::GameState::Playing);
  // Back on the board the arrows work the tiles again.
  Key("left");
  EXPECT_EQ(Highlighted(), "0,2,2");
}

TEST_F(KeyboardPlayTest, TheFirstKeyGoesToTheMainButtonOfWhatShows) {
  using PanelType = game::GamePlay::PanelType;
  const struct {
    const char* what;
    std::optional<PanelType> panel;  // none: the start screen
    const char* key;
    const char* expected;
  } cases[] = {
      {"start screen", std::nullopt, "tab", "PlayBtnClick"},
      {"start screen, Enter", std::nullopt, "return", "PlayBtnClick"},
      {"pause panel", PanelType::pause, "tab", "ResumeGame"},
      {"win panel", PanelType::win, "down", "NextLevelBtnClick"},
      {"level failed", PanelType::lose, "tab", "RestartBtnClick"},
      {"out of room", PanelType::second, "tab", "WatchAdSecondChangeBtnClick"},
      {"new skin card", PanelType::newsSkin, "tab", "ApplyBtnClick"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Build(1080, 1920);
    if (c.panel) {
      Play();
      gp->BringDownPanel(*c.panel);
    } else {
      gp->startScene->SetActive(true);
      gp->gamePlayScene->SetActive(false);
    }
    RunFor(1.0);
    const std::string before = Shown();
    Key(c.key);
    engine::Button* focused = Keys().FocusedButton();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->HasHandler(c.expected)) << focused->handlers.front().name;
    RunFor(0.5);
    EXPECT_EQ(Shown(), before);  // the first key only shows the ring: nothing was pressed
  }
  // Where nothing is marked main, the first button in reading order.
  Build(1080, 1920);
  gp->startScene->SetActive(true);
  gp->gamePlayScene->SetActive(false);
  gp->ShowRatePanel();
  RunFor(1.0);
  Key("tab");
  ASSERT_NE(Keys().FocusedButton(), nullptr);
  EXPECT_TRUE(Keys().FocusedButton()->HasHandler("RatePanelLaterBtnClick"));

  // On the level map: the level Play continues at, not the back button.
  Build(1080, 1920);
  gd->gameSaveData->lvStarNumDic = {{1, 3}, {2, 2}};
  gd->gameSaveData->lastLv = 3;
  gp->startScene->SetActive(true);
  gp->gamePlayScene->SetActive(false);
  gp->LevelSceneBtnClick();
  RunFor(1.5);
  ASSERT_STREQ(gp->CurrentScreenName(), "levelSelect");
  Key("tab");
  ASSERT_NE(Keys().FocusedButton(), nullptr);
  EXPECT_TRUE(Keys().FocusedButton()->HasHandler("LevelBtnClick", 3))
      << Keys().FocusedButton()->handlers.front().name;
}

}  // namespace
}  // namespace gametest
