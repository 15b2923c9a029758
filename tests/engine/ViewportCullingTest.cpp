// A long list under a scrolling viewport: only the children in view are
// shown, laid out and pressable; key glides and centring stay in bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ViewportCulling.h"

using namespace engine;
using uitest::Ui;

namespace {

// Counts the layout passes that reach its object.
struct LayoutProbe : ComponentOf<LayoutProbe, LayoutGroup> {
  int passes = 0;
  void Arrange(RectTransform&) override { ++passes; }
};

// 200 rows of 100 units under a viewport 600 high; each row a button with a
// child that the layout pass visits (a probe counts the visits).
struct LongList {
  Ui ui;
  ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
  ViewportCulling* culling = nullptr;
  std::vector<GameObject*> rows;
  std::vector<LayoutProbe*> probes;
  std::vector<int> clicks = std::vector<int>(200, 0);

  LongList() {
    GameObject* view = ui.Rect("View", nullptr, {0, 0}, {800, 600});
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollRect>();
    content = ui.Rect("Content", view, {0, 0}, {800, 20000}, {0.5f, 1});
    content->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    culling = content->AddComponent<ViewportCulling>();
    culling->childSize = {300, 80};
    scroll->content = content->ref();
    for (int i = 0; i < 200; ++i) {
      GameObject* row = ui.app.scene().CreateObject("Row" + std::to_string(i), content);
      row->localPosition = {0, -50.f - 100.f * i, 0};
      row->AddComponent<Image>()->size = {300, 80};
      auto* b = row->AddComponent<Button>();
      b->size = {300, 80};
      b->AddHandler("Row", i, [this, i] { ++clicks[i]; });
      GameObject* badge = ui.Rect("Badge", nullptr, {0, 0}, {40, 40});
      badge->SetParent(row, false);
      rows.push_back(row);
      probes.push_back(badge->AddComponent<LayoutProbe>());
    }
    ui.Frame();
  }
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (int i = 0; i < 200; ++i)
      if (rows[i]->activeSelf()) out.push_back(i);
    return out;
  }
  // Screen y of a row's centre.
  float RowY(int i) const { return 960 - (content->localPosition.y + rows[i]->localPosition.y); }
};

TEST(ViewportCulling, OnlyRowsInViewAreShownAndFollowTheScroll) {
  LongList l;
  // The view spans content y 0 .. -600: rows 0 to 5 reach into it.
  EXPECT_EQ(l.Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(l.culling->shownCount(), 6);
  l.culling->margin = 100;  // one row more on either side
  l.scroll->SetVerticalNormalizedPosition(0.5f);
  l.ui.Frame();
  const std::vector<int> shown = l.Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown.back() - shown.front(), 7);
  EXPECT_GT(shown.front(), 90);
  EXPECT_LT(shown.back(), 110);
}

TEST(ViewportCulling, HiddenRowsAreNotLaidOutAndShownOnesAre) {
  LongList l;
  const int seen = l.probes[2]->passes, unseen = l.probes[150]->passes;
  l.ui.Frame();
  EXPECT_GT(l.probes[2]->passes, seen);
  EXPECT_EQ(l.probes[150]->passes, unseen);
  // Scrolled into view, the row is laid out from the next pass on.
  l.scroll->CenterOn(l.rows[150]->localPosition.xy());
  l.ui.Frame();
  EXPECT_TRUE(l.rows[150]->activeSelf());
  const int now = l.probes[150]->passes;
  l.ui.Frame();
  EXPECT_GT(l.probes[150]->passes, now);
  EXPECT_FALSE(l.rows[2]->activeSelf());
}

TEST(ViewportCulling, APressReachesAShownRowAndNeverAHiddenOne) {
  LongList l;
  l.ui.app.input().PointerDown({540, l.RowY(2)});
  l.ui.Frame();
  l.ui.app.input().PointerUp({540, l.RowY(2)});
  l.ui.Frame();
  EXPECT_EQ(l.clicks[2], 1);
  // Row 120 sits far below the view, off the screen too: nothing there.
  EXPECT_FALSE(l.rows[120]->activeSelf());
  EXPECT_EQ(FindButtonByHandler(l.ui.app.scene(), "Row", 120), nullptr);
  l.scroll->CenterOn(l.rows[120]->localPosition.xy());
  l.ui.Frame();
  EXPECT_NEAR(l.RowY(120), 960, 0.5f);
  l.ui.app.input().PointerDown({540, l.RowY(120)});
  l.ui.Frame();
  l.ui.app.input().PointerUp({540, l.RowY(120)});
  l.ui.Frame();
  EXPECT_EQ(l.clicks[120], 1);
}

TEST(ScrollRectGlide, GlideByCoversTheDistanceAndStopsAtTheEnds) {
  struct Case {
    float start;  // normalized position before
    float delta;  // asked glide, content units (> 0 shows what lies below)
    float expectMoved;
  };
  // From the top, 600 down; from near the bottom a page down ends at the bottom;
  // from the top a page up stays at the top.
  const Case cases[] = {{1.f, 600, 600}, {0.01f, 600, 0.01f * 19400}, {1.f, -600, 0}};
  for (const Case& c : cases) {
    LongList l;
    l.scroll->SetVerticalNormalizedPosition(c.start);
    l.ui.Frame();
    const float y0 = l.content->localPosition.y;
    l.scroll->GlideBy({0, c.delta});
    l.ui.app.RunFor(5);
    EXPECT_EQ(l.scroll->velocity.y, 0.f);
    EXPECT_NEAR(l.content->localPosition.y - y0, c.expectMoved, 12.f) << c.start << " " << c.delta;
    EXPECT_EQ(l.scroll->OutOfBounds().y, 0.f);
  }
}

TEST(ScrollRectGlide, CenterOnStaysInsideTheBounds) {
  LongList l;
  // The first row cannot come to the middle: the list rests at its top.
  l.scroll->CenterOn(l.rows[0]->localPosition.xy());
  EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 1, 1e-4);
  l.scroll->CenterOn(l.rows[199]->localPosition.xy());
  EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 0, 1e-4);
  l.scroll->CenterOn(l.rows[100]->localPosition.xy());
  EXPECT_NEAR(l.RowY(100), 960, 0.5f);
  EXPECT_EQ(l.scroll->OutOfBounds().y, 0.f);
}

}  // namespace
