// The looping video routine of the panels over a made-up decoder: the
// loading indicator while preparing, the surface while playing, the loop,
// and hiding during preparation (the guide keeps its clip, the promotion
// sets it again).
#include <gtest/gtest.h>

#include <map>

#include "engine/Application.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"
#include "game/GuideVideoPlayer.h"

namespace {

// Three frames of 0.1 s; a clip named "slow…" answers on the third try only,
// "never" not at all.
class FakeDecoder : public engine::VideoDecoder {
 public:
  engine::SpritePtr NextFrame() override {
    if (left-- <= 0) return nullptr;
    return std::make_shared<engine::Sprite>();
  }
  double frameSeconds() const override { return 0.1; }
  int left = 3;
};

class VideoPanelPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::VideoPlayer::SetDecoderFactory(
        [this](const std::string& clip) -> std::unique_ptr<engine::VideoDecoder> {
          ++tries[clip];
          if (clip == "never" || (clip.rfind("slow", 0) == 0 && tries[clip] % 3 != 0))
            return nullptr;
          ++opened[clip];
          return std::make_unique<FakeDecoder>();
        });
  }
  void TearDown() override { engine::VideoPlayer::SetDecoderFactory(nullptr); }

  template <class Player>
  Player* Make(const std::string& clip) {
    panel = app.scene().CreateObject("video");
    panel->SetActive(false);
    auto* p = panel->AddComponent<Player>();
    p->videoToPlay = clip;
    p->loadingObj = app.scene().CreateObject("loading", panel);
    p->image = app.scene().CreateObject("surface", panel)->AddComponent<engine::RawImage>();
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(1.f / 60.f);
  }
  bool Loading(const game::VideoPanelPlayer* p) const { return p->loadingObj->activeSelf(); }
  bool Showing(const game::VideoPanelPlayer* p) const {
    return p->image->gameObject().activeSelf();
  }

  engine::Application app;
  engine::GameObject* panel = nullptr;
  std::map<std::string, int> tries, opened;
};

TEST_F(VideoPanelPlayerTest, GuidePreparesUnderTheIndicatorThenLoopsMuted) {
  auto* guide = Make<game::GuideVideoPlayer>("slow-guide");
  panel->SetActive(true);
  EXPECT_TRUE(Loading(guide));
  EXPECT_FALSE(Showing(guide));
  ASSERT_NE(guide->videoPlayer, nullptr);
  EXPECT_EQ(guide->videoPlayer->audioOutputMode, engine::VideoPlayer::AudioOutput::None);
  Frames(3);  // prepared on the third try
  EXPECT_FALSE(Loading(guide));
  EXPECT_TRUE(Showing(guide));
  EXPECT_TRUE(guide->videoPlayer->isPlaying());
  EXPECT_NE(guide->image->texture, nullptr);
  EXPECT_EQ(guide->image->texture, guide->videoPlayer->texture());
  // 0.3 s of clip, then the routine starts again and prepares it anew.
  Frames(30);
  EXPECT_EQ(opened["slow-guide"], 2);
  Frames(120);
  EXPECT_GE(opened["slow-guide"], 4);
}

TEST_F(VideoPanelPlayerTest, AClipThatIsReadyPlaysInTheSameFrame) {
  auto* promo = Make<game::PromoteVideoPlayer>("ready");
  panel->SetActive(true);
  EXPECT_FALSE(Loading(promo));
  EXPECT_TRUE(Showing(promo));
  EXPECT_EQ(promo->videoPlayer->audioOutputMode, engine::VideoPlayer::AudioOutput::Direct);
}

TEST_F(VideoPanelPlayerTest, AClipNeverPreparedKeepsTheIndicatorUp) {
  auto* guide = Make<game::GuideVideoPlayer>("never");
  panel->SetActive(true);
  Frames(300);
  EXPECT_TRUE(Loading(guide));
  EXPECT_FALSE(Showing(guide));
  EXPECT_EQ(tries["never"], 301);  // asked at once, then once a frame
}

TEST_F(VideoPanelPlayerTest, HiddenDuringPreparationAndShownAgainKeepsThePlayer) {
  struct Case {
    bool isGuide;
    const char* clipAfter;  // the clip the player holds once shown again
  } cases[] = {{true, "slow-a"}, {false, "slow-b"}};
  for (const auto& c : cases) {
    game::VideoPanelPlayer* p =
        c.isGuide ? static_cast<game::VideoPanelPlayer*>(Make<game::GuideVideoPlayer>("slow-a"))
                  : Make<game::PromoteVideoPlayer>("slow-a");
    panel->SetActive(true);
    engine::VideoPlayer* first = p->videoPlayer;
    panel->SetActive(false);
    EXPECT_TRUE(p->isClose);
    const int before = tries["slow-a"];
    Frames(5);  // the hidden routine stopped: no tries while hidden
    EXPECT_EQ(tries["slow-a"], before);
    p->videoToPlay = "slow-b";
    panel->SetActive(true);
    EXPECT_FALSE(p->isClose);
    EXPECT_EQ(p->videoPlayer, first);
    EXPECT_EQ(p->videoPlayer->clip, c.clipAfter) << (c.isGuide ? "guide" : "promotion");
    EXPECT_TRUE(Loading(p));
    panel->SetActive(false);
    tries.clear();
    opened.clear();
  }
}

}  // namespace
