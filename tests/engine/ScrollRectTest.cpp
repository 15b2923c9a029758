// The scrolling list: drags, glide with inertia, spring back, wheel, and
// presses on its cells.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::Ui;

namespace {

struct List {
  Ui ui;
  ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
  Button* cell = nullptr;
  int clicks = 0;

  List() {
    // A viewport 600 high around the centre, content 2000 high, top-aligned.
    GameObject* view = ui.Rect("Scroll", nullptr, {0, 0}, {800, 600});
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollRect>();
    content = ui.Rect("Content", view, {0, 0}, {800, 2000}, {0.5f, 1});
    content->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    scroll->content = content->ref();
    cell = ui.MakeButton("Cell", content, {0, -150}, {300, 200}, {0.5f, 1});
    cell->AddHandler("LevelBtnClick", [this] { ++clicks; });
    ui.Frame();
  }
  float Y() const { return content->localPosition.y; }
  void Run(float seconds) { ui.app.RunFor(seconds); }
};

TEST(ScrollRect, DragMovesContentAndCancelsTheCellPress) {
  List l;
  const float y0 = l.Y();
  EXPECT_NEAR(y0, 300, 1e-3);  // content top at the viewport's top
  l.ui.Down({0, 150});         // on the cell
  EXPECT_TRUE(l.cell->isPressed);
  l.ui.Move({0, 250});
  EXPECT_TRUE(l.ui.events->dragging());
  EXPECT_FALSE(l.cell->isPressed);
  EXPECT_NEAR(l.Y(), y0 + 100, 1e-3);
  l.ui.Up({0, 250});
  EXPECT_EQ(l.clicks, 0);
  // A small wobble is still a tap.
  l.Run(2);
  l.scroll->SetVerticalNormalizedPosition(1);
  l.ui.Frame();
  const float cellY = l.Y() - 150;
  l.ui.Down({0, cellY});
  l.ui.Move({4, cellY + 4});
  l.ui.Up({4, cellY + 4});
  EXPECT_EQ(l.clicks, 1);
}

TEST(ScrollRect, FlingGlidesThenStopsInsideItsBounds) {
  List l;
  // A fast upward fling: 600 px over six frames.
  l.ui.Down({0, -200});
  for (int i = 1; i <= 6; ++i) l.ui.Move({0, -200.f + 100.f * i});
  const float atRelease = l.Y();
  l.ui.Up({0, 400});
  EXPECT_GT(l.scroll->velocity.y, 1000);
  l.Run(0.5);
  EXPECT_GT(l.Y(), atRelease + 50);  // it glides on after release
  l.Run(8);
  EXPECT_EQ(l.scroll->velocity.y, 0.f);  // the glide ends
  const float settled = l.Y();
  l.Run(1);
  EXPECT_EQ(l.Y(), settled);
  EXPECT_LE(settled, 300 + 1400 + 0.5f);  // content bottom no higher than the viewport's
  EXPECT_GE(settled, 300 - 0.5f);
  EXPECT_EQ(l.scroll->OutOfBounds().y, 0.f);
}

TEST(ScrollRect, OverscrollSpringsBack) {
  List l;
  l.ui.Down({0, 0});
  for (int i = 1; i <= 10; ++i) l.ui.Move({0, -40.f * i});  // pulling down past the top
  const float pulled = l.Y();
  EXPECT_LT(pulled, 300);
  EXPECT_GT(pulled, 300 - 400);  // rubber band: less than the finger's travel
  l.ui.Up({0, -400});
  l.Run(2);
  EXPECT_NEAR(l.Y(), 300, 0.5f);
  EXPECT_EQ(l.scroll->velocity.y, 0.f);
}

TEST(ScrollRect, WheelGlidesAndNormalizedPositionAgrees) {
  List l;
  EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 1, 1e-3);
  l.ui.app.input().PointerMove(Ui::Px({0, 0}));
  l.ui.app.input().Wheel({0, -3});  // three notches down
  l.ui.Frame();
  l.Run(4);
  EXPECT_EQ(l.scroll->velocity.y, 0.f);
  EXPECT_GT(l.Y(), 300 + 250);
  EXPECT_LT(l.Y(), 300 + 3 * 120 + 1);
  l.scroll->SetVerticalNormalizedPosition(0);
  l.ui.Frame();
  EXPECT_NEAR(l.Y(), 300 + 1400, 1e-2);
  EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 0, 1e-3);
}

TEST(ScrollRect, CellsOutsideTheViewportTakeNoPress) {
  List l;
  l.cell->GetComponent<RectTransform>()->SetAnchoredPosition(
      {0, -800});  // on screen, below the viewport
  l.ui.Frame();
  l.ui.Tap({0, 300 - 800});
  EXPECT_EQ(l.clicks, 0);
  l.scroll->SetVerticalNormalizedPosition(0.5f);  // scrolled into view, it takes presses again
  l.ui.Frame();
  l.ui.Tap({0, l.Y() - 800});
  EXPECT_EQ(l.clicks, 1);
}

}  // namespace
