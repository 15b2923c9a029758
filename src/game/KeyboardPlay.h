// Play without the mouse: the arrow keys move a highlight over the free board
// tiles (to the nearest one in that direction), Enter or Space picks it,
// U, H and S use the boosters; Tab and the arrows move a focus ring over the
// buttons a pointer could press (a panel's, a screen's), Enter presses the
// focused one. The highlight and the ring show from the first such key and
// hide at the next pointer press. Esc stays with GamePlay::EscapeWork. Lives
// on the play controller's object; the level editor puts it to rest while it edits.
#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/GameTile.h"

namespace engine {
class Button;
}

namespace game {

class GameData;
class GamePlay;

class KeyboardPlay : public engine::ComponentOf<KeyboardPlay> {
 public:
  // The highlight on the board, a child of the board container (board units).
  engine::GameObject* tileHighlight = nullptr;
  // Wired by the UI root's builder: the play controller beside it on its
  // object, and the root with the attempt's phase.
  GamePlay* gamePlay = nullptr;
  engine::Ref<GameData> root;
  // The focus ring, or nullptr; it sits on the focused button as its last
  // child (and goes when that button goes).
  engine::GameObject* FocusRing() const { return ring_.lock().get(); }

  void Update() override;
  // Rests (no key acts, nothing shows) or wakes up again.
  void Rest(bool isResting);

  // The highlighted tile, or nullptr.
  GameTile* HighlightedTile() const { return highlighted_.get(); }
  // The focused button, or nullptr.
  engine::Button* FocusedButton() const;
  // The keyboard is in use: highlight and ring may show.
  bool isKeyMode() const { return isKeyMode_; }

  // Of the points, the index of the nearest one in the direction dir (a unit
  // vector) from `from`, or -1. Points ahead within 45 degrees of dir come
  // first; a point off that cone is taken only when none lies within it.
  static int NearestInDirection(const std::vector<engine::Vec2>& points, engine::Vec2 from,
                                engine::Vec2 dir);

  static constexpr const char* kPicture = "key_focus";

 private:
  // The free tiles of the board, the key's pick and the highlight's place.
  void BoardWork(GamePlay& gp, engine::Vec2 dir, bool isPick);
  // Tab and the arrows over the pressable buttons; Enter presses.
  void ButtonWork(bool isTab, engine::Vec2 dir, bool isPress);
  void ShowFocus(engine::Button* button);
  void HideAll();
  void PressBooster(int type);
  std::vector<GameTile*> FreeTiles(const GamePlay& gp) const;

  engine::Ref<GameTile> highlighted_;
  engine::Vec2 lastTilePos_;  // board units: where the highlight was, to stay near it
  bool hasLastTilePos_ = false;
  std::weak_ptr<engine::GameObject> focus_;  // the focused button's object
  std::weak_ptr<engine::GameObject> ring_;
  bool isKeyMode_ = false;
};

}  // namespace game
