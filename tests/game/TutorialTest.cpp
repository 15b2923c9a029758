// The tutorial controller's pointing and ending, and the sound player's switch.
#include "PlayFixture.h"
#include "engine/SpriteRenderer.h"
#include "game/AudioSourcePlayer.h"
#include "game/NeedClickObj.h"

namespace gametest {
namespace {

class TutorialTest : public PlayFixture {};

TEST_F(TutorialTest, PointsAtEachEntryInTurnAndEndsOnce) {
  game::Tutorial& tut = *gp->tutorial;
  game::GameTile* a = Put(0, 1, 1, 1);
  game::GameTile* b = Put(0, 5, 5, 1);
  tut.AddNeedClickObj(&a->gameObject());
  tut.AddNeedClickObj(&b->gameObject());
  int ended = 0;
  tut.tutorialEndAct = [&] { ++ended; };
  tut.ShowTutorial();
  EXPECT_TRUE(tut.isOnTutorialMode);
  EXPECT_TRUE(tut.tutorialMask->activeSelf());
  EXPECT_TRUE(tut.tutorialHand->activeSelf());
  EXPECT_NE(a->GetComponent<game::NeedClickObj>(), nullptr);
  EXPECT_EQ(b->GetComponent<game::NeedClickObj>(), nullptr);
  EXPECT_EQ(a->tileSp->sortingLayerName, "tutorial");
  EXPECT_EQ(tut.tutorialHand->localRotation, 180.f);
  EXPECT_NEAR(tut.tutorialHand->position().x, a->gameObject().position().x, 1e-4);
  EXPECT_EQ(tut.currentClickIndex, 1);
  tut.ClickWork();
  EXPECT_NE(b->GetComponent<game::NeedClickObj>(), nullptr);
  EXPECT_NEAR(tut.tutorialHand->position().y, b->gameObject().position().y, 1e-4);
  tut.ClickWork();
  EXPECT_FALSE(tut.isOnTutorialMode);
  EXPECT_TRUE(tut.needClickObjsList.empty());
  EXPECT_FALSE(tut.tutorialMask->activeSelf());
  EXPECT_EQ(ended, 1);
  tut.FinishTutorial();
  EXPECT_EQ(ended, 1);  // the end action is forgotten once run
}

TEST_F(TutorialTest, EntriesWhoseObjectsAreGoneArePassedOver) {
  game::Tutorial& tut = *gp->tutorial;
  game::GameTile* gone = Put(0, 1, 1, 1);
  tut.AddNeedClickObj(&gone->gameObject());
  tut.AddNeedClickObj(gp->maigicBtn);
  gp->RemoveGameTile(&gone->gameObject(), true);
  Step();
  tut.ShowTutorialUI();
  EXPECT_TRUE(tut.isOnTutorialMode);
  EXPECT_NE(gp->maigicBtn->GetComponent<game::NeedClickObj>(), nullptr);
  EXPECT_EQ(tut.currentClickIndex, 2);
}

TEST_F(TutorialTest, ButtonTutorialLiftsTheButtonAboveTheMaskUntilItEnds) {
  game::Tutorial& tut = *gp->tutorial;
  tut.AddNeedClickObj(gp->shuffleBtn);
  tut.ShowTutorialUI();
  auto* canvas = gp->shuffleBtn->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->overrideSorting);
  EXPECT_EQ(canvas->sortingLayerName, "tutorial");
  tut.FinishTutorialUI();
  // Taken off again: a canvas left on the button would keep it on the
  // tutorial layer, above every panel.
  EXPECT_EQ(gp->shuffleBtn->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_FALSE(tut.isOnTutorialMode);
  EXPECT_TRUE(tut.needClickObjsList.empty());
  // An empty list ends a button tutorial at once.
  tut.ShowTutorialUI();
  EXPECT_FALSE(tut.isOnTutorialMode);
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
