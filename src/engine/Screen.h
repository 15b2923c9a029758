// Screen information and the camera's conversion from screen pixels to world
// units. The window backend (or --size / --safe-area when headless) sets them.
#pragma once

#include "engine/Math.h"

namespace engine {

class Screen {
 public:
  int width = 1080, height = 1920;
  int refreshRate = 60;
  // In pixels, origin bottom-left as the platform reports it.
  Rect safeArea{0, 0, 1080, 1920};
  bool portrait() const { return height >= width; }
  // -1: never sleep.
  int sleepTimeout = 0;
  void SetSize(int w, int h) {
    width = w;
    height = h;
    safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
};

// An orthographic camera looking at the world's origin plane.
class Camera {
 public:
  Vec2 position;                                  // world point at the centre of the screen
  float orthographicSize = 9.6f;                  // half the screen height in world units
  Color backgroundColor{0.12f, 0.13f, 0.18f, 1};  // what shows where nothing is drawn

  // Screen pixels (origin top-left) to world units.
  Vec2 ScreenToWorld(Vec2 px, const Screen& s) const {
    const float unitsPerPixel = 2.f * orthographicSize / static_cast<float>(s.height);
    return {position.x + (px.x - s.width * 0.5f) * unitsPerPixel,
            position.y + (s.height * 0.5f - px.y) * unitsPerPixel};
  }
  Vec2 WorldToScreen(Vec2 w, const Screen& s) const {
    const float pixelsPerUnit = static_cast<float>(s.height) / (2.f * orthographicSize);
    return {s.width * 0.5f + (w.x - position.x) * pixelsPerUnit,
            s.height * 0.5f - (w.y - position.y) * pixelsPerUnit};
  }
};

}  // namespace engine
