#include "game/KeyboardPlay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Application.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/Pictures.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/Helper.h"
#include "game/LevelCell.h"

namespace game {

namespace {

constexpr float kRingMargin = 22;             // design pixels around a focused button
const engine::Vec2 kHighlightSize{150, 156};  // board units, a tile is 125 x 130
constexpr int kHighlightOrder = 2000;         // above a lifted tile (1000)

bool AnyKey(const engine::Input& in, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return in.GetKeyDown(n); });
}

// The arrow pressed in this frame as a direction in world units (y up).
engine::Vec2 ArrowOf(const engine::Input& in) {
  if (in.GetKeyDown("left")) return {-1, 0};
  if (in.GetKeyDown("right")) return {1, 0};
  if (in.GetKeyDown("up")) return {0, 1};
  if (in.GetKeyDown("down")) return {0, -1};
  return {};
}

}  // namespace

int KeyboardPlay::NearestInDirection(const std::vector<engine::Vec2>& points, engine::Vec2 from,
                                     engine::Vec2 dir) {
  int best = -1;
  bool bestInCone = false;
  float bestScore = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < points.size(); ++i) {
    const engine::Vec2 d = points[i] - from;
    const float along = d.x * dir.x + d.y * dir.y;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    if (along <= 1e-3f) continue;  // behind, beside or at the same place
    const bool inCone = across <= along;
    // Off to the side counts double, so the next one in line wins over a nearer diagonal.
    const float score = along + 2 * across;
    if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
      best = static_cast<int>(i);
      bestInCone = inCone;
      bestScore = score;
    }
  }
  return best;
}

engine::Button* KeyboardPlay::FocusedButton() const {
  auto obj = focus_.lock();
  if (!obj) return nullptr;
  return obj->GetComponent<engine::Button>();
}

void KeyboardPlay::Rest(bool isResting) {
  enabled = !isResting;
  if (!isResting) return;
  isKeyMode_ = false;
  HideAll();
}

void KeyboardPlay::Update() {
  engine::Application& app = engine::App();
  const engine::Input& in = app.input();
  // The play controller counts from its start, which comes before this step.
  GamePlay* gp = gamePlay && gamePlay->started() ? gamePlay : nullptr;
  if (!gp) {
    isKeyMode_ = false;
    HideAll();
    return;
  }
  if (in.GetMouseButtonDown()) {
    isKeyMode_ = false;
    HideAll();
  }
  const engine::Vec2 dir = ArrowOf(in);
  const bool isArrow = dir.x != 0 || dir.y != 0;
  const bool isTab = in.GetKeyDown("tab");
  const bool isEnter = AnyKey(in, {"return", "enter"});
  const bool wasKeyMode = isKeyMode_;
  if (isArrow || isTab || isEnter) isKeyMode_ = true;

  const GameData* gd = root.get();
  const bool isBoard = std::string_view(gp->CurrentScreenName()) == "play" &&
                       !gp->currentBringDownPanelType && gp->OverlayNames().empty() &&
                       !GameData::isShowingAd && !(gp->skinPanel && gp->skinPanel->activeSelf());
  // A focused button keeps the keys until it goes or Tab leaves it.
  engine::Button* focused = FocusedButton();
  if (focused && !(focused->gameObject().activeInHierarchy() && focused->interactable)) {
    focus_.reset();
    focused = nullptr;
  }
  if (isBoard && !focused) {
    // On the board Tab goes to the play screen's buttons; the arrows and
    // Enter work the tiles, and so does Space while the highlight shows.
    if (isTab) {
      ButtonWork(true, {}, false);
    } else {
      const bool isPick = wasKeyMode && (isEnter || in.GetKeyDown("space"));
      BoardWork(*gp, wasKeyMode ? dir : engine::Vec2{}, isPick);
      if (gd && gd->gameState == GameState::Playing) {
        if (in.GetKeyDown("u")) PressBooster(0);
        if (in.GetKeyDown("h")) PressBooster(1);
        if (in.GetKeyDown("s")) PressBooster(2);
      }
    }
  } else {
    if (tileHighlight) tileHighlight->SetActive(false);
    // The level map scrolls with the arrows; Tab walks its cells.
    const bool isMap = std::string_view(gp->CurrentScreenName()) == "levelSelect" && !isBoard &&
                       !gp->currentBringDownPanelType && gp->OverlayNames().empty();
    if (isTab || (isArrow && !isMap) || isEnter)
      ButtonWork(isTab, isMap ? engine::Vec2{} : dir, isEnter);
  }
  ShowFocus(isKeyMode_ ? FocusedButton() : nullptr);
}

std::vector<GameTile*> KeyboardPlay::FreeTiles(const GamePlay& gp) const {
  std::vector<GameTile*> out;
  for (const auto& [key, ref] : gp.gameTileDic)
    if (GameTile* t = ref.get(); t && t->PileCnt() == 0 && t->gameObject().activeInHierarchy())
      out.push_back(t);
  // A stable order, whatever the map's: the same keys always pick the same tile.
  std::sort(out.begin(), out.end(), [](const GameTile* a, const GameTile* b) {
    return std::tie(a->layer, a->column, a->row) < std::tie(b->layer, b->column, b->row);
  });
  return out;
}

void KeyboardPlay::BoardWork(GamePlay& gp, engine::Vec2 dir, bool isPick) {
  GameTile* tile = highlighted_.get();
  std::vector<GameTile*> free = FreeTiles(gp);
  const bool isStillFree = tile && std::find(free.begin(), free.end(), tile) != free.end();
  if (!isKeyMode_ || free.empty()) {
    if (tileHighlight) tileHighlight->SetActive(false);
    if (!isStillFree) highlighted_.reset();
    return;
  }
  std::vector<engine::Vec2> at;
  at.reserve(free.size());
  for (GameTile* t : free) at.push_back(t->gameObject().localPosition.xy());
  if (!isStillFree) {
    // The tile left or was covered (or none was chosen yet): the free tile
    // nearest to where the highlight was, else nearest to the board's middle.
    engine::Vec2 from = lastTilePos_;
    if (!hasLastTilePos_) {
      engine::Vec2 sum;
      for (const engine::Vec2& p : at) sum = sum + p;
      from = sum * (1.f / static_cast<float>(at.size()));
    }
    size_t best = 0;
    for (size_t i = 1; i < at.size(); ++i)
      if ((at[i] - from).Length() < (at[best] - from).Length()) best = i;
    tile = free[best];
  } else if (dir.x != 0 || dir.y != 0) {
    const int next = NearestInDirection(at, tile->gameObject().localPosition.xy(), dir);
    if (next >= 0) tile = free[static_cast<size_t>(next)];
  }
  highlighted_ = tile->gameObject().RefOf(tile);
  lastTilePos_ = tile->gameObject().localPosition.xy();
  hasLastTilePos_ = true;
  if (isPick) gp.PickTileByKey(tile);

  if (!tileHighlight && gp.tileContainer) {
    tileHighlight = engine::App().scene().CreateObject("KeyHighlight", gp.tileContainer);
    auto* sr = tileHighlight->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Pictures::Get(kPicture);
    sr->size = kHighlightSize;
    sr->sortingLayerName = "tile";
    sr->sortingOrder = kHighlightOrder;
  }
  if (!tileHighlight) return;
  // The highlight rides on its tile, through the fly-in and the lift.
  GameTile* shown = highlighted_.get();
  if (!shown) {
    tileHighlight->SetActive(false);
    return;
  }
  const engine::Vec3 p = shown->gameObject().localPosition;
  tileHighlight->localPosition = {p.x, p.y, 0};
  const float pulse =
      1.f +
      0.035f * std::sin(static_cast<float>(engine::App().time().realtimeSinceStartup()) * 5.f);
  const engine::Vec3 s = shown->gameObject().localScale;
  tileHighlight->localScale = {s.x * pulse, s.y * pulse, 1};
  // Drawn with its tile: over a tutorial's mask when the tutorial lifts the tile above it.
  if (auto* sr = tileHighlight->GetComponent<engine::SpriteRenderer>(); sr && shown->tileSp)
    sr->sortingLayerName = shown->tileSp->sortingLayerName;
  tileHighlight->SetActive(true);
}

void KeyboardPlay::ButtonWork(bool isTab, engine::Vec2 dir, bool isPress) {
  engine::Application& app = engine::App();
  std::vector<engine::PressableButton> buttons = engine::PressableButtons(app);
  // A locked level on the map answers a press with a shake, but is no stop for the keys.
  std::erase_if(buttons, [](const engine::PressableButton& b) {
    const auto* cell = b.button->GetComponent<LevelCell>();
    return cell && cell->isLock;
  });
  engine::Button* focused = FocusedButton();
  auto index = std::find_if(buttons.begin(), buttons.end(),
                            [&](const engine::PressableButton& b) { return b.button == focused; });
  if (index == buttons.end()) focused = nullptr;
  if (isPress) {
    if (focused) {
      focused->Click();
      return;
    }
    // Enter before any focus chooses the first button; the next Enter presses it.
  }
  if (buttons.empty()) {
    focus_.reset();
    return;
  }
  engine::Button* next = nullptr;
  if (!focused) {
    // The main button of what shows (Play, Resume, Next...), else the first one.
    const auto main =
        std::find_if(buttons.begin(), buttons.end(),
                     [](const engine::PressableButton& b) { return b.button->isKeyDefault; });
    next = (main != buttons.end() ? *main : buttons.front()).button;
  } else if (isTab) {
    const size_t i = static_cast<size_t>(index - buttons.begin()) + 1;
    // On the play screen Tab past the last button goes back to the board.
    const bool toBoard = i == buttons.size() && gamePlay && gamePlay->started() &&
                         std::string_view(gamePlay->CurrentScreenName()) == "play" &&
                         !gamePlay->currentBringDownPanelType;
    next = toBoard ? nullptr : buttons[i % buttons.size()].button;
  } else if (dir.x != 0 || dir.y != 0) {
    std::vector<engine::Vec2> at;
    at.reserve(buttons.size());
    for (const auto& b : buttons) at.push_back({b.centre.x, -b.centre.y});  // y up, as dir
    const int i = NearestInDirection(at, {index->centre.x, -index->centre.y}, dir);
    next = i >= 0 ? buttons[static_cast<size_t>(i)].button : focused;
  } else {
    next = focused;
  }
  if (next)
    focus_ = next->gameObject().weak_from_this();
  else
    focus_.reset();
}

void KeyboardPlay::ShowFocus(engine::Button* button) {
  engine::GameObject* ring = FocusRing();
  if (!button) {
    if (ring) ring->SetActive(false);
    return;
  }
  if (!ring) {
    // The ring is the button's last child: it slides, scales and fades with it.
    ring = engine::App().scene().CreateObject("KeyFocus", &button->gameObject());
    auto* img = ring->AddComponent<engine::Image>();
    img->sprite = engine::Pictures::Get(kPicture);
    img->type = engine::Image::Type::Sliced;
    ring_ = ring->weak_from_this();
  } else if (ring->parent() != &button->gameObject()) {
    ring->SetParent(&button->gameObject(), false);
  }
  engine::Rect r{-button->size.x / 2, -button->size.y / 2, button->size.x, button->size.y};
  if (const auto* rt = button->GetComponent<engine::RectTransform>()) r = rt->rect();
  ring->localPosition = {r.x + r.width / 2, r.y + r.height / 2, 0};
  ring->localScale = {1, 1, 1};
  if (auto* img = ring->GetComponent<engine::Image>())
    img->size = {r.width + 2 * kRingMargin, r.height + 2 * kRingMargin};
  ring->SetActive(true);
}

void KeyboardPlay::HideAll() {
  if (tileHighlight) tileHighlight->SetActive(false);
  focus_.reset();
  ShowFocus(nullptr);
}

void KeyboardPlay::PressBooster(int type) {
  // As a pointer would: only when nothing lies over the booster's button.
  for (const engine::PressableButton& b : engine::PressableButtons(engine::App()))
    if (b.button->HasHandler("PropBtnClick", type)) {
      b.button->Click();
      return;
    }
}

}  // namespace game
