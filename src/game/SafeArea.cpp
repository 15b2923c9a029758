/*
 * Turns the safe area from pixels into anchor fractions of the screen and fits the panel to them.
 * Start makes the first fit; Update then checks every frame but refits only when the safe area,
 * the screen size or the orientation has changed. Start raises isApplySafeArea after the fit and
 * its layout pass, so whoever waits for the flag finds the panel in place.
 */
#include "game/SafeArea.h"

#include <cstdio>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/GameData.h"

namespace game {

namespace {
SafeArea::Orientation OrientationOf(const engine::Screen& s) {
  return s.portrait() ? SafeArea::Orientation::Portrait : SafeArea::Orientation::Landscape;
}
}  // namespace

void SafeArea::Start() {
  Panel = gameObject().GetComponent<engine::RectTransform>();
  if (!Panel) {
    engine::Log::Error("SafeArea: " + gameObject().name + " has no rectangle to fit; removing it");
    if (engine::Scene* scene = gameObject().scene()) scene->Destroy(&gameObject());
    return;
  }
  Refresh();
  if (GameData::instance) GameData::instance->isApplySafeArea = true;
}

void SafeArea::Update() {
  // Panel stays null when Start found no rectangle, and ApplySafeArea uses it without a check.
  if (Panel) Refresh();
}

void SafeArea::Refresh() {
  const engine::Screen& screen = engine::App().screen();
  const engine::Rect safe = screen.safeArea;
  const Orientation orientation = OrientationOf(screen);
  // LastOrientation begins as Unknown, which OrientationOf does not return, so the first call gets
  // past this test whatever the screen reports.
  if (safe == LastSafeArea && screen.width == LastScreenWidth &&
      screen.height == LastScreenHeight && orientation == LastOrientation)
    return;
  LastScreenWidth = screen.width;
  LastScreenHeight = screen.height;
  LastOrientation = orientation;
  ApplySafeArea(safe);
}

// An axis that is not followed is widened to the whole screen, so the safe area has no effect on
// it.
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
  // On a 1000 x 2000 screen with a safe area of x 0, y 100, width 1000 and height 1800, the
  // anchors are (0, 0) and (1, 0.95): the strip at the top stays free, the one at the bottom is
  // covered.
  return {{r.x / sw, 0}, {(r.x + r.width) / sw, (r.y + r.height) / sh}};
}

void SafeArea::ApplySafeArea(engine::Rect r) {
  LastSafeArea = r;
  const engine::Screen& screen = engine::App().screen();
  const Anchors a = ComputeAnchors(r, screen.width, screen.height, ConformX, ConformY);
  Panel->SetAnchors(a.min, a.max);
  // With size delta and offset at zero, the anchors alone decide the rectangle.
  Panel->sizeDelta = {0, 0};
  Panel->SetAnchoredPosition({0, 0});
  // Everything inside follows at once: the rest positions recorded next
  // frame must already be the fitted ones.
  engine::Application& app = engine::App();
  engine::UpdateLayout(app.scene(), app.screen(), app.camera());
  if (Logging) {
    // ComputeAnchors conformed its own copy, so r is conformed again here to log the area really
    // used.
    r = Conform(r, screen.width, screen.height, ConformX, ConformY);
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "New safe area applied to %s: x=%g, y=%g, w=%g, h=%g on full extents w=%d, h=%d",
                  gameObject().name.c_str(), static_cast<double>(r.x), static_cast<double>(r.y),
                  static_cast<double>(r.width), static_cast<double>(r.height), screen.width,
                  screen.height);
    engine::Log::Debug(buf);
  }
}

}  // namespace game
