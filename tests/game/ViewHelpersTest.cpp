// The language outline, the visibility detector and the pictures of the
// how-to-play pages.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/Localization.h"
#include "engine/render/DrawList.h"
#include "engine/render/Pictures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"
#include "game/GuideVideoPlayer.h"
#include "game/HowToPlayPanel.h"
#include "game/LanguageOutLineAdjuster.h"
#include "game/VIsibleDetector.h"

namespace gametest {
namespace {

// The tests here drive view components inside the running play scene. Each one builds objects or
// finds them in the how-to-play panel, advances whole frames with Step or RunFor, and then reads
// what the components did to enabled flags, active states and textures. A component's effect can
// be read only after a frame has passed, so a step stands between a change and its check. The two
// tests of the open panel start play and press help first. The language tables are shared by the
// whole program and are reset after each test.
class ViewHelpersTest : public PlayFixture {
 protected:
  void TearDown() override {
    // The tables are static and would outlast this test's application, so a language set here
    // would reach the next test.
    engine::Localization::SetTables({}, {});
    PlayFixture::TearDown();
  }
};

TEST_F(ViewHelpersTest, OnlyEnglishItselfTurnsTheOutlineOff) {
  const std::pair<const char*, bool> cases[] = {{"en", false}, {"en-US", true}, {"en_GB", true},
                                                {"EN", true},  {"fr", true},    {"zh", true}};
  for (auto& [code, kept] : cases) {
    // The language is in place before the component is added, because the choice falls in the
    // first step. The match is exact and minds case: "en" starts with the outline on and must end
    // with it off, while "en-US" and "EN" start off and must be switched on.
    engine::Localization::SetTables({}, {}, code);
    engine::GameObject* o = app->scene().CreateObject("label");
    o->AddComponent<engine::Text>();
    auto* outline = o->AddComponent<engine::Outline>();
    outline->enabled = !kept;  // the opposite, so the choice shows
    o->AddComponent<game::LanguageOutLineAdjuster>();
    Step();
    EXPECT_EQ(outline->enabled, kept) << code;
    // Decided once: a later change of language leaves it.
    engine::Localization::SetTables({}, {}, kept ? "en" : "fr");
    // The language now asks for the other result: a kept outline meets "en", and the one turned
    // off meets "fr". A component that decided again each frame would flip here.
    Step();
    EXPECT_EQ(outline->enabled, kept) << code;
  }
  // Without an outline effect there is nothing to do.
  engine::GameObject* plain = app->scene().CreateObject("plain");
  plain->AddComponent<game::LanguageOutLineAdjuster>();
  Step();
  EXPECT_EQ(plain->GetComponent<engine::Outline>(), nullptr);
}

TEST_F(ViewHelpersTest, TheBackgroundShowsOnlyWhileThePictureIsOnScreen) {
  engine::GameObject* o = app->scene().CreateObject("picture");
  o->AddComponent<engine::Image>()->size = {1, 1};  // world units: no canvas above
  engine::GameObject* bg = app->scene().CreateObject("bg");
  // Starts hidden, so the first check proves that the detector switched it on.
  bg->SetActive(false);
  auto* detector = o->AddComponent<game::VIsibleDetector>();
  detector->bg = bg;
  Step();
  EXPECT_TRUE(bg->activeSelf());
  o->localPosition = {100, 0, 0};  // far beside the camera's view
  Step();
  EXPECT_FALSE(bg->activeSelf());
  // With a height of 1 about its centre the picture spans 9.4 to 10.4, so partial overlap with the
  // view has to count as visible. The step before left the background off, so it must also come
  // back.
  o->localPosition = {0, 9.9f, 0};  // its lower half reaches into the view's top edge
  Step();
  EXPECT_TRUE(bg->activeSelf());
  // The background is not a child of the picture and would stay on screen by itself; the detector
  // has to hide it even when its own object is switched off.
  o->SetActive(false);
  Step();
  EXPECT_FALSE(bg->activeSelf());
}

TEST_F(ViewHelpersTest, HowToPlayPagesCarryTheOutlineAndTheClipFrame) {
  engine::GameObject* page = gp->howToPlayPanel->FindDeep("Page0");
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->Find("message")->GetComponent<game::LanguageOutLineAdjuster>(), nullptr);
  auto* detector = page->Find("clip")->GetComponent<game::VIsibleDetector>();
  ASSERT_NE(detector, nullptr);
  // Compared by address: the detector must drive the frame of its own page, not a frame of the
  // same name on another page.
  EXPECT_EQ(detector->bg, page->Find("clipFrame"));
}

TEST_F(ViewHelpersTest, TheHowToPlayPanelLoopsItsRecordedClipsMuted) {
  Play();
  gp->HelpBtnClick();
  Step(3);
  auto* how = gp->howToPlayPanel->GetComponent<game::HowToPlayPanel>();
  ASSERT_NE(how, nullptr);
  // An assertion that stops the test, since the first entry is used right below.
  ASSERT_EQ(how->sceneArr.size(), 4u);
  engine::GameObject* page = how->sceneArr[0];
  auto* guide = page->Find("clipPlayer")->GetComponent<game::GuideVideoPlayer>();
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(guide->videoPlayer, nullptr);
  EXPECT_EQ(guide->videoPlayer->audioOutputMode, engine::VideoPlayer::AudioOutput::None);
  EXPECT_FALSE(guide->loadingObj->activeSelf());
  EXPECT_TRUE(guide->image->gameObject().activeSelf());
  const engine::Sprite* first = guide->image->texture.get();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->pixels(), nullptr);
  EXPECT_EQ(first->pixels()->width, 360);
  // After this wait the earlier texture may be gone, so `first` serves only as an address to
  // compare and is not read again.
  RunFor(0.5);
  EXPECT_NE(guide->image->texture.get(), first);  // it plays on
  EXPECT_TRUE(page->Find("clipFrame")->activeSelf());
}

TEST_F(ViewHelpersTest, EachHowToPlayPageDrawsItsRuleBesideItsClip) {
  Play();
  gp->HelpBtnClick();
  RunFor(1.0);
  auto* how = gp->howToPlayPanel->GetComponent<game::HowToPlayPanel>();
  ASSERT_NE(how, nullptr);
  std::vector<const engine::Bitmap*> seen;
  for (size_t i = 0; i < how->sceneArr.size(); ++i) {
    SCOPED_TRACE(i);
    engine::GameObject* page = how->sceneArr[i];
    // Leaves exactly one page active, so the boxes measured below belong to this page alone.
    for (engine::GameObject* p : how->sceneArr) p->SetActive(p == page);
    RunFor(0.6);  // the clip's frame shows once its first picture is there
    engine::GameObject* picture = page->Find("picture");
    ASSERT_NE(picture, nullptr);
    const engine::Sprite* sprite = picture->GetComponent<engine::Image>()->sprite.get();
    EXPECT_EQ(sprite, engine::Pictures::Get("howto_" + std::to_string(i)).get());
    for (const engine::Bitmap* other : seen)
      EXPECT_NE(other->pixels, sprite->pixels()->pixels) << "a page repeats another's picture";
    seen.push_back(sprite->pixels());
    // Layout runs before the draw list is built, so that the boxes reflect the page just switched
    // on.
    engine::UpdateLayout(app->scene(), app->screen(), app->camera());
    engine::DrawList list;
    list.Build(app->scene(), app->screen(), app->camera());
    const auto drawn = list.ScreenBox(*picture), clip = list.ScreenBox(*page->Find("clipFrame"));
    const auto panel = list.ScreenBox(*gp->howToPlayPanel);
    ASSERT_TRUE(drawn && clip && panel);
    // Together with the next two checks this fixes the order from left to right: panel edge,
    // picture, clip, panel edge. In a panel 300 wide the clip needs at least 150, which leaves the
    // picture at most 150.
    EXPECT_LE(drawn->x + drawn->width, clip->x) << "the picture runs under the clip";
    EXPECT_GE(drawn->x, panel->x);
    EXPECT_LE(clip->x + clip->width, panel->x + panel->width);
    EXPECT_GE(clip->width, panel->width / 2) << "the clip takes at least half the panel's width";
  }
}

}  // namespace
}  // namespace gametest
