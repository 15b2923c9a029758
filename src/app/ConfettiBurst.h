// A burst of confetti and little stars, played each time its object is shown
// (the win panel's celebration): the pieces fly out from the object's centre,
// tumble, fall and fade within a second and a half, then are gone. Its own
// random sequence leaves the game's shared generator alone.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace app {

class ConfettiBurst : public engine::ComponentOf<ConfettiBurst> {
 public:
  int pieceCnt = 56;
  float life = 1.6f;       // seconds
  float gravity = 2200.f;  // design units per second squared
  float speed = 1500.f;    // the fastest piece at the start

  ConfettiBurst() = default;
  ConfettiBurst(const ConfettiBurst&) = default;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  int LivePieceCnt() const { return static_cast<int>(pieces_.size()); }

 private:
  struct Piece {
    engine::Ref<engine::GameObject> obj;
    engine::Vec2 velocity;
    float spin = 0;
    float age = 0;
  };
  float Next();  // 0..1
  void Clear();
  std::vector<Piece> pieces_;
  uint32_t seed_ = 20241224;
};

}  // namespace app
