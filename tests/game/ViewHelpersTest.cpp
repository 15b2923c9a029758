// The language outline and the visibility detector of the how-to-play pages.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/Localization.h"
#include "engine/ui/Widgets.h"
#include "game/LanguageOutLineAdjuster.h"
#include "game/VIsibleDetector.h"

namespace gametest {
namespace {

class ViewHelpersTest : public PlayFixture {
 protected:
  void TearDown() override {
    engine::Localization::SetTables({}, {});
    PlayFixture::TearDown();
  }
};

TEST_F(ViewHelpersTest, OnlyEnglishItselfTurnsTheOutlineOff) {
  const std::pair<const char*, bool> cases[] = {{"en", false}, {"en-US", true}, {"en_GB", true},
                                                {"EN", true},  {"fr", true},    {"zh", true}};
  for (auto& [code, kept] : cases) {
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
  bg->SetActive(false);
  auto* detector = o->AddComponent<game::VIsibleDetector>();
  detector->bg = bg;
  Step();
  EXPECT_TRUE(bg->activeSelf());
  o->localPosition = {100, 0, 0};  // far beside the camera's view
  Step();
  EXPECT_FALSE(bg->activeSelf());
  o->localPosition = {0, 9.9f, 0};  // its lower half reaches into the view's top edge
  Step();
  EXPECT_TRUE(bg->activeSelf());
  o->SetActive(false);
  Step();
  EXPECT_FALSE(bg->activeSelf());
}

TEST_F(ViewHelpersTest, HowToPlayPagesCarryTheOutlineAndTheGlow) {
  engine::GameObject* page = gp->howToPlayPanel->FindDeep("Page0");
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->Find("message")->GetComponent<game::LanguageOutLineAdjuster>(), nullptr);
  auto* detector = page->Find("icon")->GetComponent<game::VIsibleDetector>();
  ASSERT_NE(detector, nullptr);
  EXPECT_EQ(detector->bg, page->Find("iconGlow"));
}

}  // namespace
}  // namespace gametest
