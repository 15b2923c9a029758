// The camera's conversion between screen pixels (origin top-left) and world units.
#include <gtest/gtest.h>

#include "engine/Screen.h"

namespace {

TEST(Camera, ScreenHeightSpansTwiceTheOrthographicSize) {
  engine::Screen screen;
  screen.SetSize(540, 960);  // half the design canvas: 50 pixels per world unit
  engine::Camera cam;
  cam.position = {1, -2};
  struct Case {
    engine::Vec2 world, pixel;
  };
  const Case cases[] = {
      {{1, -2}, {270, 480}},      // the camera's point is the screen's centre
      {{1, 7.6f}, {270, 0}},      // the top edge
      {{1, -11.6f}, {270, 960}},  // the bottom edge
      {{3, -1}, {370, 430}},      // right is +x, up is -y on the screen
      {{-4.4f, -2}, {0, 480}},    // the left edge of a 9:16 screen
  };
  for (const Case& c : cases) {
    const engine::Vec2 px = cam.WorldToScreen(c.world, screen);
    EXPECT_NEAR(px.x, c.pixel.x, 1e-3) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(px.y, c.pixel.y, 1e-3) << c.world.x << "," << c.world.y;
    const engine::Vec2 back = cam.ScreenToWorld(c.pixel, screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
  }
}

TEST(Camera, AWiderScreenShowsMoreWidthAtTheSameScale) {
  engine::Screen screen;
  screen.SetSize(1440, 1920);  // 3:4
  engine::Camera cam;
  EXPECT_NEAR(cam.ScreenToWorld({0, 960}, screen).x, -7.2f, 1e-4);
  EXPECT_NEAR(cam.ScreenToWorld({1440, 960}, screen).x, 7.2f, 1e-4);
  EXPECT_NEAR(cam.ScreenToWorld({720, 0}, screen).y, 9.6f, 1e-4);
}

}  // namespace
