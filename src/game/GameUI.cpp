/*
 * Ties the widgets of the start and play screens to the player's record, reading it again whenever
 * a button, label or background is refreshed. Work that needs the record at startup waits in
 * InitUIs until the root exists. A skin choice is stored first and then drawn by reading it back,
 * and Update draws it again when the screen changes shape. Widgets that were not wired are
 * skipped.
 */
#include "game/GameUI.h"

#include <string>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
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
  // A newer UI root may have registered itself by now, and its pointer must survive.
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

// Going through the setter also corrects the record: a stored index with no picture is written
// back as 0.
void GameUI::Start() {
  if (const GameSaveData* save = links.Save()) CurrentSelectedBG(save->selectedBG);
}

void GameUI::Update() {
  engine::Application& app = engine::App();
  // Once the background is drawn, isWideBG_ matches the screen and this stays false until the
  // shape changes. A square screen counts as wide.
  if (selectedBG && (app.screen().width >= app.screen().height) != isWideBG_) ShowBackground();
  if (!handImg) return;
  // While the keyboard's highlight is on the board, Space picks its tile instead.
  const KeyboardPlay* keys = links.Play() ? links.Play()->GetComponent<KeyboardPlay>() : nullptr;
  const bool isSpacePick =
      keys && keys->isKeyMode() && keys->tileHighlight && keys->tileHighlight->activeSelf();
  // The toggle comes before the move, so a hand just shown is at the pointer in the same frame.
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
        // The reminder starts at level 21 and is no longer raised once isClickSkinBtn is set.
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

void GameUI::RefreshSoundAndMusicBtn() {
  const GameSaveData* save = links.Save();
  if (!save) return;
  if (soundBtnImg) Helper::RefreshBtnImg(save->isSoundOn, soundBtnImg->gameObject().parent());
  if (musicBtnImg) Helper::RefreshBtnImg(save->isMusicOn, musicBtnImg->gameObject().parent());
}

void GameUI::RefreshPlayBtnLevel() {
  if (playBtnLvTx && links.Save()) playBtnLvTx->text = LevelLabelText(Helper::GetLastLv());
}

// With no image the container is null: the setting still flips and only the mark is left
// unrefreshed.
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
  // Stored before showing, because ShowBackground takes the index from the record, not from value.
  if (GameSaveData* save = links.Save()) save->selectedBG = value;
  if (value < count) ShowBackground();
}

void GameUI::ShowBackground() {
  const Res* res = Helper::RS();
  if (!selectedBG || !res) return;
  // A negative index becomes a huge size_t here and is caught by the range check below.
  const auto index = static_cast<size_t>(CurrentSelectedBG());
  if (index >= res->skinSpArr.size()) return;
  const engine::Screen& screen = engine::App().screen();
  // Set even when the skin has no landscape drawing; otherwise Update would ask for a redraw on
  // each frame.
  isWideBG_ = screen.width >= screen.height;
  const bool hasWide = index < res->skinWideSpArr.size() && res->skinWideSpArr[index];
  const engine::SpritePtr& sprite =
      isWideBG_ && hasWide ? res->skinWideSpArr[index] : res->skinSpArr[index];
  selectedBG->sprite = sprite;
  auto* rt = selectedBG->GetComponent<engine::RectTransform>();
  // A 1920 by 1080 picture gives about 1.78; the height check prevents a division by zero.
  if (rt && sprite && sprite->height > 0)
    rt->coverAspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
}

std::string GameUI::LevelLabelText(int lv) {
  return PaddedText("Level2", lv, 2);
}

void GameUI::SetLevelLabel(int lv) {
  if (currentLvTx) currentLvTx->text = LevelLabelText(lv);
}

}  // namespace game
