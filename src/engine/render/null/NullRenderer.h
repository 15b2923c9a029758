// The null drawing backend: keeps what it was asked to draw, so tests can
// check drawing order and visibility without pixels.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  NullRenderer(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  void Begin(Color) override { drawn.clear(); }
  void Draw(const DrawList& list) override;
  void End() override { ++frames; }
  bool SavePng(const std::string&, std::string& error) override {
    error = "the null renderer has no pixels";
    return false;
  }

  std::vector<DrawItem> drawn;  // the drawn items of the last frame, in order (no hit areas)
  int frames = 0;

 private:
  int w_, h_;
};

}  // namespace engine
