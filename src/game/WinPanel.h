// The win panel's contents: level, score and best score, the stars earned
// flying in one by one, from level 5 on the chest that a three-star win
// charges with its stars and a rewarded video opens for a free booster, and
// two cross-promotion buttons. Filled each time the panel is shown.
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "game/play/PlayLinks.h"

namespace engine {
class TweenAnimation;
class VerticalLayoutGroup;
}  // namespace engine

namespace game {

struct LevelRun;

class WinPanel : public engine::ComponentOf<WinPanel> {
 public:
  std::array<engine::GameObject*, 3> starArr{};       // left to right
  std::array<engine::GameObject*, 3> starFrameArr{};  // the empty frames under them
  std::array<std::string, 3> starSoundNameArr{"star1", "star2", "star3"};
  engine::Text* lvTx = nullptr;
  engine::Text* scoreTx = nullptr;
  engine::Text* highScoreTx = nullptr;
  int getChestRewardPropType = 0;
  std::map<const engine::GameObject*, engine::Vec2> starOriginPos;
  // The chest image; its child "iron" is the charged look. Its idle motion and
  // its punch (a tween animation with the id "1") are scene content.
  engine::Image* chest = nullptr;
  engine::TweenAnimation* chestIdleAnim = nullptr;
  engine::VerticalLayoutGroup* scoreElement = nullptr;
  engine::GameObject* linkPromotion = nullptr;
  engine::GameObject* tilePromotion = nullptr;
  engine::GameObject* newRecordBadge = nullptr;
  // Beside the chest: what it does, and after the video what it gave, with
  // the booster's picture.
  engine::Text* chestTx = nullptr;
  engine::Image* chestRewardImg = nullptr;
  static constexpr const char* kChestEmptyTerm = "Three stars fill the chest";
  static constexpr const char* kChestChargedTerm = "Watch a video: free booster";
  static constexpr const char* kChestOpenedTerm = "Chest opened";
  static constexpr const char* kChestRewardTerms[3] = {"+{0} Undo", "+{0} Hint", "+{0} Shuffle"};
  std::string tileStoreURL, linkStoreURL;
  // Restarted on every showing: the celebration of the win.
  engine::GameObject* celebration = nullptr;
  // Wired by the panels' builder: the root (the attempt won, the record) and
  // the play controller (the boosters the chest gives, the UI root).
  PlayLinks links;

  static constexpr float kChestSpacing = -200.f;
  static constexpr float kFirstStarDelay = 0.55f, kStarInterval = 0.35f;
  static constexpr float kStarStartScale = 2.5f, kStarStartAngle = 65.f, kStarLandTime = 0.3f;
  static constexpr float kFlyDelay = 1.2f, kFlyTime = 0.3f;
  static constexpr engine::Vec2 kChestMouth{0, 130};  // where the stars fly to, local
  static constexpr float kFlyAngle = 365.f;
  static constexpr const char* kIronName = "iron";
  static constexpr const char* kFlyingStarName = "flyingStar";  // a star's copy on its way
  static constexpr const char* kPunchId = "1";
  static constexpr engine::Color kClosedTint{0.6f, 0.6f, 0.6f, 1};
  static constexpr const char* kChestEvent = "chest";
  static constexpr const char* kLinkEvent = "LinkClickAndroid";
  static constexpr const char* kTileEvent = "TileClickAndroid";

  WinPanel() = default;
  WinPanel(const WinPanel&) = default;

  // The panel is shown / hidden.
  void OnEnable() override;
  void OnDisable() override;
  // The chest's control: with three stars on an unopened chest, a rewarded
  // video for one free booster.
  void ChestBtnClick();
  // 1: the link promotion, 2: the tile promotion; anything else does nothing.
  void PromotionBtnClick(int index);

  // The chest's state, for the snapshot: opened, charged ("iron" shown) or not.
  bool IsChestShown() const;
  bool IsChestOpen() const;
  bool IsChestCharged() const;
  // The booster types a chest on level lv can give: each booster from its
  // unlock level on (HelpPanelUnlockLevel), so undo alone at first.
  static int ChestRewardTypeCnt(int lv);

 private:
  // Fills the panel for the attempt just won.
  void ShowWork(const LevelRun& run);
  bool IsChestOpened(int lv) const;
  // The chest's line: a term, and the booster it gave (-1 for none).
  void ShowChestInfo(const std::string& text, int rewardType = -1);
  void StarEnterWork(int k);
  void StarFlyWork(int k);
  void SetChestOpenLook(bool isOpen);
  engine::GameObject* Iron() const;
  void RestartPunch();
  void SetIdle(bool isOn);
};

}  // namespace game
