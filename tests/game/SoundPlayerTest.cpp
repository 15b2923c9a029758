// The sound player over the scene's sound children: the table of names, the
// switches, one source per name, and the music following the switch and the
// panels.
#include <gtest/gtest.h>

#include <functional>

#include "PlayFixture.h"
#include "app/SoundContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/AudioSourcePlayer.h"
#include "game/ButtonSound.h"

namespace gametest {
namespace {

// Counts the music requests that reach the device.
class CountingAudio : public engine::RecordingAudio {
 public:
  void PlayMusic(const std::string& name) override {
    ++musicStarts;
    RecordingAudio::PlayMusic(name);
  }
  int musicStarts = 0;
};

class SoundPlayerTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    player = gd->audioSourcePlayer;
    ASSERT_NE(player, nullptr);
  }
  game::AudioSourcePlayer* player = nullptr;
};

TEST_F(SoundPlayerTest, WithTheSoundOffNothingPlaysAndTheTableStaysAsItWas) {
  ASSERT_NE(player->PlayWithName("tapTile"), nullptr);
  const size_t entries = player->audioDic.size();
  gd->gameSaveData->isSoundOn = false;
  for (const char* name : {"tapTile", "show", "no-such-sound"})
    EXPECT_EQ(player->PlayWithName(name), nullptr) << name;
  EXPECT_EQ(player->audioDic.size(), entries);
  EXPECT_EQ(Audio().sounds, (std::vector<std::string>{"tapTile"}));
}

TEST_F(SoundPlayerTest, TheTableHoldsFoundChildrenOnly) {
  // A child without a source plays nothing but keeps its entry.
  app->scene().CreateObject("mute", &player->gameObject());
  struct Case {
    const char* name;
    bool plays, entered;
  } cases[] = {{"show", true, true}, {"no-such-sound", false, false}, {"mute", false, true}};
  for (const auto& c : cases) {
    for (int twice = 0; twice < 2; ++twice) {
      engine::AudioSource* source = player->PlayWithName(c.name);
      EXPECT_EQ(source != nullptr, c.plays) << c.name;
      EXPECT_EQ(player->audioDic.count(c.name), c.entered ? 1u : 0u) << c.name;
    }
  }
  EXPECT_EQ(Audio().sounds, (std::vector<std::string>{"show", "show"}));
}

TEST_F(SoundPlayerTest, OneSourcePerNameAndNamesInOneFrameAllPlay) {
  engine::AudioSource* first = player->PlayWithName("show");
  Step();
  EXPECT_EQ(player->PlayWithName("show"), first);  // the same voice, started again
  EXPECT_NE(player->PlayWithName("tapTile"), first);
  player->PlayWithName("switch");
  EXPECT_EQ(Audio().sounds, (std::vector<std::string>{"show", "show", "tapTile", "switch"}));
  // Every name of the table is carried by a child of the player.
  for (const char* name : {"button", "tapTile", "tileClean", "switch", "show", "shake", "stamp",
                           "star1", "star2", "star3", "collect", "Turn", "buyProp"})
    EXPECT_NE(player->PlayWithName(name), nullptr) << name;
  EXPECT_EQ(player->PlayWithName("turn"), nullptr);  // names are compared exactly
}

TEST_F(SoundPlayerTest, MusicFollowsTheSwitchAndThePanels) {
  auto counting = std::make_shared<CountingAudio>();
  app->SetAudio(counting);
  ASSERT_NE(player->bgClip, nullptr);
  ASSERT_TRUE(player->IsBgPlaying());  // started at launch
  Play();
  // A panel coming down pauses it; the music switch turned on inside the
  // panel starts it again; going up leaves it playing.
  gp->BringDownPanel(game::GamePlay::PanelType::pause);
  EXPECT_FALSE(player->IsBgPlaying());
  EXPECT_TRUE(counting->musicPaused);
  player->PlayBG();
  EXPECT_TRUE(player->IsBgPlaying());
  EXPECT_FALSE(counting->musicPaused);
  gp->BringUpPanel();
  EXPECT_TRUE(player->IsBgPlaying());
  EXPECT_EQ(counting->musicStarts, 0);  // resumed where it stood, never restarted

  // With the switch off: a panel coming down still pauses, going up does not start.
  gd->gameSaveData->isMusicOn = false;
  player->StopBG();
  gp->BringDownPanel(game::GamePlay::PanelType::pause);
  EXPECT_TRUE(counting->musicPaused);
  RunFor(0.6);
  gp->BringUpPanel();
  EXPECT_FALSE(player->IsBgPlaying());
  EXPECT_TRUE(counting->musicPaused);
  player->PlayBG();
  EXPECT_FALSE(player->IsBgPlaying());
}

TEST_F(SoundPlayerTest, NoMusicChildMeansNoMusic) {
  player->bgClip = nullptr;
  player->PlayBG();
  player->StopBG();
  EXPECT_FALSE(player->IsBgPlaying());
}

class ButtonSoundTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    gp->gamePlayScene->SetActive(false);
    gp->startScene->SetActive(true);
    Step(2);
  }
  bool Press(const std::string& handler) {
    engine::Button* b = engine::FindButtonByHandler(app->scene(), handler);
    if (!b) return false;
    b->Click();
    return true;
  }
};

TEST_F(ButtonSoundTest, TheSoundSwitchClicksWhenTurnedOnAndNotWhenTurnedOff) {
  Audio().sounds.clear();
  ASSERT_TRUE(Press("StartSceneSoundBtnClick"));  // on -> off
  EXPECT_FALSE(gd->gameSaveData->isSoundOn);
  EXPECT_EQ(Audio().sounds, std::vector<std::string>{});
  ASSERT_TRUE(Press("StartSceneSoundBtnClick"));  // off -> on
  EXPECT_EQ(Audio().sounds, std::vector<std::string>{"button"});
  ASSERT_TRUE(Press("StartSceneMusicBtnClick"));
  EXPECT_EQ(Audio().sounds, (std::vector<std::string>{"button", "button"}));
}

TEST_F(ButtonSoundTest, EveryButtonOfTheSceneClicksWithASoundOfTheTable) {
  // Every button, on screens and panels shown or not, carries the click.
  int buttons = 0;
  std::function<void(const engine::GameObject&)> visit = [&](const engine::GameObject& o) {
    if (o.GetComponent<engine::Button>()) {
      ++buttons;
      const auto* sound = o.GetComponent<game::ButtonSound>();
      EXPECT_NE(sound, nullptr) << o.name;
      if (sound) {
        EXPECT_NE(std::find(app::kSoundNames.begin(), app::kSoundNames.end() - 1, sound->soundName),
                  app::kSoundNames.end() - 1)
            << o.name << ": " << sound->soundName;
      }
    }
    for (const auto& child : o.children()) visit(*child);
  };
  visit(*app->scene().root());
  EXPECT_GT(buttons, 20);
  // On the buttons that have started, its handler runs after the scene's.
  app->scene().ForEachActive([&](engine::GameObject& o) {
    const auto* b = o.GetComponent<engine::Button>();
    if (!b || b->handlers.empty()) return;
    EXPECT_EQ(b->handlers.back().name, game::ButtonSound::kHandlerName) << o.name;
  });
}

TEST_F(ButtonSoundTest, WithoutARegisteredPlayerAClickIsSilent) {
  engine::Button* play = engine::FindButtonByHandler(app->scene(), "StartSceneMusicBtnClick");
  ASSERT_NE(play, nullptr);
  gd->audioSourcePlayer = nullptr;
  Audio().sounds.clear();
  play->Click();
  EXPECT_EQ(Audio().sounds, std::vector<std::string>{});
}

}  // namespace
}  // namespace gametest
