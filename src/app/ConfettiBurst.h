// A burst of confetti and little stars, played each time its object is shown:
// the pieces fly out from the object's centre, tumble, fall and fade, then are
// gone. The win panel's celebration uses the defaults; a cleared triple uses
// the small spark burst of ForTripleClear(). Its own random sequence leaves
// the game's shared generator alone.
#pragma once

#include <cstdint>
#include <string>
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
  float drag = 0.35f;      // the share of its speed a piece keeps each second
  float fanFrom = -10.f;   // the directions the pieces leave in, degrees (0: right, 90: up)
  float fanSpan = 200.f;
  float pieceScale = 1.f;  // of the pieces' sizes
  int starEvery = 5;       // every n-th piece is a star, the others strips of pieceSprite
  std::string pieceSprite = "round_rect";
  std::vector<engine::Color> colors;  // the strips' colours, in turn

  ConfettiBurst();
  ConfettiBurst(const ConfettiBurst&) = default;
  // The sparks where a triple clears: a dozen small pieces all round, gone in
  // about half a second.
  static ConfettiBurst ForTripleClear();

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
