#include "game/GameUI.h"

#include <string>

#include "engine/Application.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/Helper.h"
#include "game/Res.h"
#include "game/Tutorial.h"

namespace game {

GameUI::~GameUI() {
  if (Helper::GUI == this) Helper::GUI = nullptr;
}

void GameUI::Awake() {
  Helper::GUI = this;
}

int GameUI::GetStarNum(float value) {
  if (value >= kThreeStars) return 3;
  if (value > kTwoStars) return 2;
  if (value > kOneStar) return 1;
  return 0;
}

void GameUI::StarProgress(float value) {
  starProgress = value;
  if (starProgressBarRect) starProgressBarRect->size.x = value * kStarBarWidth;
  const int starNum = GetStarNum(value);
  if (GameData::instance) GameData::instance->currentLvStarNum = starNum;
  for (int i = 0; i < static_cast<int>(startArr.size()); ++i) {
    engine::GameObject* icon = startArr[i];
    if (!icon) continue;
    const bool isShown = i < starNum;
    const char* mark = isShown ? kShownMark : kHiddenMark;
    if (icon->name == mark) continue;
    icon->name = mark;
    if (isShown)
      engine::DOScale(icon, engine::Vec3{1, 1, 1}, 0.2f)->SetEase(engine::Ease::OutBack);
    else
      engine::DOScale(icon, engine::Vec3{0, 0, 0}, 0.2f)->SetEase(engine::Ease::InBack);
  }
}

std::string GameUI::GetScoreUnitText(int score, int hit) {
  if (hit >= 2) return "<size=40>" + std::to_string(hit) + " Hit</size>\n" + std::to_string(score);
  return std::to_string(score);
}

void GameUI::ShowScoreUnitAt(engine::Vec2 pos, int score, int hit) {
  const Res* res = Helper::RS();
  if (!res || !res->scoreUnitPrefab || !scoreUnitContainer) return;
  engine::GameObject* unit =
      engine::App().scene().Instantiate(*res->scoreUnitPrefab, scoreUnitContainer);
  unit->SetActive(true);
  const GameData* gd = Helper::GD();
  const GamePlay* gp = Helper::GP;
  if (gd && (gd->currentLv == 1 || gd->currentLv == 2) && gp && gp->tutorial &&
      gp->tutorial->isOnTutorialMode) {
    auto* canvas = unit->GetComponent<engine::Canvas>();
    if (!canvas) canvas = unit->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = Tutorial::kTutorialLayer;
  }
  unit->SetPosition(engine::Vec3{pos.x, pos.y, 0});
  unit->localPosition.z = 0;
  if (auto* tx = unit->GetComponentInChildren<engine::Text>(true))
    tx->text = GetScoreUnitText(score, hit);
}

void GameUI::RefreshPropBtnLabel() {
  for (int t = 0; t < 3; ++t) SetPropTx(t);
}

void GameUI::SetPropTx(int /*propType*/) {
  // The booster buttons and their badges come with the booster stock.
}

void GameUI::SetTileCntTx(int count) {
  tileCnt = count;
  if (tileCntTx) tileCntTx->text = std::to_string(count);
}

}  // namespace game
