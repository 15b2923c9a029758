#include "game/SafeArea.h"

#include <cstdio>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "game/GameData.h"

namespace game {

namespace {
SafeArea::Orientation OrientationOf(const engine::Screen& s) {
  return s.portrait() ? SafeArea::Orientation::Portrait : SafeArea::Orientation::Landscape;
}
}  // namespace

void SafeArea::Start() {
  Panel = owner();
  if (!Panel) return;
  Refresh();
  if (GameData::instance) GameData::instance->isApplySafeArea = true;
}

void SafeArea::Update() {
  Refresh();
}

void SafeArea::Refresh() {
  const engine::Screen& screen = engine::App().screen();
  const engine::Rect safe = screen.safeArea;
  const Orientation orientation = OrientationOf(screen);
  if (safe == LastSafeArea && screen.width == LastScreenWidth &&
      screen.height == LastScreenHeight && orientation == LastOrientation)
    return;
  LastScreenWidth = screen.width;
  LastScreenHeight = screen.height;
  LastOrientation = orientation;
  ApplySafeArea(safe);
}

engine::Rect SafeArea::Conform(engine::Rect r, int w, int h, bool conformX, bool conformY) {
  if (!conformX) {
    r.x = 0;
    r.width = static_cast<float>(w);
  }
  if (!conformY) {
    r.y = 0;
    r.height = static_cast<float>(h);
  }
  return r;
}

SafeArea::Anchors SafeArea::ComputeAnchors(engine::Rect r, int w, int h, bool conformX,
                                           bool conformY) {
  // A screen without pixels (a minimised window) has no safe area to follow.
  if (w <= 0 || h <= 0) return {{0, 0}, {1, 1}};
  r = Conform(r, w, h, conformX, conformY);
  const float sw = static_cast<float>(w), sh = static_cast<float>(h);
  return {{r.x / sw, 0}, {(r.x + r.width) / sw, (r.y + r.height) / sh}};
}

void SafeArea::ApplySafeArea(engine::Rect r) {
  LastSafeArea = r;
  const engine::Screen& screen = engine::App().screen();
  panelAnchors = ComputeAnchors(r, screen.width, screen.height, ConformX, ConformY);
  if (Logging) {
    r = Conform(r, screen.width, screen.height, ConformX, ConformY);
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "New safe area applied to %s: x=%g, y=%g, w=%g, h=%g on full extents w=%d, h=%d",
                  Panel ? Panel->name.c_str() : "?", static_cast<double>(r.x),
                  static_cast<double>(r.y), static_cast<double>(r.width),
                  static_cast<double>(r.height), screen.width, screen.height);
    engine::Log::Debug(buf);
  }
}

}  // namespace game
