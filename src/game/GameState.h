// The phase of play. Only Playing accepts picks, boosters, pause and help.
#pragma once

namespace game {

enum class GameState { prepare = 0, Playing = 1, Win = 2, Lose = 3, pause = 4 };

// Name of a state as the snapshot and logs show it.
inline const char* GameStateName(GameState s) {
  switch (s) {
    case GameState::prepare:
      return "prepare";
    case GameState::Playing:
      return "Playing";
    case GameState::Win:
      return "Win";
    case GameState::Lose:
      return "Lose";
    case GameState::pause:
      return "pause";
  }
  return "?";
}

}  // namespace game
