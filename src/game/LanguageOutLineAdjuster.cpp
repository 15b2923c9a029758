/*
 * Sets the outline's enabled flag once at start from the current language; without an outline it
 * does nothing.
 */
#include "game/LanguageOutLineAdjuster.h"

#include "engine/Localization.h"
#include "engine/ui/Widgets.h"

namespace game {

void LanguageOutLineAdjuster::Start() {
  auto* outline = gameObject().GetComponent<engine::Outline>();
  if (!outline) return;
  outline->enabled = KeepsOutline(engine::Localization::CurrentLanguage());
}

}  // namespace game
