// The UI root: the start screen's sound and music buttons, the chosen skin's
// background, the play screen's fixed layout, the level label and the score
// text, and the pointer hand. It is built on its components, whose names are
// its own: the star bar (src/game/ui/StarBar.h), the dark backdrop behind
// panels (ui/Backdrop.h), the notice strip (ui/NoticeStrip.h), the booster
// bar's badges (ui/BoosterBar.h), the score pop-ups (ui/ScorePopups.h) and a
// result panel's score display (ui/ResultScore.h). Registers itself as
// Helper::GUI when it is created; the scene builder fills in its parts.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "game/PropType.h"
#include "game/play/PlayLinks.h"
#include "game/ui/Backdrop.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/NoticeStrip.h"
#include "game/ui/ResultScore.h"
#include "game/ui/ScorePopups.h"
#include "game/ui/StarBar.h"

namespace game {

class LevelEditor;

class GameUI : public engine::ComponentOf<GameUI>,
               public StarBar,
               public Backdrop,
               public NoticeStrip,
               public BoosterBar,
               public ScorePopups,
               public ResultScore {
 public:
  GameUI() = default;
  GameUI(const GameUI&) = default;
  ~GameUI() override;

  // The root and the play controller, wired by the UI root's builder.
  PlayLinks links;

  // --- start screen ---
  engine::Image* soundBtnImg = nullptr;  // its parent, the switch, has the child "offLine"
  engine::Image* musicBtnImg = nullptr;
  engine::GameObject* rateGameBtn = nullptr;
  engine::GameObject* skinBtnAlert = nullptr;  // the reminder mark on the skins button
  std::vector<engine::GameObject*> uiArr;      // hidden until InitUIs
  engine::Text* playBtnLvTx = nullptr;         // the Play button's level
  // --- panels and pointer ---
  engine::GameObject* handImg = nullptr;  // follows the pointer; the space key toggles it
  engine::Image* selectedBG = nullptr;    // the background showing the chosen skin
  // --- play screen ---
  engine::Text* currentLvTx = nullptr;  // the level label
  engine::Text* scoreTx = nullptr;
  engine::GameObject* bottomPart = nullptr;         // the booster row
  engine::GameObject* tilesContainer = nullptr;     // the board's block
  engine::GameObject* tilesCollectFrame = nullptr;  // the collect frame's block
  // --- level editor (src/game/editor/LevelEditor.h does the work) ---
  engine::GameObject* levelEditUI = nullptr;  // the editor's controls, shown in edit mode
  engine::GameObject* playingUI = nullptr;    // the play controls, hidden in edit mode
  engine::Text* tileCntTx = nullptr;          // the number of tiles on the board
  engine::InputField* lvInputField = nullptr;
  engine::InputField* lvTileMaxCntInputField = nullptr;
  LevelEditor* levelEditor = nullptr;  // wired by the scene builder

  // The fixed play layout: anchored positions of the three blocks.
  static constexpr engine::Vec2 kBottomPartPos{0, -8};
  static constexpr engine::Vec2 kTilesContainerPos{0, 90};
  static constexpr engine::Vec2 kTilesCollectFramePos{0, 234};

  void Awake() override;
  // Applies the stored skin choice.
  void Start() override;
  // The space key toggles the hand image; while shown it follows the pointer.
  void Update() override;

  // Shows what waits for the root: the rate button, uiArr, the booster
  // badges, the skins reminder and the sound and music buttons.
  void InitUIs();
  // The play screen's fixed layout of the booster row, board and frame.
  void BannerRefresh();
  void RefreshSoundAndMusicBtn();
  // The Play button shows the level it continues at.
  void RefreshPlayBtnLevel();
  void StartSceneSoundBtnClick();
  void StartSceneMusicBtnClick();

  // The chosen skin: reading gives the record's selectedBG; writing stores it
  // (an index without a picture becomes 0) and shows its background.
  int CurrentSelectedBG() const;
  void CurrentSelectedBG(int value);
  // Shows the chosen skin's background drawn for the screen's shape (the
  // landscape drawing on a screen at least as wide as high), covering the
  // whole screen without distorting it; Update calls it again when the
  // screen turns from one shape to the other.
  void ShowBackground();

  // "Level2" with the level padded to two digits: 5 -> "Level 05".
  static std::string LevelLabelText(int lv);
  void SetLevelLabel(int lv);

  // A booster button: uses the booster, opens the booster panel on an empty
  // stock, or shakes when play is not running or the booster is locked.
  void PropBtnClick(int propType);

  // The level editor's tile counter: the number, red unless a multiple of 3.
  void SetTileCntTx(int tileCnt);
  int GetTileCnt() const { return tileCnt; }
  static constexpr engine::Color kTileCntBad{1, 0, 0, 1};
  static constexpr engine::Color kTileCntGood{0, 0, 0, 1};

  // --- level editor controls: facades of the level editor ---
  // Only in the editor build: edit mode with the editor's controls.
  void EnterEditMode();
  // Back to play: the play controls, and the current level dealt.
  void EnterPlayMode();
  // Add and delete mode in turn; the label names the mode now on.
  void CreateModeBtnClick(engine::Text* buttonLabel);
  // Saves the board as the current level's layout.
  void LvSaveBtnClick();
  void NextLvBtnClick();
  void PreviousBtnClick();
  // The level number field was edited: to that level when it is a number above 0.
  void LevelNumEditComplete();
  // The kinds field was edited: the current level's kind count, when it is a number.
  void LevelTileMaxTypeEditComplete();

 protected:
  bool IsTutorialMaskUp() const override;
  const PlayLinks& Links() const override { return links; }

 private:
  int tileCnt = 0;
  int noticeCnt_ = 0;      // tells the timer of the shown notice from older ones
  bool isWideBG_ = false;  // the background shows the landscape drawing
};

}  // namespace game
