#include "game/GameUI.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/AudioSourcePlayer.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/Helper.h"
#include "game/KeyboardPlay.h"
#include "game/Res.h"
#include "game/Tutorial.h"
#include "game/TutorialLevels.h"

namespace game {

namespace {
// The blocks sit in holders placed at their anchor points, so the anchored
// position is the local position.
void SetAnchoredPosition(engine::GameObject* obj, engine::Vec2 p) {
  if (!obj) return;
  obj->localPosition.x = p.x;
  obj->localPosition.y = p.y;
}
}  // namespace

GameUI::~GameUI() {
  if (Helper::GUI == this) Helper::GUI = nullptr;
}

void GameUI::Awake() {
  Helper::GUI = this;
}

bool GameUI::IsTutorialMaskUp() const {
  const GameData* gd = links.root.get();
  const GamePlay* gp = links.Play();
  return gd && IsTileTutorialLv(gd->currentLv) && gp && gp->tutorial &&
         gp->tutorial->isOnTutorialMode;
}

void GameUI::Start() {
  if (const GameSaveData* save = links.Save()) CurrentSelectedBG(save->selectedBG);
}

void GameUI::Update() {
  engine::Application& app = engine::App();
  if (selectedBG && (app.screen().width >= app.screen().height) != isWideBG_) ShowBackground();
  if (!handImg) return;
  // While the keyboard's highlight is on the board, Space picks its tile instead.
  const KeyboardPlay* keys = links.Play() ? links.Play()->GetComponent<KeyboardPlay>() : nullptr;
  const bool isSpacePick =
      keys && keys->isKeyMode() && keys->tileHighlight && keys->tileHighlight->activeSelf();
  if (app.input().GetKeyDown("space") && !isSpacePick) handImg->SetActive(!handImg->activeSelf());
  if (handImg->activeSelf()) {
    const engine::Vec2 p = app.camera().ScreenToWorld(app.input().mousePosition(), app.screen());
    handImg->SetPosition(engine::Vec3{p.x, p.y, 0});
  }
}

void GameUI::InitUIs() {
  // The root may still be loading: everything here reads the record.
  engine::App().scheduler().WaitUntil(
      gameObject().weak_from_this(), [] { return GameData::instance != nullptr; },
      [this] {
        if (rateGameBtn) rateGameBtn->SetActive(true);
        for (engine::GameObject* o : uiArr)
          if (o) o->SetActive(true);
        for (int t = 0; t < static_cast<int>(propNumTxArr.size()); ++t) SetPropTx(t);
        const GameSaveData* save = links.Save();
        if (skinBtnAlert && save && Helper::GetLastLv() > 20 && !save->isClickSkinBtn)
          skinBtnAlert->SetActive(true);
        RefreshSoundAndMusicBtn();
        RefreshPlayBtnLevel();
        if (!GameData::instance->levelData) ShowNotice(engine::Localization::Term(kNoLevelsNotice));
      });
}

void GameUI::BannerRefresh() {
  SetAnchoredPosition(bottomPart, kBottomPartPos);
  SetAnchoredPosition(tilesContainer, kTilesContainerPos);
  SetAnchoredPosition(tilesCollectFrame, kTilesCollectFramePos);
}

void GameUI::ShowDarkBG(engine::GameObject* panel) {
  if (!darkBg || !panel || !panel->parent()) return;
  engine::GameObject& bg = darkBg->gameObject();
  if (bg.parent() != panel->parent()) bg.SetParent(panel->parent(), false);
  bg.SetSiblingIndex(0);
  bg.SetSiblingIndex(panel->GetSiblingIndex() - 1);
  bg.SetActive(true);
  if (darkBgTween) darkBgTween->Kill();
  engine::Image* img = darkBg;
  darkBgTween = engine::DOColor(
      darkBg->weak_from_this(), [img] { return img->color; },
      [img](engine::Color c) { img->color = c; }, engine::Color{0, 0, 0, kDarkAlpha},
      kDarkFadeTime);
}

void GameUI::CloseDarkBG() {
  if (!darkBg) return;
  if (darkBgTween) darkBgTween->Kill();
  engine::Image* img = darkBg;
  darkBgTween = engine::DOColor(
      darkBg->weak_from_this(), [img] { return img->color; },
      [img](engine::Color c) { img->color = c; }, engine::Color{0, 0, 0, 0}, kDarkFadeTime);
  darkBgTween->OnComplete([img] { img->gameObject().SetActive(false); });
}

void GameUI::RefreshSoundAndMusicBtn() {
  const GameSaveData* save = links.Save();
  if (!save) return;
  if (soundBtnImg) Helper::RefreshBtnImg(save->isSoundOn, soundBtnImg->gameObject().parent());
  if (musicBtnImg) Helper::RefreshBtnImg(save->isMusicOn, musicBtnImg->gameObject().parent());
}

void GameUI::RefreshPlayBtnLevel() {
  if (playBtnLvTx && links.Save()) playBtnLvTx->text = LevelLabelText(Helper::GetLastLv());
}

void GameUI::StartSceneSoundBtnClick() {
  Helper::FlipSoundSetting(soundBtnImg ? soundBtnImg->gameObject().parent() : nullptr);
}

void GameUI::StartSceneMusicBtnClick() {
  Helper::FlipMusicSetting(musicBtnImg ? musicBtnImg->gameObject().parent() : nullptr);
}

int GameUI::CurrentSelectedBG() const {
  const GameSaveData* save = links.Save();
  return save ? save->selectedBG : 0;
}

void GameUI::CurrentSelectedBG(int value) {
  const Res* res = Helper::RS();
  const int count = res ? static_cast<int>(res->skinSpArr.size()) : 0;
  // A negative index has no picture either.
  if (value >= count || value < 0) value = 0;
  if (GameSaveData* save = links.Save()) save->selectedBG = value;
  if (value < count) ShowBackground();
}

void GameUI::ShowBackground() {
  const Res* res = Helper::RS();
  if (!selectedBG || !res) return;
  const auto index = static_cast<size_t>(CurrentSelectedBG());
  if (index >= res->skinSpArr.size()) return;
  const engine::Screen& screen = engine::App().screen();
  isWideBG_ = screen.width >= screen.height;
  const bool hasWide = index < res->skinWideSpArr.size() && res->skinWideSpArr[index];
  const engine::SpritePtr& sprite =
      isWideBG_ && hasWide ? res->skinWideSpArr[index] : res->skinSpArr[index];
  selectedBG->sprite = sprite;
  auto* rt = selectedBG->GetComponent<engine::RectTransform>();
  if (rt && sprite && sprite->height > 0)
    rt->coverAspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
}

std::string GameUI::PaddedText(const char* term, int value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", digits, value);
  return engine::Localization::Format(term, buf);
}

std::string GameUI::LevelLabelText(int lv) {
  return PaddedText("Level2", lv, 2);
}

void GameUI::ShowScoreWork(engine::Text* levelTx, engine::Text* scoreTx, engine::Text* bestScoreTx,
                           engine::GameObject* newRecordBadge) {
  for (engine::Text* t : {levelTx, scoreTx, bestScoreTx})
    if (t) t->gameObject().SetActive(false);
  if (newRecordBadge) newRecordBadge->SetActive(false);
  GameData* gd = links.root.get();
  if (!gd) return;
  const int lv = gd->currentLv, score = gd->currentScore;
  auto show = [](engine::Text* t, const std::string& text) {
    if (!t) return;
    t->text = text;
    t->gameObject().SetActive(true);
  };
  show(levelTx, PaddedText("Level", lv, 2));
  show(scoreTx, PaddedText("Score", score, 5));
  GameSaveData* save = links.Save();
  int best = 0;
  if (save)
    if (auto it = save->bestScoreDic.find(lv); it != save->bestScoreDic.end()) best = it->second;
  show(bestScoreTx, PaddedText("Best Score", best, 5));
  if (!save || best >= score) return;
  save->bestScoreDic[lv] = score;
  if (bestScoreTx) bestScoreTx->text = PaddedText("Best Score", score, 5);
  if (newRecordBadge && bestScoreTx)
    newRecordBadge->localPosition.x =
        std::min(TextHalfWidth(*bestScoreTx) + kBadgeReach, kBadgeMaxX);
  engine::Ref<engine::GameObject> badge =
      newRecordBadge ? newRecordBadge->ref() : engine::Ref<engine::GameObject>{};
  Helper::DW(
      kBadgeDelay,
      [badge] {
        engine::GameObject* b = badge.get();
        if (!b) return;
        b->SetActive(true);
        // The badge lands like a stamp.
        b->localScale = {1.8f, 1.8f, 1};
        engine::DOScale(b, engine::Vec3{1, 1, 1}, 0.25f)->SetEase(engine::Ease::OutBack);
        Helper::DW(
            kStampDelay, [] { AudioSourcePlayer::Play("stamp"); }, "ShowScoreWork");
      },
      "ShowScoreWork2");
}

float GameUI::TextHalfWidth(const engine::Text& text) {
  // Bold DejaVu Sans: digits 0.70 of the font size, a space 0.35, letters
  // about 0.62 on average (each UTF-8 sequence counted once).
  float em = 0;
  for (const unsigned char c : text.text) {
    if ((c & 0xC0) == 0x80) continue;
    em += c >= '0' && c <= '9' ? 0.70f : c == ' ' ? 0.35f : 0.62f;
  }
  const float half = em * static_cast<float>(text.fontSize) / 2;
  // A text that shrinks to fit stays within its box.
  return text.shrinkToFit ? std::min(half, text.size.x / 2) : half;
}

void GameUI::SetLevelLabel(int lv) {
  if (currentLvTx) currentLvTx->text = LevelLabelText(lv);
}

}  // namespace game
