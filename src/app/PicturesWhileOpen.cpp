/*
 * Ties the making and releasing of large pictures to a panel's being open, through two callbacks
 * that KeepSkinBackgrounds fills in for skin panels. OnEnable restarts a frame count, Update
 * starts a maker once the count is reached, and OnDisable drops the maker before it releases
 * pictures.
 */
#include "app/PicturesWhileOpen.h"

#include "engine/Application.h"
#include "engine/ui/Widgets.h"
#include "game/GameConstants.h"
#include "game/GameData.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/Res.h"
#include "game/editor/LevelEditor.h"

namespace app {

void PicturesWhileOpen::OnEnable() {
  shownFrames_ = 0;
}

// maker_ doubles as the started flag. With kSettleFrames at 12, the first 11 calls return and the
// 12th can start the making.
void PicturesWhileOpen::Update() {
  // A run that never draws makes nothing ahead.
  if (maker_ || ++shownFrames_ < kSettleFrames || !ahead || !engine::Pictures::MakesAhead()) return;
  maker_ = engine::Pictures::MakeAhead(ahead());
}

void PicturesWhileOpen::OnDisable() {
  maker_.reset();  // waits for the picture under way
  if (!letGo) return;
  for (const engine::SpritePtr& s : letGo())
    if (s) s->Release();
}

std::vector<int> UnlockedSkins() {
  std::vector<int> out;
  // Without game data there is no progress to compare, so all skins count as unlocked and lastLv
  // goes unread.
  const bool all = game::LevelEditor::IsEditorBuild() || !game::GameData::instance;
  const int lastLv = all ? 0 : game::Helper::GetLastLv();
  for (int i = 0; i < game::kSkinCount; ++i)
    if (all || lastLv >= game::GameData::SkinUnlockLevelArr[i]) out.push_back(i);
  return out;
}

void KeepSkinBackgrounds(PicturesWhileOpen& p, std::function<std::vector<int>()> choosable) {
  p.ahead = [choosable = std::move(choosable)] {
    std::vector<std::string> names;
    const game::Res* res = game::Helper::RS();
    if (!res) return names;
    // The backgrounds of a window of this shape, as GameUI picks them.
    const engine::Screen& screen = engine::App().screen();
    // A square window counts as wide; with no wide pictures loaded, the tall ones serve.
    const bool wide = screen.width >= screen.height && !res->skinWideSpArr.empty();
    const std::vector<engine::SpritePtr>& all = wide ? res->skinWideSpArr : res->skinSpArr;
    for (int i : choosable())
      if (i >= 0 && i < static_cast<int>(all.size()) && all[i]) names.push_back(all[i]->name);
    return names;
  };
  p.letGo = [] {
    std::vector<engine::SpritePtr> out;
    const game::Res* res = game::Helper::RS();
    if (!res) return out;
    const game::GameUI* gui = game::Helper::GUI;
    // Stays null when no background is set, and then both lists are released whole.
    const engine::SpritePtr shown = gui && gui->selectedBG ? gui->selectedBG->sprite : nullptr;
    for (const auto* list : {&res->skinSpArr, &res->skinWideSpArr})
      for (const engine::SpritePtr& s : *list)
        if (s && s != shown) out.push_back(s);
    return out;
  };
}

}  // namespace app
