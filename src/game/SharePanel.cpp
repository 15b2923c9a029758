/*
 * Builds the share text, hands it to the application's share sheet and logs both the click and the
 * later outcome. The outcome arrives through a callback that may come after the panel is gone.
 */
#include "game/SharePanel.h"

#include "engine/Application.h"
#include "engine/Localization.h"
#include "game/GamePlay.h"
#include "game/Helper.h"

namespace game {

namespace {
#ifdef _WIN32
// The share text uses the platform's own line ending.
constexpr const char* kLineSeparator = "\r\n";
#else
constexpr const char* kLineSeparator = "\n";
#endif
}  // namespace

void SharePanel::NoBtnClick() {
  if (GamePlay* gp = links.Play(); gp && owner()) gp->ClosePanel(owner());
}

std::string SharePanel::ShareText() const {
  const std::string name = engine::Localization::Term("App_Name");
  const std::string nl = kLineSeparator;
  return name + nl + nl + "Play Store: " + playStoreURL + nl + nl + "App Store: " + appStoreURL;
}

void SharePanel::ShareContentShareBtnClick() {
  const std::string name = engine::Localization::Term("App_Name");
  // An exception from the sheet is swallowed, so the click is still logged and the panel still
  // closes.
  try {
    if (engine::Application* app = engine::Application::Current())
      app->shareSheet().Share(
          {name, name, ShareText()},
          [alive = weak_from_this(), this](engine::ShareResult result, const std::string& target) {
            // The weak pointer guards the raw this: an answer for a destroyed panel is dropped.
            if (!alive.expired()) ShareResultCallback(result, target);
          });
  } catch (...) {
  }
  Helper::LogCustomEvent(kShareClickEvent);
  NoBtnClick();
}

void SharePanel::ShareResultCallback(engine::ShareResult result,
                                     const std::string& /*shareTarget*/) {
  Helper::LogCustomEvent(std::string(kSharedResultEvent) + engine::ToString(result));
}

}  // namespace game
