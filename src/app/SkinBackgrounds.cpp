/*
 * Makes skin backgrounds ready while a panel is open and releases the ones out of sight when it
 * closes. OnEnable turns the indices from choosable into picture names and holds the maker that
 * works on them; OnDisable has to end that maker before it releases anything.
 */
#include "app/SkinBackgrounds.h"

#include "engine/Application.h"
#include "engine/ui/Widgets.h"
#include "game/GameConstants.h"
#include "game/GameData.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/Res.h"
#include "game/editor/LevelEditor.h"

namespace app {

namespace {

// The backgrounds of a window of this shape, by skin index (as GameUI picks them).
const std::vector<engine::SpritePtr>* Backgrounds(const game::Res& res) {
  const engine::Screen& screen = engine::App().screen();
  const bool wide = screen.width >= screen.height && !res.skinWideSpArr.empty();
  return wide ? &res.skinWideSpArr : &res.skinSpArr;
}

}  // namespace

void SkinBackgroundsAhead::OnEnable() {
  // A run that never draws makes nothing ahead.
  const game::Res* res = game::Helper::RS();
  // Without choosable set there is nothing to ask, and calling an empty std::function would throw.
  if (!engine::Pictures::MakesAhead() || !res || !choosable) return;
  const std::vector<engine::SpritePtr>& all = *Backgrounds(*res);
  std::vector<std::string> names;
  for (int i : choosable())
    if (i >= 0 && i < static_cast<int>(all.size()) && all[i]) names.push_back(all[i]->name);
  maker_ = engine::Pictures::MakeAhead(names);
}

void SkinBackgroundsAhead::OnDisable() {
  maker_.reset();  // waits for the picture under way
  const game::Res* res = game::Helper::RS();
  if (!res) return;
  const game::GameUI* gui = game::Helper::GUI;
  const engine::SpritePtr shown = gui && gui->selectedBG ? gui->selectedBG->sprite : nullptr;
  // Both lists are walked because the window may have changed shape since OnEnable picked one of
  // them.
  for (const auto* list : {&res->skinSpArr, &res->skinWideSpArr})
    for (const engine::SpritePtr& s : *list)
      if (s && s != shown) s->Release();
}

std::vector<int> UnlockedSkins() {
  std::vector<int> out;
  const bool all = game::LevelEditor::IsEditorBuild() || !game::GameData::instance;
  const int lastLv = all ? 0 : game::Helper::GetLastLv();
  // A skin opens on reaching its level: with an unlock level of 10, lastLv 9 leaves it out and 10
  // lets it in.
  for (int i = 0; i < game::kSkinCount; ++i)
    if (all || lastLv >= game::GameData::SkinUnlockLevelArr[i]) out.push_back(i);
  return out;
}

}  // namespace app
