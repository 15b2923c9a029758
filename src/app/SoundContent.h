// The game's sounds as scene content: the sound player's children, one per
// sound name, each playing resources/sounds/NAME.ogg; "bg" is the music loop.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

// Every sound name the game plays, the music last.
inline constexpr std::array<std::string_view, 14> kSoundNames = {
    "button", "tapTile", "tileClean", "switch",  "show", "shake",   "stamp",
    "star1",  "star2",   "star3",     "collect", "Turn", "buyProp", "bg"};

// Puts one child with its audio source per sound name under the player's object.
void AddSoundChildren(engine::Scene& scene, engine::GameObject* player);

}  // namespace app
