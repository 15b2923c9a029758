// The tutorial controller's pointing and ending, and the sound player's switch.
#include "PlayFixture.h"
#include "engine/Localization.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "game/AudioSourcePlayer.h"
#include "game/NeedClickObj.h"
#include "game/PlayRules.h"
#include "game/TutorialLevels.h"

namespace gametest {
namespace {

class TutorialTest : public PlayFixture {
 protected:
  // The opening levels' layouts: level 1's six prepared places and a row
  // beside them, level 2's stack; the booster levels take one free triple.
  void StartLevel(int lv) {
    std::vector<std::string> layout;
    if (lv == game::kFirstTutorialLv) {
      layout = {"0,3,4,0", "0,4,4,0", "0,5,4,0", "0,5,6,0", "0,6,6,0", "0,7,6,0"};
      for (int c = 0; c < 3; ++c) layout.push_back("0," + std::to_string(c) + ",0,0");
    } else if (lv == game::kSecondTutorialLv) {
      for (const auto& t : game::PlayRules::kLevel2Tiles)
        layout.push_back(std::to_string(t.layer) + "," + std::to_string(t.column) + "," +
                         std::to_string(t.row) + "," + (t.layer == 3 ? "0" : "1"));
    } else {
      layout = {"0,2,6,0", "0,3,6,0", "0,4,6,0"};
    }
    gd->currentLv = lv;
    gd->levelData->tileData[lv] = layout;
    gp->InitGameTileData();
    RunFor(1.2);
  }
  struct Boxes {
    std::optional<engine::Rect> hand, target;
  };
  Boxes Drawn() {
    engine::UpdateLayout(app->scene(), app->screen(), app->camera());
    engine::DrawList list;
    list.Build(app->scene(), app->screen(), app->camera());
    const engine::GameObject* target = gp->tutorial->PointedObj();
    return {list.ScreenBox(*gp->tutorial->tutorialHand),
            target ? list.ScreenBox(*target) : std::nullopt};
  }
  std::string Caption() const {
    const game::Tutorial& tut = *gp->tutorial;
    return tut.tutorialCaption->activeInHierarchy() ? tut.captionTx->text : "";
  }
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(TutorialTest, EachTutorialSaysWhatToDoAndTheHandSwingsBesideItsTarget) {
  struct Case {
    int lv;
    const char* caption;
  };
  const Case cases[] = {
      {1, game::kFirstTutorialCaption},
      {2, game::kSecondTutorialCaption},
      {5, game::kBoosterTutorialCaptions[game::PropType::Undo]},
      {8, game::kBoosterTutorialCaptions[game::PropType::Hint]},
      {11, game::kBoosterTutorialCaptions[game::PropType::Shuffle]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lv);
    FreshWorld();
    StartLevel(c.lv);
    // The undo tutorial waits for the level's first pick.
    if (c.lv == 5) Tap(gp->RetriveTile(0, 2, 6));
    ASSERT_TRUE(gp->tutorial->isOnTutorialMode);
    EXPECT_EQ(Caption(), c.caption);
    // Over a whole swing the hand stays off its target, just above it, and moves.
    float nearest = 1e9f, farthest = -1e9f;
    for (int f = 0; f < 70; ++f) {
      const Boxes b = Drawn();
      ASSERT_TRUE(b.hand && b.target);
      EXPECT_FALSE(Overlap(*b.hand, *b.target)) << "frame " << f;
      const float gap = b.target->y - (b.hand->y + b.hand->height);
      EXPECT_GE(gap, 0.f);
      const float handX = b.hand->x + b.hand->width / 2,
                  targetX = b.target->x + b.target->width / 2;
      EXPECT_NEAR(handX, targetX, b.target->width / 2) << "the hand is over its target";
      nearest = std::min(nearest, gap);
      farthest = std::max(farthest, gap);
      Step();
    }
    EXPECT_LT(nearest, 20.f) << "the hand points from close by";
    EXPECT_GT(farthest - nearest, 10.f) << "the hand moves";
    EXPECT_LT(farthest, 80.f) << "gently";
  }
}

TEST_F(TutorialTest, TheCaptionComesFromTheLocalizationTableAndLeavesWithTheTutorial) {
  engine::Localization::SetTables({{game::kFirstTutorialCaption, "Tippe drei gleiche an"}},
                                  {{game::kFirstTutorialCaption, game::kFirstTutorialCaption}},
                                  "de");
  StartLevel(1);
  EXPECT_EQ(Caption(), "Tippe drei gleiche an");
  engine::Localization::SetTables({}, {});
  const int order[6][2] = {{3, 4}, {4, 4}, {5, 4}, {5, 6}, {6, 6}, {7, 6}};
  for (auto& p : order) {
    EXPECT_FALSE(Caption().empty());
    Tap(gp->RetriveTile(0, p[0], p[1]));
  }
  EXPECT_FALSE(gp->tutorial->isOnTutorialMode);
  EXPECT_EQ(Caption(), "");
  // The next tutorial brings its own line, not the last one's.
  FreshWorld();
  StartLevel(8);
  EXPECT_EQ(Caption(), game::kBoosterTutorialCaptions[game::PropType::Hint]);
}

TEST_F(TutorialTest, APressOffTheTargetNudgesTheHandAndTakesNothing) {
  // The hand's place over the frames after a press (on the other tile of the
  // first row, or nowhere), the same time after the level starts.
  auto handPath = [&](bool press) {
    FreshWorld();
    StartLevel(1);
    RunFor(0.5);
    game::GameTile* other = gp->RetriveTile(0, 0, 0);
    if (press) {
      TapAt(ScreenOf(other));
      EXPECT_FALSE(InFrame(other));
      EXPECT_TRUE(gp->collectTileList.empty());
      EXPECT_EQ(gp->tutorial->currentClickIndex, 1);
    } else {
      Step(2);
    }
    std::vector<float> path;
    for (int f = 0; f < 30; ++f) {
      path.push_back(gp->tutorial->handPicture->localPosition.y);
      Step();
    }
    return path;
  };
  const std::vector<float> calm = handPath(false), nudged = handPath(true);
  float most = 0;
  for (size_t i = 0; i < calm.size(); ++i) most = std::max(most, std::fabs(nudged[i] - calm[i]));
  EXPECT_GT(most, 10.f);
  EXPECT_LE(most, game::Tutorial::kNudgeReach);
}

TEST_F(TutorialTest, SoundPlayerRegistersWithTheRootAndObeysTheSoundSwitch) {
  game::AudioSourcePlayer* player = gd->audioSourcePlayer;
  ASSERT_NE(player, nullptr);
  EXPECT_NE(player->PlayWithName("tapTile"), nullptr);
  gd->gameSaveData->isSoundOn = false;
  EXPECT_EQ(player->PlayWithName("tileClean"), nullptr);
  game::AudioSourcePlayer::Play("switch");
  EXPECT_EQ(Audio().sounds, (std::vector<std::string>{"tapTile"}));
}

}  // namespace
}  // namespace gametest
