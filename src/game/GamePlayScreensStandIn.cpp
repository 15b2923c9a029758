// Stand-ins for the play screen's slide out and in and for Home, which the
// restart and the result panels use. The screen switches replace this file
// with their own versions of these three operations.
#include "engine/Application.h"
#include "engine/Tween.h"
#include "game/GamePlay.h"
#include "game/Helper.h"

namespace game {

namespace {

// Equals the delay after which PlaySceneHide deactivates the scene, so the parts finish sliding
// before they disappear.
constexpr float kPartMoveTime = 0.6f;
constexpr float kHomeDelay = 0.4f;
constexpr float kHomeLiftTime = 0.4f;
constexpr float kHomeTransitionTime = 0.6f;

// The play screen's bottom part as laid out; taken when the screen slides in.
engine::Vec3 playBottomRestPos;

}  // namespace

// The top part returns to a stored origin, but the bottom part's target is read from its current
// localPosition. That read has to come before SetPosition moves the part to the edge point, or the
// tween would end off its layout.
void GamePlay::PlaySceneShow() {
  if (playSceneBottomPart) playBottomRestPos = playSceneBottomPart->localPosition;
  if (playSceneTopPart && edgePointsArr[0]) {
    playSceneTopPart->SetPosition(edgePointsArr[0]->position());
    engine::DOLocalMove(playSceneTopPart,
                        engine::Vec3{playScenetopPartOriginPos.x, playScenetopPartOriginPos.y, 0},
                        kPartMoveTime);
  }
  if (playSceneBottomPart && edgePointsArr[2]) {
    playSceneBottomPart->SetPosition(edgePointsArr[2]->position());
    engine::DOLocalMove(playSceneBottomPart, playBottomRestPos, kPartMoveTime);
  }
  if (gamePlayScene) gamePlayScene->SetActive(true);
}

// Slides both parts to their edge points, then uses a delayed callback to deactivate the scene and
// undo the offsets.
void GamePlay::PlaySceneHide() {
  if (playSceneTopPart && edgePointsArr[0])
    engine::DOMove(playSceneTopPart, edgePointsArr[0]->position(), kPartMoveTime);
  if (playSceneBottomPart) {
    // Taken before the tween starts, because the delayed callback puts the part back here.
    playBottomRestPos = playSceneBottomPart->localPosition;
    if (edgePointsArr[2])
      engine::DOMove(playSceneBottomPart, edgePointsArr[2]->position(), kPartMoveTime);
  }
  Helper::DW(kPartMoveTime, Alive([this] {
               if (gamePlayScene) gamePlayScene->SetActive(false);
               // With the scene inactive the parts return to their rest places unseen, so the next
               // PlaySceneShow reads a proper bottom position.
               if (playSceneTopPart)
                 playSceneTopPart->localPosition = {playScenetopPartOriginPos.x,
                                                    playScenetopPartOriginPos.y, 0};
               if (playSceneBottomPart) playSceneBottomPart->localPosition = playBottomRestPos;
             }),
             "PlaySceneHide");
}

// Times run from the click: at 0.4 s the tiles start lifting and the play screen slides out, at
// 0.8 s ClearLv runs, and at 1.0 s the play scene is deactivated and isSceneTransition drops.
void GamePlay::HomeBtnClick() {
  BringUpPanel();
  if (isSceneTransition) return;
  Helper::DW(
      kHomeDelay, Alive([this] {
        collectTileList.clear();
        collectTilePickOrderList.clear();
        // Without an edge point the lift is 0 and the tiles stay in place until ClearLv.
        const float lift = edgePointsArr[0] ? edgePointsArr[0]->localPosition.y : 0.f;
        for (const auto& [key, ref] : gameTileDic)
          if (GameTile* tile = ref.get()) {
            engine::GameObject* obj = &tile->gameObject();
            engine::DOLocalMove(obj, obj->localPosition + engine::Vec3{0, lift, 0}, kHomeLiftTime);
          }
        Helper::DW(kHomeLiftTime, Alive([this] { ClearLv(); }), "ClearLv");
        PlaySceneHide();
        if (startScene) startScene->SetActive(true);
        isSceneTransition = true;
        Helper::DW(kHomeTransitionTime, Alive([this] { isSceneTransition = false; }),
                   "isSceneTransition");
      }),
      "HomeBtnClick");
}

}  // namespace game
