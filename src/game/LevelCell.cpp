/*
 * Binds a level cell to the child objects that draw it and fills them from the player's save.
 * Awake looks the parts up once, and the other methods work through those pointers, so it has to
 * run before them. A part that is not found stays null and is passed over.
 */
#include "game/LevelCell.h"

#include <string>

#include "engine/ui/Button.h"
#include "game/GameSaveData.h"
#include "game/Helper.h"

namespace game {

void LevelCell::Awake() {
  engine::GameObject& o = gameObject();
  auto find = [&o](const char* name) { return o.FindDeep(name); };
  if (engine::GameObject* t = find(kLvTxName)) lvTx = t->GetComponent<engine::Text>();
  starContainer = find(kStarContainerName);
  lockSp = find(kLockName);
  if (engine::GameObject* t = find(kLockNumName)) lockNumTx = t->GetComponent<engine::Text>();
  currentMark = find(kCurrentName);
  bgImg = o.GetComponent<engine::Image>();
  for (int i = 0; i < 3; ++i) {
    starArr[i] = find(kStarNames[i]);
    starBGArr[i] = find(kStarBGNames[i]);
  }
}

int LevelCell::SetLevelNum(int lvNum) {
  levelNum = lvNum;
  isLock = Helper::GetLvIsLock(lvNum);
  if (lockNumTx) lockNumTx->text = std::to_string(lvNum);
  // A locked level stops here with 0, before its number, stars or saved record are touched.
  if (isLock) {
    if (lockSp) lockSp->SetActive(true);
    return 0;
  }
  if (lockSp) lockSp->SetActive(false);
  if (lvTx) {
    lvTx->text = std::to_string(lvNum);
    lvTx->gameObject().SetActive(true);
  }
  if (starContainer) starContainer->SetActive(true);
  const GameSaveData* save = Helper::SV();
  if (!save) return 0;
  const auto it = save->lvStarNumDic.find(lvNum);
  if (it == save->lvStarNumDic.end()) return 0;
  // A stored count is 0 to 3; anything else shows what fits.
  const int k = it->second;
  // With a record of 2, star0 and star1 go on and their empty versions off, while star2 and
  // starBG2 keep their state.
  for (int i = 0; i < k && i < 3; ++i) {
    if (starArr[i]) starArr[i]->SetActive(true);
    if (starBGArr[i]) starBGArr[i]->SetActive(false);
  }
  return k;
}

void LevelCell::SetCurrent(bool isCurrent) {
  if (currentMark) currentMark->SetActive(isCurrent);
  // The keyboard's first stop on the map.
  if (auto* b = gameObject().GetComponent<engine::Button>()) b->isKeyDefault = isCurrent;
}

// Counts from the star objects' own switches, not from the save.
int LevelCell::ShownStarCnt() const {
  int n = 0;
  for (const engine::GameObject* s : starArr)
    if (s && s->activeSelf()) ++n;
  return n;
}

}  // namespace game
