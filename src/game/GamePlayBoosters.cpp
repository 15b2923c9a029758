// The booster stock and its buttons. The unlock rule of the booster buttons
// comes with the booster stock; until then every button stays as laid out.
#include "game/GamePlay.h"

namespace game {

void GamePlay::PropUnlockWork() {}

}  // namespace game
