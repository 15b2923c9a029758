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

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class TutorialTest : public PlayFixture {
 protected:
  // The opening levels' layouts: level 1's six prepared places and a row
  // beside them, level 2's stack; the booster levels take one free triple.
  // A tall board reaches the grid's top and bottom rows, as the booster
  // levels' boards do.
  void StartLevel(int lv, bool tall = false) {
    std::vector<std::string> layout;
    if (lv == game::kFirstTutorialLv) {
      layout = {"0,3,4,0", "0,4,4,0", "0,5,4,0", "0,5,6,0", "0,6,6,0", "0,7,6,0"};
      for (int c = 0; c < 3; ++c) layout.push_back("0," + std::to_string(c) + ",0,0");
    } else if (lv == game::kSecondTutorialLv && tall) {
      // The real level's pile, with the stack the tutorial takes on top.
      layout = {"0,3,8,0", "0,4,8,0", "0,2,7,0", "0,3,7,0", "0,4,7,0", "0,5,7,0", "0,1,6,0",
                "0,2,6,0", "0,3,6,0", "0,4,6,0", "0,5,6,0", "0,6,6,0", "0,0,5,0", "0,1,5,0",
                "0,2,5,1", "0,5,5,1", "0,6,5,0", "0,7,5,0", "0,1,4,0", "0,3,4,2", "0,4,4,2",
                "0,6,4,0", "0,2,3,0", "0,5,3,0", "0,2,2,0", "0,3,2,2", "0,4,2,2", "0,5,2,0",
                "0,2,1,0", "0,5,1,0", "1,3,5,1", "1,4,5,2", "1,5,5,1", "1,4,3,2", "1,4,2,2",
                "2,3,4,1", "2,4,4,1", "2,3,2,2", "2,4,2,2", "3,4,4,0", "3,4,3,0", "3,4,2,0"};
    } else if (lv == game::kSecondTutorialLv) {
      for (const auto& t : game::PlayRules::kLevel2Tiles)
        layout.push_back(std::to_string(t.layer) + "," + std::to_string(t.column) + "," +
                         std::to_string(t.row) + "," + (t.layer == 3 ? "0" : "1"));
    } else if (tall) {
      for (int c = 0; c < 9; ++c)
        for (int r : {0, 9})
          layout.push_back("0," + std::to_string(c) + "," + std::to_string(r) + ",0");
      layout.insert(layout.end(), {"0,2,6,0", "0,3,6,0", "0,4,6,0"});
    } else {
      layout = {"0,2,6,0", "0,3,6,0", "0,4,6,0"};
    }
    gd->currentLv = lv;
    gd->levelData->tileData[lv] = layout;
    gp->PropUnlockWork();  // as the level start does: the level's boosters open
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
  // The drawn hand picture, and where its fingertip lies on screen.
  const engine::DrawItem* HandItem(const engine::DrawList& list) const {
    for (const engine::DrawItem& it : list.items)
      if (it.object == gp->tutorial->handPicture && it.kind != engine::DrawItem::Kind::HitArea)
        return &it;
    return nullptr;
  }
  std::optional<engine::Vec2> Fingertip(const engine::DrawList& list) const {
    const engine::DrawItem* hand = HandItem(list);
    if (!hand) return std::nullopt;
    const engine::Rect& r = hand->rect;
    const engine::Vec2 tip{r.x + r.width * (0.5f + game::Tutorial::kFingertip.x),
                           r.y + r.height * (0.5f + game::Tutorial::kFingertip.y)};
    return (list.worldToScreen * hand->world).Apply(tip);
  }
  // How far the fingertip is from the target's centre, and the target's
  // smaller side, in screen pixels.
  struct Aim {
    float distance, side;
  };
  std::optional<Aim> AimNow() {
    engine::UpdateLayout(app->scene(), app->screen(), app->camera());
    engine::DrawList list;
    list.Build(app->scene(), app->screen(), app->camera());
    const engine::GameObject* target = gp->tutorial->PointedObj();
    if (!target) return std::nullopt;
    const std::optional<engine::Rect> box = list.ScreenBox(*target);
    const std::optional<engine::Vec2> tip = Fingertip(list);
    if (!box || !tip) return std::nullopt;
    const engine::Vec2 centre{box->x + box->width / 2, box->y + box->height / 2};
    return Aim{(*tip - centre).Length(), std::min(box->width, box->height)};
  }
  // Over a whole swing the fingertip comes to rest within a third of the
  // target's size from its centre; the hand stays on screen, off the tray's
  // tiles and the caption, and the caption covers no board tile at all.
  void ExpectStepClear(int step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const engine::GameObject* target = gp->tutorial->PointedObj();
    ASSERT_NE(target, nullptr);
    const float w = static_cast<float>(app->screen().width);
    const float h = static_cast<float>(app->screen().height);
    float nearest = 1e9f, side = 0;
    for (int f = 0; f < 70; ++f) {
      if (const std::optional<Aim> aim = AimNow()) {
        nearest = std::min(nearest, aim->distance);
        side = aim->side;
      } else {
        ADD_FAILURE() << "no fingertip or target drawn at frame " << f;
      }
      engine::UpdateLayout(app->scene(), app->screen(), app->camera());
      engine::DrawList list;
      list.Build(app->scene(), app->screen(), app->camera());
      // What must stay in sight, by name.
      std::vector<std::pair<std::string, engine::Rect>> tray, free, covered;
      free.emplace_back("the target", *list.ScreenBox(*target));
      for (const auto& ref : gp->collectTileList)
        if (const game::GameTile* t = ref.get())
          tray.emplace_back("a tray tile", *list.ScreenBox(t->gameObject()));
      for (const auto& [key, ref] : gp->gameTileDic)
        if (const game::GameTile* t = ref.get())
          (t->PileCnt() == 0 ? free : covered)
              .emplace_back("board tile " + key, *list.ScreenBox(t->gameObject()));
      const std::optional<engine::Rect> hand = list.ScreenBox(*gp->tutorial->tutorialHand);
      ASSERT_TRUE(hand);
      EXPECT_GE(hand->x, -0.5f);
      EXPECT_GE(hand->y, -0.5f);
      EXPECT_LE(hand->x + hand->width, w + 0.5f);
      EXPECT_LE(hand->y + hand->height, h + 0.5f);
      for (const auto& [name, box] : tray)
        EXPECT_FALSE(Overlap(*hand, box)) << "the hand covers " << name << " at frame " << f;
      if (f == 0) ExpectHandUpright(list, *list.ScreenBox(*target));
      if (f == 0 && gp->tutorial->tutorialCaption->activeInHierarchy()) {
        const std::optional<engine::Rect> caption = list.ScreenBox(*gp->tutorial->tutorialCaption);
        ASSERT_TRUE(caption);
        // While a tile is asked for, the caption covers no tile; while a
        // button is, the board lies dimmed and untouchable and it may lie on
        // the board's lowest tiles, but never on the target.
        const bool isTileStep = target->GetComponent<game::GameTile>() != nullptr;
        for (const auto* boxes : {&free, &covered})
          for (const auto& [name, box] : *boxes)
            if (isTileStep || name == "the target") {
              EXPECT_FALSE(Overlap(*caption, box)) << "the caption covers " << name;
            }
        EXPECT_FALSE(Overlap(*caption, *hand)) << "the caption covers the hand";
        // The top bar's texts stay readable.
        for (const engine::Text* text : {gui->currentLvTx, gui->scoreTx}) {
          const auto box = list.ScreenBox(text->gameObject());
          ASSERT_TRUE(box);
          EXPECT_FALSE(Overlap(*caption, *box)) << "the caption covers " << text->gameObject().name;
        }
        if (const auto stars = list.ScreenBox(*gui->startArr[0]->parent())) {
          EXPECT_FALSE(Overlap(*caption, *stars)) << "the caption covers the star bar";
        }
      }
      Step();
    }
    EXPECT_LE(nearest, side / 3) << "the fingertip rests " << nearest << " px from the centre of a "
                                 << side << " px target";
  }
  // The drawn hand points at the target and, from whichever side, never
  // shows upside down: its picture's left side (the thumb's) faces up or
  // along the screen, never down.
  void ExpectHandUpright(const engine::DrawList& list, const engine::Rect& target) {
    const engine::DrawItem* hand = HandItem(list);
    ASSERT_NE(hand, nullptr);
    const engine::Affine2 m = list.worldToScreen * hand->world;
    const engine::Vec2 centre = m.Apply({0, 0});
    const engine::Vec2 toTarget{target.x + target.width / 2 - centre.x,
                                target.y + target.height / 2 - centre.y};
    const engine::Vec2 pointing = m.ApplyVector({0, 1}), thumb = m.ApplyVector({-1, 0});
    EXPECT_GT(pointing.x * toTarget.x + pointing.y * toTarget.y,
              0.9f * pointing.Length() * toTarget.Length())
        << "the hand points at its target";
    // Screen y grows downwards.
    EXPECT_LE(thumb.y, 0.01f * thumb.Length())
        << "the hand turned over, pointing from " << -toTarget.x << ", " << -toTarget.y;
  }
  std::string Caption() const {
    const game::Tutorial& tut = *gp->tutorial;
    return tut.tutorialCaption->activeInHierarchy() ? tut.captionTx->text : "";
  }
};

TEST_F(TutorialTest, EachTutorialSaysWhatToDoAndTheFingertipSwingsOnItsTarget) {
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
    // Over a whole swing the fingertip comes to rest on the target, moves
    // back along the finger and returns.
    float nearest = 1e9f, farthest = -1e9f, side = 0;
    for (int f = 0; f < 70; ++f) {
      const std::optional<Aim> aim = AimNow();
      ASSERT_TRUE(aim) << "frame " << f;
      nearest = std::min(nearest, aim->distance);
      farthest = std::max(farthest, aim->distance);
      side = aim->side;
      Step();
    }
    EXPECT_LE(nearest, side / 3) << "the fingertip rests on its target";
    EXPECT_GT(farthest - nearest, 10.f) << "the hand moves";
    EXPECT_LT(farthest, nearest + 80.f) << "gently";
  }
}

class TutorialShapeTest : public TutorialTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {};

// Every tutorial step at a window shape.
TEST_P(TutorialShapeTest, TheFingertipRestsOnEachTargetAndNothingHidesWhatMustBeSeen) {
  const auto [w, h] = GetParam();
  for (int lv : {1, 2, 5, 8, 11}) {
    SCOPED_TRACE("level " + std::to_string(lv));
    Build(w, h);
    StartLevel(lv, true);
    if (lv == 5) Tap(gp->RetriveTile(0, 4, 9));  // the undo tutorial waits for a pick
    ASSERT_TRUE(gp->tutorial->isOnTutorialMode);
    for (int step = 0; gp->tutorial->isOnTutorialMode && step < 8; ++step) {
      ExpectStepClear(step);
      // The player then does what the step asks.
      const engine::GameObject* target = gp->tutorial->PointedObj();
      if (const auto* tile = target->GetComponent<game::GameTile>()) {
        Tap(tile);
      } else {
        if (!events) events = engine::InstallEventSystem(*app);
        const auto* button = target->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        const std::optional<engine::Vec2> centre = engine::ButtonScreenCentre(*app, *button);
        ASSERT_TRUE(centre);
        TapAt(*centre);
      }
      RunFor(1.0);  // the tapped tile lands
    }
    EXPECT_FALSE(gp->tutorial->isOnTutorialMode);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialShapeTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1440, 1080},
                                           std::pair{1080, 1080}, std::pair{1080, 1920},
                                           std::pair{1080, 2340}, std::pair{1080, 2520},
                                           std::pair{540, 960}, std::pair{1600, 900},
                                           std::pair{1400, 600}, std::pair{2560, 1080}));

TEST_F(TutorialTest, AResizedWindowPlacesHandAndCaptionAgain) {
  StartLevel(5, true);
  Tap(gp->RetriveTile(0, 4, 9));
  ASSERT_TRUE(gp->tutorial->isOnTutorialMode);
  for (auto [w, h] : {std::pair{1080, 2520}, std::pair{1024, 768}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    app->screen().SetSize(w, h);
    Step(3);
    ExpectStepClear(0);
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

TEST_F(TutorialTest, APressOffTheTargetPulsesTheTargetAndRepeatsTheCaption) {
  StartLevel(1);
  RunFor(0.5);
  engine::GameObject* target = gp->tutorial->PointedObj();
  ASSERT_NE(target, nullptr);
  const std::string caption = Caption();
  ASSERT_FALSE(caption.empty());
  for (int press = 1; press <= 2; ++press) {
    TapAt(ScreenOf(gp->RetriveTile(0, 0, 0)));
    float targetPeak = 0, captionPeak = 0;
    for (int f = 0; f < 12; ++f) {
      targetPeak = std::max(targetPeak, target->localScale.x);
      captionPeak = std::max(captionPeak, gp->tutorial->tutorialCaption->localScale.x);
      Step();
    }
    EXPECT_GT(targetPeak, 1.15f) << press;
    EXPECT_GT(captionPeak, 1.04f) << press;
    EXPECT_EQ(Caption(), caption) << press;
    EXPECT_EQ(gp->tutorial->NudgeCnt(), press);
    RunFor(game::Tutorial::kPulseTime);
    EXPECT_NEAR(target->localScale.x, 1.f, 1e-4) << "back to its size";
    EXPECT_NEAR(gp->tutorial->tutorialCaption->localScale.x, 1.f, 1e-4);
  }
  EXPECT_TRUE(gp->collectTileList.empty());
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
