#include "game/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/GameTile.h"
#include "game/NeedClickObj.h"
#include "game/PadControls.h"

namespace game {

namespace {

using engine::Rect;

engine::DrawList DrawnNow() {
  engine::Application& app = engine::App();
  engine::DrawList list;
  list.Build(app.scene(), app.screen(), app.camera());
  return list;
}

float OverlapArea(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width);
  const float y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The part of the world the screen's safe area shows.
Rect VisibleWorld() {
  engine::Application& app = engine::App();
  const engine::Screen& s = app.screen();
  const Rect& safe = s.safeArea;
  const float top = static_cast<float>(s.height) - safe.y - safe.height;
  const engine::Vec2 lo = app.camera().ScreenToWorld({safe.x, top + safe.height}, s);
  const engine::Vec2 hi = app.camera().ScreenToWorld({safe.x + safe.width, top}, s);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The drawn boxes of the board's tiles still on it; only the uncovered ones
// when isFreeOnly.
std::vector<Rect> BoardTileBoxes(const engine::DrawList& list, engine::GameObject* board,
                                 bool isFreeOnly, const engine::GameObject* except = nullptr) {
  std::vector<Rect> out;
  if (!board) return out;
  std::vector<GameTile*> tiles;
  board->GetComponentsInChildren(tiles, false);
  for (const GameTile* t : tiles) {
    const engine::GameObject& obj = t->gameObject();
    if (t->isCollected || obj.isDestroyPending() || &obj == except) continue;
    if (isFreeOnly && t->PileCnt() != 0) continue;
    if (const std::optional<Rect> box = list.WorldBox(obj)) out.push_back(*box);
  }
  return out;
}

// The directions the hand can point from, seen from the target: above
// first, then beside, then the corners, below last.
constexpr float kDiag = 0.70710678f;
constexpr engine::Vec2 kSides[] = {{0, 1},         {-1, 0}, {1, 0},           {-kDiag, kDiag},
                                   {kDiag, kDiag}, {0, -1}, {-kDiag, -kDiag}, {kDiag, -kDiag}};

// The hand's turn for pointing from dir (its picture points up unturned).
float TurnFrom(engine::Vec2 dir) {
  return std::atan2(dir.x, -dir.y) * 180.f / engine::kPi;
}

// Half the width and height of the box a picture of half sizes `half` covers
// turned by `degrees`.
engine::Vec2 TurnedHalf(engine::Vec2 half, float degrees) {
  const float r = degrees * engine::kPi / 180.f;
  const float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
  return {c * half.x + s * half.y, s * half.x + c * half.y};
}

// A vector turned by `degrees` (counter-clockwise, y up).
engine::Vec2 Turned(engine::Vec2 v, float degrees) {
  const float r = degrees * engine::kPi / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The box a picture of half sizes `half` covers while its centre moves from
// `from` by `reach` towards dir.
Rect SweptBox(engine::Vec2 from, engine::Vec2 dir, engine::Vec2 half, float reach) {
  const engine::Vec2 a = from, b = from + dir * reach;
  const float x0 = std::min(a.x, b.x) - half.x, y0 = std::min(a.y, b.y) - half.y;
  const float x1 = std::max(a.x, b.x) + half.x, y1 = std::max(a.y, b.y) + half.y;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void Tutorial::AddNeedClickObj(engine::GameObject* obj) {
  if (obj) needClickObjsList.push_back(obj->ref());
}

void Tutorial::SetCaption(const std::string& term) {
  captionTerm_ = term;
}

void Tutorial::Reset() {
  isOnTutorialMode = true;
  if (tutorialMask) tutorialMask->SetActive(true);
  if (tutorialHand) tutorialHand->SetActive(true);
  if (tutorialCaption) tutorialCaption->SetActive(!captionTerm_.empty());
  ShowCaptionText();
  PlaceCaption();
  currentClickIndex = 0;
  swingTime_ = 0;
  nudgeLeft_ = 0;
}

std::string Tutorial::CaptionText() const {
  std::string text = engine::Localization::Term(captionTerm_);
  const engine::Input& input = engine::App().input();
  std::string glyphs;
  const engine::GameObject* obj = PointedObj();
  const engine::Button* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
  if (button && !button->handlers.empty() && button->handlers.front().name == "PropBtnClick" &&
      button->handlers.front().arg) {
    static constexpr const char* kBoosters[] = {"undo", "hint", "shuffle"};
    const int type = *button->handlers.front().arg;
    if (type >= 0 && type < 3) glyphs = ControlGlyph(input, kBoosters[type]);
  } else if (obj && obj->GetComponent<GameTile>()) {
    const std::string move = ControlGlyph(input, "move"), pick = ControlGlyph(input, "pick");
    if (!move.empty()) glyphs = move + " " + pick;
  } else if (obj) {
    glyphs = ControlGlyph(input, "pick");
  }
  if (!text.empty() && !glyphs.empty()) text += "  " + glyphs;
  return text;
}

void Tutorial::ShowCaptionText() {
  captionShown_ = CaptionText();
  if (captionTx) captionTx->text = captionShown_;
}

engine::GameObject* Tutorial::NextClickObj() {
  while (currentClickIndex < static_cast<int>(needClickObjsList.size())) {
    if (engine::GameObject* obj = needClickObjsList[currentClickIndex].get();
        obj && !obj->isDestroyPending())
      return obj;
    ++currentClickIndex;
  }
  return nullptr;
}

engine::GameObject* Tutorial::PointedObj() const {
  if (!isOnTutorialMode || currentClickIndex < 1 ||
      currentClickIndex > static_cast<int>(needClickObjsList.size()))
    return nullptr;
  engine::GameObject* obj = needClickObjsList[currentClickIndex - 1].get();
  return obj && !obj->isDestroyPending() ? obj : nullptr;
}

void Tutorial::PointAt(engine::GameObject& obj) {
  if (!obj.GetComponent<NeedClickObj>()) obj.AddComponent<NeedClickObj>();
  if (!tutorialHand) return;
  tutorialHand->localRotation = kHandRotation;
  tutorialHand->SetPosition(obj.position());
  PlaceHand(obj);
  // A tile tutorial points at the next tile before the tapped one leaves the
  // board: look again once it has gone and freed what it covered.
  isHandToPlace_ = true;
}

void Tutorial::PlaceHand(const engine::GameObject& obj) {
  const engine::Screen& screen = engine::App().screen();
  placedWidth_ = screen.width;
  placedHeight_ = screen.height;
  if (!handPicture || !tutorialHand) return;
  const float handScale = std::fabs(tutorialHand->lossyScale().y);
  if (handScale <= 0) return;
  // The fingertip rests on the target's centre and the hand reaches in from
  // one of eight sides: the first where, over its whole swing, it stays on
  // screen and off the caption and the tray, and covers the fewest free
  // tiles and other booster buttons (all dimmed, so covering them is allowed).
  const engine::DrawList list = DrawnNow();
  const engine::Vec2 centre = obj.position().xy();
  engine::Vec2 size{0, 0};  // the picture's size in the hand's units
  if (auto* img = handPicture->GetComponent<engine::Image>())
    size = {img->size.x * std::fabs(handPicture->localScale.x),
            img->size.y * std::fabs(handPicture->localScale.y)};
  const engine::Vec2 picture = size * (0.5f * handScale);  // half sizes, world units
  constexpr float kMust = 1000, kRather = 1;
  std::vector<std::pair<Rect, float>> keepClear;
  if (tutorialCaption && tutorialCaption->activeInHierarchy())
    if (const auto box = list.WorldBox(*tutorialCaption)) keepClear.emplace_back(*box, kMust);
  if (trayView)
    if (const auto box = list.WorldBox(*trayView)) keepClear.emplace_back(*box, kMust);
  for (const Rect& box : BoardTileBoxes(list, boardView, true, &obj))
    keepClear.emplace_back(box, kRather);
  if (boosterRow)
    for (const auto& child : boosterRow->children())
      if (child.get() != &obj)
        if (const auto box = list.WorldBox(*child)) keepClear.emplace_back(*box, kRather);
  const Rect view = VisibleWorld();
  const float swing = kBobReach * handScale, nudge = kNudgeReach * handScale;
  float bestScore = 0, bestTurn = kHandRotation;
  engine::Vec2 bestDir{0, 1}, bestRest;
  bool isFound = false;
  for (const engine::Vec2 dir : kSides) {
    const float turn = TurnFrom(dir);
    // From the right the picture is mirrored (below), and its fingertip with it.
    const float mirror = dir.x > 0 ? -1.f : 1.f;
    const engine::Vec2 rest{-mirror * kFingertip.x * size.x, -kFingertip.y * size.y};
    const engine::Vec2 at = centre + Turned(rest, turn) * handScale;
    const engine::Vec2 half = TurnedHalf(picture, turn);
    const Rect sweep = SweptBox(at, dir, half, swing + nudge);
    const Rect shown = SweptBox(at, dir, half, swing);
    float score = kMust * (shown.width * shown.height - OverlapArea(shown, view));
    for (const auto& [box, weight] : keepClear) score += weight * OverlapArea(sweep, box);
    if (!isFound || score < bestScore) {
      isFound = true;
      bestScore = score;
      bestRest = rest;
      bestTurn = turn;
      bestDir = dir;
    }
    if (score <= 0) break;
  }
  tutorialHand->localRotation = bestTurn;
  // From the right the picture is mirrored, so the hand still shows the same
  // side to the player as from the left (its thumb towards the top) instead
  // of turning over.
  const float width = std::fabs(handPicture->localScale.x);
  handPicture->localScale.x = bestDir.x > 0 ? -width : width;
  handRest_ = bestRest;
  handPicture->localPosition.x = handRest_.x;
  handPicture->localPosition.y = handRest_.y;
}

void Tutorial::PlaceCaption() {
  if (!tutorialCaption || !tutorialCaption->activeInHierarchy()) return;
  const engine::DrawList list = DrawnNow();
  const std::optional<Rect> card = list.WorldBox(*tutorialCaption);
  if (!card) return;
  const Rect view = VisibleWorld();
  std::optional<Rect> board;
  for (const Rect& box : BoardTileBoxes(list, boardView, false))
    board = board ? Union(*board, box) : box;
  const std::optional<Rect> tray = trayView ? list.WorldBox(*trayView) : std::nullopt;
  const std::optional<Rect> bar = topBarView ? list.WorldBox(*topBarView) : std::nullopt;
  const float viewTop = view.y + view.height;
  const float trayTop = tray ? tray->y + tray->height : view.y;
  const float barBottom = bar ? bar->y : viewTop;
  const float boardBottom = board ? board->y : barBottom;
  const float boardTop = board ? board->y + board->height : trayTop;
  // Just above the tray where the eye goes; else just under the top bar.
  // A board too tall for either: above the tray over the board's lowest
  // tiles (dimmed by the mask, and not to be taken while a button is asked
  // for), or under the bar when the target itself lies down there. Never
  // over the top bar: its level, score and stars stay readable.
  // The gap leaves room for the tray's tiles, which stand a little above it.
  const float half = card->height / 2, gap = half * 0.75f;
  float y = trayTop + gap + half;
  // A caption that stands beside the board and the tray (the wide screen's
  // side column) goes just under the top bar's card.
  auto apart = [&card](const std::optional<Rect>& r) {
    return !r.has_value() || card->x >= r->x + r->width || card->x + card->width <= r->x;
  };
  const bool isBeside = apart(board) && apart(tray);
  if (isBeside) {
    y = barBottom - gap - half;
  } else if (boardBottom - trayTop < card->height + 2 * gap) {
    if (barBottom - boardTop >= card->height + 2 * gap) {
      y = barBottom - gap - half;
    } else if (const engine::GameObject* target = PointedObj()) {
      const std::optional<Rect> aim = list.WorldBox(*target);
      const bool hidesTarget = aim && aim->y < y + half && aim->y + aim->height > y - half;
      if (hidesTarget) y = barBottom - gap - half;
    }
  }
  const engine::Vec3 at = tutorialCaption->position();
  tutorialCaption->SetPosition({at.x, at.y + y - (card->y + half), at.z});
}

void Tutorial::Update() {
  if (!isOnTutorialMode || !handPicture) return;
  // The keys or buttons follow the device the player turns to, and the step.
  if (!captionTerm_.empty() && CaptionText() != captionShown_) ShowCaptionText();
  // A resized window moves board, tray and buttons: place caption and hand
  // again once the new layout has been drawn.
  const engine::Screen& screen = engine::App().screen();
  if (screen.width != placedWidth_ || screen.height != placedHeight_) {
    if (isReplacing_) {
      isReplacing_ = false;
      placedWidth_ = screen.width;
      placedHeight_ = screen.height;
      PlaceCaption();
      isHandToPlace_ = true;
    } else {
      isReplacing_ = true;
    }
  }
  if (isHandToPlace_) {
    isHandToPlace_ = false;
    if (engine::GameObject* obj = PointedObj()) {
      tutorialHand->SetPosition(obj->position());
      PlaceHand(*obj);
    }
  }
  const float dt = engine::App().time().deltaTime();
  swingTime_ += dt;
  // Eases back along the finger and returns: the fingertip's rest on the
  // target is the nearest point.
  // Reduced motion: the hand rests at its place.
  const float swing = engine::ReducedMotion()
                          ? 0.f
                          : 0.5f - 0.5f * std::cos(2 * engine::kPi * swingTime_ / kBobPeriod);
  float nudge = 0;
  if (nudgeLeft_ > 0) {
    nudgeLeft_ = std::max(0.f, nudgeLeft_ - dt);
    const float phase = 1 - nudgeLeft_ / kNudgeTime;
    nudge = kNudgeReach * std::fabs(std::sin(2 * engine::kPi * phase)) * (1 - phase);
  }
  handPicture->localPosition.y = handRest_.y - (kBobReach * swing + nudge);
}

void Tutorial::Nudge() {
  if (!isOnTutorialMode) return;
  nudgeLeft_ = kNudgeTime;
  ++nudgeCnt_;
  // The answer to a press that missed: the target pulses and the caption
  // says its line again, with a pop of its card.
  auto pulse = [](engine::GameObject* obj, float peak) {
    if (!obj) return;
    engine::DOKill(obj, true);  // an earlier pulse ends at the rest size first
    const engine::Vec3 rest = obj->localScale;
    auto seq = engine::DOSequence();
    seq->SetLink(obj->weak_from_this());
    seq->Append(
        engine::DOScale(obj, engine::Vec3{rest.x * peak, rest.y * peak, rest.z}, kPulseTime * 0.4f)
            ->SetEase(engine::Ease::OutCubic));
    seq->Append(engine::DOScale(obj, rest, kPulseTime * 0.6f)->SetEase(engine::Ease::OutBack));
  };
  pulse(PointedObj(), kTargetPulse);
  if (tutorialCaption && tutorialCaption->activeInHierarchy()) {
    ShowCaptionText();
    pulse(tutorialCaption, kCaptionPulse);
  }
}

void Tutorial::ShowTutorial() {
  Reset();
  ClickWork();
}

void Tutorial::ClickWork() {
  engine::GameObject* obj = NextClickObj();
  if (!obj) {
    FinishTutorial();
    return;
  }
  PointAt(*obj);
  // The tile and everything drawn with it show above the mask.
  std::vector<engine::SpriteRenderer*> renderers;
  obj->GetComponentsInChildren(renderers, true);
  for (auto* r : renderers) r->sortingLayerName = kTutorialLayer;
  ++currentClickIndex;
}

void Tutorial::EndTutorial() {
  needClickObjsList.clear();
  if (tutorialMask) tutorialMask->SetActive(false);
  if (tutorialHand) tutorialHand->SetActive(false);
  if (tutorialCaption) tutorialCaption->SetActive(false);
  captionTerm_.clear();
  isOnTutorialMode = false;
  if (tutorialEndAct) {
    auto act = std::move(tutorialEndAct);
    tutorialEndAct = nullptr;
    act();
  }
}

void Tutorial::FinishTutorial() {
  EndTutorial();
}

void Tutorial::ShowTutorialUI() {
  Reset();
  engine::GameObject* obj = NextClickObj();
  if (!obj) {
    FinishTutorialUI();
    return;
  }
  PointAt(*obj);
  // The button draws, and takes presses, above the mask.
  engine::OverrideSorting(*obj, kTutorialLayer);
  ++currentClickIndex;
}

void Tutorial::FinishTutorialUI() {
  LowerButtons();
  EndTutorial();
}

void Tutorial::Abandon() {
  if (!isOnTutorialMode) return;
  LowerButtons();
  tutorialEndAct = nullptr;
  EndTutorial();
}

void Tutorial::LowerButtons() {
  for (auto& ref : needClickObjsList)
    if (engine::GameObject* obj = ref.get())
      if (auto* canvas = obj->GetComponent<engine::Canvas>()) obj->RemoveComponent(canvas);
}

}  // namespace game
