// The level select screen: its title, the star total, the back button, and
// the scrolling map whose container receives a level cell per level from the
// cell template built here.
#include <memory>

#include "app/LayoutKit.h"
#include "app/LevelMapLayout.h"
#include "app/PlayScreenBuilder.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ViewportCulling.h"
#include "game/ButtonSound.h"
#include "game/GamePlay.h"
#include "game/LevelCell.h"
#include "game/LevelScene.h"
#include "game/Res.h"

namespace app {

namespace {

using engine::GameObject;
using layout::AddButton;
using layout::AddPicture;
using layout::AddText;
using layout::Child;
namespace palette = layout::palette;

constexpr float kCell = LevelMapLayout::kCellSize;
constexpr float kStar = 50;
constexpr float kPointerRest = 96, kPointerSize = 64, kPointerBob = 12;
constexpr engine::Color kTrail{1.f, 0.96f, 0.86f, 0.85f};
constexpr engine::Color kNumberShadow{0.05f, 0.15f, 0.4f, 0.6f};
constexpr engine::Color kLockNumber{0.93f, 0.95f, 1.f, 0.95f};

// A child of a template under construction (templates live outside the scene).
GameObject* TemplateChild(GameObject* parent, const std::string& name, engine::Vec2 pos = {}) {
  auto o = std::make_shared<GameObject>(name);
  o->localPosition = {pos.x, pos.y, 0};
  GameObject* raw = o.get();
  o->SetParent(parent, false);
  return raw;
}

// One level cell: the road to the next cell under it, the cell's body with
// the mark of the level Play continues at, the number, three star places and
// the lock. Everything but the body and the empty stars starts hidden:
// LevelCell::SetLevelNum shows what the level's record says.
std::shared_ptr<GameObject> BuildLevelCellTemplate() {
  auto t = std::make_shared<GameObject>("LevelCell");
  GameObject* path = TemplateChild(t.get(), "path");
  AddPicture(path, "round_rect", {100, LevelMapLayout::kRoadWidth}, kTrail);

  GameObject* bg = TemplateChild(t.get(), "bg");
  AddPicture(bg, "level_cell", {kCell, kCell});
  auto* button = bg->AddComponent<engine::Button>();
  button->size = {kCell, kCell};
  bg->AddComponent<game::ButtonSound>();

  GameObject* current = TemplateChild(bg, game::LevelCell::kCurrentName);
  AddPicture(current, "level_cell_current", {kCell, kCell});
  current->SetActive(false);

  GameObject* number = TemplateChild(bg, game::LevelCell::kLvTxName, {0, 20});
  engine::Text* tx = AddText(number, "", 66, {kCell, 90});
  tx->bold = true;
  tx->outline = true;
  tx->outlineColor = kNumberShadow;
  tx->outlineWidth = 4;
  tx->shrinkToFit = true;
  number->SetActive(false);

  GameObject* stars = TemplateChild(bg, game::LevelCell::kStarContainerName, {0, -kCell * 0.34f});
  for (int i = 0; i < 3; ++i) {
    const engine::Vec2 at{(i - 1) * kStar * 0.95f, i == 1 ? -8.f : 4.f};
    AddPicture(TemplateChild(stars, game::LevelCell::kStarBGNames[i], at), "star_empty",
               {kStar, kStar});
    GameObject* star = TemplateChild(stars, game::LevelCell::kStarNames[i], at);
    AddPicture(star, "star", {kStar, kStar});
    star->SetActive(false);
  }
  stars->SetActive(false);

  // A locked level shows only this: a grey body with a padlock over the cell.
  GameObject* lock = TemplateChild(bg, game::LevelCell::kLockName);
  AddPicture(lock, "level_cell_lock", {kCell, kCell});
  // Its level's number, small under the padlock, so a long run of locks still
  // tells the player where on the map they are.
  engine::Text* lockNum = AddText(TemplateChild(lock, game::LevelCell::kLockNumName, {0, -50}), "",
                                  34, {kCell * 0.7f, 44}, kLockNumber);
  lockNum->bold = true;
  lockNum->shrinkToFit = true;
  lock->SetActive(false);

  bg->AddComponent<game::LevelCell>();
  return t;
}

}  // namespace

void BuildLevelScreen(engine::Scene& scene, UiLayers& ui) {
  game::GamePlay& gp = *ui.gamePlay;
  GameObject* screen = gp.levelScene;
  auto* levelScene = screen->AddComponent<game::LevelScene>();
  levelScene->links = ui.Links();

  // The scrolling map fills the screen below the header; its cells pass out of
  // sight at the header's lower edge.
  // It reaches the window's lower edge: cells leave the view there, not at a
  // line drawn above it.
  GameObject* scroll = layout::Stretched(scene, screen, "ScrollView", {30, 0, 30, 230});
  // Clear: the map lies on the skin itself (a veil over the whole list costs a
  // software frame a third of its time), and a drag in a gap still scrolls it.
  layout::AddImage(scroll, {1000, 1600}, {1, 1, 1, 0})->raycastTarget = true;
  GameObject* viewport = layout::Stretched(scene, scroll, "Viewport", {10, 0, 10, 0});
  viewport->AddComponent<engine::RectMask>();
  GameObject* content = Child(scene, viewport, "lvCellContainer");
  auto* rt = content->AddComponent<engine::RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  // The map glides as a whole: while it moves, it is drawn from strips.
  content->AddComponent<engine::CachedLayer>();
  content->AddComponent<LevelMapLayout>();
  auto* culling = content->AddComponent<engine::ViewportCulling>();
  culling->childSize = {kCell, kCell};
  // The road to the next cell and a shaking cell reach a row beyond the cell.
  culling->margin = LevelMapLayout::kRowStep;
  auto* list = viewport->AddComponent<engine::ScrollRect>();
  list->content = content->ref();
  list->horizontal = false;

  // The header over the map.
  GameObject* top = layout::Pinned(scene, screen, "TopAnchor", {0.5f, 1});
  AddPicture(Child(scene, top, "Header", {0, -115 + PlayLayout::kBarRise}), "topbar",
             {1600, 230 + 2 * PlayLayout::kBarRise});
  engine::Text* title = AddText(Child(scene, top, "Title", {0, -100}), layout::Tr("Levels"), 66,
                                {400, 110}, palette::kDarkText);
  title->bold = true;
  // The back button and the star total keep to the screen's edges, whatever its width.
  GameObject* right = layout::Pinned(scene, screen, "TopRight", {1, 1});
  GameObject* stars = Child(scene, right, "Stars", {-190, -100});
  AddPicture(Child(scene, stars, "star", {-100, 0}), "star", {62, 62});
  // Starts just right of the star whatever its length; a long total grows smaller.
  engine::Text* starTx =
      AddText(Child(scene, stars, "starTx", {47, 0}), "0/0", 42, {210, 80}, palette::kDarkText);
  starTx->bold = true;
  starTx->shrinkToFit = true;
  starTx->align = engine::Text::Align::Left;
  GameObject* left = layout::Pinned(scene, screen, "TopLeft", {0, 1});
  engine::Button* back =
      AddButton(scene, left, "BackBtn", {100, -100}, {130, 130}, "button_round_orange",
                "LevelSceneBackBtnClick", [&gp] { gp.LevelSceneBackBtnClick(); });
  layout::AddIcon(scene, &back->gameObject(), "back", 74);

  // Back to the level Play continues at, wherever the map was scrolled.
  GameObject* bottomRight = layout::Pinned(scene, screen, "BottomRight", {1, 0});
  engine::Button* current = AddButton(scene, bottomRight, "CurrentLevelBtn", {-110, 120},
                                      {130, 130}, "button_round_orange", "CurrentLevelBtnClick",
                                      [levelScene] { levelScene->CurrentLevelBtnClick(); });
  layout::AddIcon(scene, &current->gameObject(), "emoji_1f4cd", 70);

  // The pointer over the level to play next, bobbing. It stands on the cell's
  // upper edge and, at the top of its bob, stays below the stars of the cell
  // above (a row higher).
  GameObject* pointer = Child(scene, screen, "currentPointer", {0, kPointerRest});
  // A finger pointing down, drawn upright: a turned picture costs a software frame dearly.
  AddPicture(pointer, "emoji_1f447", {kPointerSize, kPointerSize})->preserveAspect = true;
  auto* bob = pointer->AddComponent<engine::TweenAnimation>();
  bob->kind = engine::TweenAnimation::Kind::LocalMove;
  bob->endValue = {0, kPointerRest + kPointerBob, 0};
  bob->duration = 0.55f;
  bob->loops = -1;
  bob->loopType = engine::LoopType::Yoyo;
  bob->ease = engine::Ease::InSine;
  pointer->SetActive(false);
  levelScene->currentPointer = pointer;

  levelScene->lvCellContainer = content;
  levelScene->starTx = starTx;
  levelScene->ViewportRectTransform = viewport;
  if (game::Res* res = game::Res::instance) res->levelCellPrefabs = BuildLevelCellTemplate();
}

}  // namespace app
