// The share sheet's and the store review's own backends: the recording sheet,
// the desktop's clipboard sheet (on SDL's dummy video driver) and the desktop's
// review service without a store. Every answer comes in a later frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/services/ShareSheet.h"
#include "engine/services/StoreReview.h"

namespace {

using engine::ShareResult;

// Checks that the share sheets and the review service hand their answers over through the
// application's scheduler, so the tests step frames before reading them. Answers collects share
// results through a handler that captures this, so it must stay in place until the answer has
// come. The clipboard test also changes process-wide state, SDL's video system and the
// localization tables, and releases both before it ends.
struct Answers {
  std::vector<ShareResult> results;
  engine::ShareSheet::ResultHandler Handler() {
    return [this](ShareResult r, const std::string&) { results.push_back(r); };
  }
};

TEST(ShareSheet, OutcomeNames) {
  EXPECT_STREQ(engine::ToString(ShareResult::Unknown), "Unknown");
  EXPECT_STREQ(engine::ToString(ShareResult::Shared), "Shared");
  EXPECT_STREQ(engine::ToString(ShareResult::NotShared), "NotShared");
}

TEST(ShareSheet, RecordingSheetKeepsTheContentAndAnswersInALaterFrame) {
  engine::Application app;
  auto sheet = std::make_shared<engine::RecordingShareSheet>(app.scheduler());
  // Chosen before Share is called; the later answer carries this value.
  sheet->result = ShareResult::NotShared;
  Answers answers;
  sheet->Share({"T", "S", "text"}, answers.Handler());
  ASSERT_EQ(sheet->shared.size(), 1u);
  EXPECT_EQ(sheet->shared[0].text, "text");
  EXPECT_TRUE(answers.results.empty()) << "not while the sharing code still runs";
  app.Step(1.f / 60);
  app.Step(1.f / 60);
  // Comparing with a one-element vector also shows that two frames bring the answer once, not
  // twice.
  EXPECT_EQ(answers.results, std::vector<ShareResult>{ShareResult::NotShared});
}

TEST(ShareSheet, ClipboardSheetCopiesTheTextAndSaysSoInThePlayersLanguage) {
  // Must be set before the video system starts, since SDL picks its driver then; the 1 replaces a
  // value already in the environment.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  engine::Localization::SetTables({{engine::ClipboardShareSheet::kCopiedNotice, "Kopiert"}}, {},
                                  "de");
  engine::Application app;
  std::vector<std::string> notices;
  auto sheet = std::make_shared<engine::ClipboardShareSheet>(
      app.scheduler(), [&](const std::string& n) { notices.push_back(n); });
  Answers answers;
  sheet->Share({"T", "S", "Game\n\nPlay Store: https://a.example.com"}, answers.Handler());
  // No frame has run yet, so the copy and the notice happen inside Share and only the result
  // waits. SDL hands out an allocated string that the caller must free.
  char* copied = SDL_GetClipboardText();
  EXPECT_STREQ(copied, "Game\n\nPlay Store: https://a.example.com");
  SDL_free(copied);
  EXPECT_EQ(notices, std::vector<std::string>{"Kopiert"});
  app.Step(1.f / 60);
  app.Step(1.f / 60);
  EXPECT_EQ(answers.results, std::vector<ShareResult>{ShareResult::Shared});
  // Balances the init above, so the same sheet now meets a closed video system.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);

  // Without a video system there is no clipboard: not shared, and no notice.
  Answers failed;
  sheet->Share({"T", "S", "text"}, failed.Handler());
  app.Step(1.f / 60);
  app.Step(1.f / 60);
  EXPECT_EQ(failed.results, std::vector<ShareResult>{ShareResult::NotShared});
  EXPECT_EQ(notices.size(), 1u);
  engine::Localization::SetTables({}, {});
}

TEST(StoreReview, WithoutAStoreEveryRequestAnswersAnErrorInALaterFrame) {
  engine::Application app;
  auto store = std::make_shared<engine::NoStoreReview>(app.scheduler());
  std::optional<engine::ReviewFlowRequest> answer;
  // The request is copied into the optional, so an empty optional means that no callback has come
  // yet.
  store->RequestReviewFlow([&](const engine::ReviewFlowRequest& r) { answer = r; });
  EXPECT_FALSE(answer);
  app.Step(1.f / 60);
  app.Step(1.f / 60);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->errorCode, engine::NoStoreReview::kNoStoreError);
  // Holds the constant itself to a non-zero value, which the comparison above would not notice.
  EXPECT_NE(answer->errorCode, 0);
}

}  // namespace
