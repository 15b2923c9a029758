// Anchored rectangles and layout groups.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;
using uitest::Ui;

namespace {

void Layout(Ui& ui) {
  UpdateLayout(ui.app.scene(), ui.app.screen(), ui.app.camera());
}

// Where a point of an object's own space lands on the screen (pixels).
Vec2 ScreenOf(Ui& ui, GameObject* o, Vec2 local = {}) {
  return ui.app.camera().WorldToScreen(o->TransformPoint(local), ui.app.screen());
}

TEST(Layout, RootCoversTheScreenInDesignPixels) {
  Ui ui;
  Layout(ui);
  auto* rt = ui.root->GetComponent<RectTransform>();
  EXPECT_NEAR(rt->size().x, 1080, 1e-3);
  EXPECT_NEAR(rt->size().y, 1920, 1e-3);
  // A wider screen keeps the design height and widens the canvas.
  ui.app.screen().SetSize(1440, 1920);
  Layout(ui);
  EXPECT_NEAR(rt->size().x, 1440, 1e-3);
  // Half-resolution window: a design pixel is half a screen pixel.
  ui.app.screen().SetSize(540, 960);
  GameObject* corner = ui.Rect("corner", nullptr, {0, 0}, {10, 10}, {1, 1});
  corner->GetComponent<RectTransform>()->pivot = {1, 1};
  Layout(ui);
  const Vec2 p = ScreenOf(ui, corner);
  EXPECT_NEAR(p.x, 540, 0.01);
  EXPECT_NEAR(p.y, 0, 0.01);
}

TEST(Layout, AnchorsFollowTheParentAndKeepLocalMoves) {
  Ui ui;
  GameObject* top = ui.Rect("TopPart", nullptr, {0, -115}, {1080, 230}, {0.5f, 1});
  Layout(ui);
  EXPECT_NEAR(top->localPosition.y, 960 - 115, 1e-3);
  auto* rt = top->GetComponent<RectTransform>();
  EXPECT_NEAR(rt->anchoredPosition().y, -115, 1e-3);
  // A tween moves it; the layout pass leaves the move alone.
  DOLocalMove(top, Vec3{0, 2200, 0}, 0.5f);
  ui.app.RunFor(0.6);
  EXPECT_NEAR(top->localPosition.y, 2200, 1e-3);
  // The screen grows taller: the part keeps its distance to the top edge.
  top->localPosition = {0, 845, 0};
  ui.app.screen().SetSize(1080, 2340);
  ui.Frame();
  // The canvas keeps its 1080 design pixels across and grows taller instead
  // (2340 design pixels), so nothing at the sides is cut.
  EXPECT_NEAR(top->localPosition.y, 2340 / 2 - 115, 1e-3);
  EXPECT_NEAR(ScreenOf(ui, top, {0, 115}).y, 0, 0.01);
}

TEST(Layout, StretchFollowsAnInsetParent) {
  Ui ui;
  // A safe-area panel: the top edge moves down by a notch of 120 design pixels.
  GameObject* safe = ui.Rect("SafeArea", nullptr, {0, 0}, {0, 0});
  auto* srt = safe->GetComponent<RectTransform>();
  srt->Stretch();
  GameObject* bar = ui.Rect("Bar", safe, {0, -50}, {400, 100}, {0.5f, 1});
  Layout(ui);
  EXPECT_NEAR(ScreenOf(ui, bar, {0, 50}).y, 0, 0.01);
  srt->SetAnchors({0, 0}, {1, 1.f - 120.f / 1920.f});
  Layout(ui);
  EXPECT_NEAR(ScreenOf(ui, bar, {0, 50}).y, 120, 0.01);
  EXPECT_NEAR(srt->size().y, 1800, 1e-3);
  // Stretch with offsets keeps the edges where asked, whatever the pivot.
  GameObject* inner = ui.Rect("Inner", safe, {0, 0}, {0, 0});
  auto* irt = inner->GetComponent<RectTransform>();
  irt->pivot = {0, 1};
  irt->Stretch({10, 20, 30, 40});
  Layout(ui);
  EXPECT_NEAR(ScreenOf(ui, inner, {irt->rect().x, irt->rect().y + irt->rect().height}).x, 10, 0.01);
  EXPECT_NEAR(ScreenOf(ui, inner, {irt->rect().x, irt->rect().y + irt->rect().height}).y, 120 + 40,
              0.01);
  EXPECT_NEAR(irt->size().x, 1080 - 40, 1e-3);
}

TEST(Layout, ACoverRectangleKeepsItsShapeAndCoversTheScreen) {
  Ui ui;
  // A 9:16 picture stretched over the whole screen, kept in its own shape.
  GameObject* bg = ui.Rect("Background", nullptr, {0, 0}, {0, 0});
  auto* rt = bg->GetComponent<RectTransform>();
  rt->Stretch();
  rt->coverAspect = 1080.f / 1920.f;
  struct Shape {
    int w, h;
    Vec2 size;  // design pixels
  };
  for (const Shape& c : {Shape{1080, 1920, {1080, 1920}},
                         // wider than the picture: as wide as the screen, cut above and below
                         Shape{1600, 900, {1920.f * 1600 / 900, 1920.f * 1600 / 900 * 16 / 9}},
                         // narrower: as high as the screen, cut at the sides
                         Shape{1080, 2520, {2520.f * 9 / 16, 2520}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ui.app.screen().SetSize(c.w, c.h);
    Layout(ui);
    EXPECT_NEAR(rt->size().x, c.size.x, 0.01);
    EXPECT_NEAR(rt->size().y, c.size.y, 0.01);
    // Centred: the screen's corners lie inside it.
    const Rect r = rt->rect();
    const Vec2 lo = ScreenOf(ui, bg, {r.x, r.y + r.height});
    const Vec2 hi = ScreenOf(ui, bg, {r.x + r.width, r.y});
    EXPECT_NEAR(lo.x + hi.x, static_cast<float>(c.w), 0.1);
    EXPECT_NEAR(lo.y + hi.y, static_cast<float>(c.h), 0.1);
    EXPECT_LE(lo.x, 0.01);
    EXPECT_LE(lo.y, 0.01);
    EXPECT_GE(hi.x, c.w - 0.01);
    EXPECT_GE(hi.y, c.h - 0.01);
  }
}

TEST(Layout, GroupsPlaceChildrenWithSpacingAndPadding) {
  Ui ui;
  GameObject* row = ui.Rect("Row", nullptr, {0, 0}, {600, 200});
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 20;
  h->padding = {10, 0, 0, 0};
  h->childAlignment = TextAnchor::MiddleLeft;
  GameObject* a = ui.Rect("a", row, {0, 0}, {100, 50});
  GameObject* hidden = ui.Rect("hidden", row, {0, 0}, {100, 50});
  GameObject* b = ui.Rect("b", row, {0, 0}, {150, 80});
  hidden->SetActive(false);
  Layout(ui);
  // Left edges at 10 and 10 + 100 + 20 from the row's left (-300); centred vertically.
  EXPECT_NEAR(a->localPosition.x, -300 + 10 + 50, 1e-3);
  EXPECT_NEAR(b->localPosition.x, -300 + 130 + 75, 1e-3);
  EXPECT_NEAR(a->localPosition.y, 0, 1e-3);
  h->childAlignment = TextAnchor::UpperRight;
  Layout(ui);
  EXPECT_NEAR(b->localPosition.x + 75, 300, 1e-3);
  EXPECT_NEAR(b->localPosition.y + 40, 100, 1e-3);

  GameObject* col = ui.Rect("Col", nullptr, {0, 0}, {300, 100});
  auto* v = col->AddComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->padding = {0, 5, 0, 5};
  v->fitContent = true;
  v->controlChildWidth = true;
  GameObject* c1 = ui.Rect("c1", col, {0, 0}, {50, 40});
  GameObject* c2 = ui.Rect("c2", col, {0, 0}, {50, 60});
  Layout(ui);
  EXPECT_NEAR(col->GetComponent<RectTransform>()->size().y, 5 + 40 + 10 + 60 + 5, 1e-3);
  EXPECT_NEAR(c1->GetComponent<RectTransform>()->size().x, 300, 1e-3);
  EXPECT_GT(c1->localPosition.y, c2->localPosition.y);
  EXPECT_NEAR(c1->localPosition.y - c2->localPosition.y, 20 + 10 + 30, 1e-3);
}

TEST(Layout, GridFillsRowsAndFitsItsHeight) {
  Ui ui;
  GameObject* grid = ui.Rect("Cells", nullptr, {0, 0}, {690, 100}, {0.5f, 1});
  grid->GetComponent<RectTransform>()->pivot = {0.5f, 1};
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {160, 160};
  g->spacing = {20, 30};
  g->fitContent = true;
  g->childAlignment = TextAnchor::UpperCenter;
  for (int i = 0; i < 10; ++i) ui.Rect("cell" + std::to_string(i), grid, {0, 0}, {10, 10});
  Layout(ui);
  EXPECT_EQ(g->ColumnCount(*grid->GetComponent<RectTransform>()), 3);  // (690 + 20) / 180
  EXPECT_NEAR(grid->GetComponent<RectTransform>()->size().y, 4 * 160 + 3 * 30, 1e-3);
  GameObject* c0 = grid->GetChild(0);
  GameObject* c4 = grid->GetChild(4);
  EXPECT_NEAR(c0->GetComponent<RectTransform>()->size().x, 160, 1e-3);
  EXPECT_NEAR(c4->localPosition.x - c0->localPosition.x, 180, 1e-3);  // next column
  EXPECT_NEAR(c0->localPosition.y - c4->localPosition.y, 190, 1e-3);  // next row
  // The block of three columns (520 wide) sits centred.
  EXPECT_NEAR(c0->localPosition.x, -260 + 80, 1e-3);
  g->constraintCount = 2;
  Layout(ui);
  EXPECT_NEAR(grid->GetComponent<RectTransform>()->size().y, 5 * 160 + 4 * 30, 1e-3);
}

}  // namespace
