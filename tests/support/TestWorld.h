// A small game world for tests: an application with the root, the resource
// registry (placeholder pictures and the tile template) and the play
// controller, stepped at 60 frames per second.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/LevelData.h"

namespace testing_support {

class TestWorld {
 public:
  TestWorld();
  ~TestWorld();

  engine::Application& app() { return *app_; }
  game::GameData& root() { return *root_; }
  game::GamePlay& play() { return *play_; }

  // Runs whole frames of 1/60 s.
  void Frames(int n);
  void Seconds(double s);
  // Installs level data with one layout per given level number.
  void SetLevels(std::map<int, std::vector<std::string>> layouts,
                 std::map<int, int> additional = {});
  // Creates a board tile at its place with its draw order (kind 1 by default).
  game::GameTile* AddTile(int layer, int column, int row, int pileCnt = 0, int type = 1);
  // The analytics events recorded so far.
  std::vector<std::string> Events() const;

  static constexpr float kStep = 1.f / 60.f;

 private:
  std::unique_ptr<engine::Application> app_;
  game::GameData* root_ = nullptr;
  game::GamePlay* play_ = nullptr;
};

}  // namespace testing_support
