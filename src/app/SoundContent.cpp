#include "app/SoundContent.h"

#include <string>

#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "game/AudioSourcePlayer.h"

namespace app {

void AddSoundChildren(engine::Scene& scene, engine::GameObject* player) {
  for (std::string_view name : kSoundNames) {
    const std::string n(name);
    // The music runs on by itself: its source loops.
    scene.CreateObject(n, player)->AddComponent<engine::AudioSource>(
        n, n == game::AudioSourcePlayer::kMusicName);
  }
}

}  // namespace app
