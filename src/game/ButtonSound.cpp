/*
 * Gives the button on its object a click sound, which another handler can silence for the current
 * frame.
 */
#include "game/ButtonSound.h"

#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "game/AudioSourcePlayer.h"
#include "game/GameData.h"

namespace game {

void ButtonSound::Start() {
  auto* button = gameObject().GetComponent<engine::Button>();
  if (!button) return;
  button->AddHandler(kHandlerName, [alive = weak_from_this(), this] {
    if (!alive.expired()) OnClick();
  });
}

void ButtonSound::RefusePress() {
  refusedFrame_ = engine::App().time().frameCount();
}

void ButtonSound::OnClick() const {
  // The mark is shared by all buttons: a refusal in frame 120 mutes later click handlers in 120,
  // not in 121.
  if (refusedFrame_ == engine::App().time().frameCount()) return;
  GameData* gd = GameData::instance;
  if (gd && gd->audioSourcePlayer) gd->audioSourcePlayer->PlayWithName(soundName);
}

}  // namespace game
