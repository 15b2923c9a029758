/*
 * Flattens the scene's object tree into one sorted list of items, then answers questions about
 * that list. Collect empties the list, lets a Walker go through the tree depth first, and sorts
 * what it gathered. Canvas, fade, clip and button effects travel down in a WalkState passed by
 * value, so they reach children but not siblings. HitTest, the box queries and the signatures read
 * the finished list, so a build has to come first. Items keep plain pointers to components and
 * objects, which must outlive the list's use.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

namespace engine {

// orthographicSize is half the visible height and must not be zero. With a height of 1920 and a
// size of 5, one unit is 192 pixels, and a point 5 units above the camera lands at 960 - 5 * 192 =
// 0, the top row.
Affine2 WorldToScreenMatrix(const Camera& camera, const Screen& screen) {
  const float ppu = static_cast<float>(screen.height) / (2.f * camera.orthographicSize);
  return {ppu,
          0,
          0,
          -ppu,
          screen.width * 0.5f - camera.position.x * ppu,
          screen.height * 0.5f + camera.position.y * ppu};
}

namespace {

Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// What an object inherits from those above it. Sprites have their own layer and order, used only
// once spriteOverride is set.
struct WalkState {
  Affine2 world;
  int uiLayer = 0, uiOrder = 0;
  bool spriteOverride = false;
  int spLayer = 0, spOrder = 0;
  bool hasCanvas = false;
  int clip = -1;
  Color tint = Color::White();
  bool raycasts = true;
  bool interactable = true;
  int cached = -1;
};

class Walker {
 public:
  Walker(DrawList& list, bool hidden) : list_(list), hidden_(hidden) {}

  void Walk(GameObject& o, WalkState st) {
    // Skips the whole subtree, so active children of an inactive object are left out too.
    if (!o.activeSelf() && !hidden_) return;
    st.world = st.world * o.LocalMatrix();
    // One number per object, shared by all its components and rising in visiting order, which
    // makes it the last sort key.
    const int index = counter_++;

    // Only the outermost CachedLayer counts: one nested inside it stays part of the outer layer.
    // The matrix is stored before a pressed button's shrink is applied below.
    if (auto* l = o.GetComponent<CachedLayer>(); l && l->enabled && st.cached < 0) {
      list_.cachedLayers.push_back({&o, st.world});
      st.cached = static_cast<int>(list_.cachedLayers.size()) - 1;
    }
    if (auto* c = o.GetComponent<Canvas>(); c && c->enabled) {
      const int layer = SortingLayers::IndexOf(c->sortingLayerName);
      // An overriding Canvas replaces the inherited sorting at any depth. A plain one counts only
      // when no Canvas is above it; nested deeper, it changes nothing.
      if (c->overrideSorting) {
        st.uiLayer = st.spLayer = layer;
        st.uiOrder = st.spOrder = c->sortingOrder;
        st.spriteOverride = true;
        st.hasCanvas = true;
      } else if (!st.hasCanvas) {
        st.uiLayer = layer;
        st.uiOrder = c->sortingOrder;
        st.hasCanvas = true;
      }
    }
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled) {
      // Nested groups multiply: 0.5 inside 0.5 gives 0.25. The two flags below are only ever
      // switched off, so a child group cannot undo its parent's.
      st.tint.a *= std::clamp(g->alpha, 0.f, 1.f);
      if (!g->blocksRaycasts) st.raycasts = false;
      if (!g->interactable) st.interactable = false;
    }
    if (auto* b = o.GetComponent<Button>();
        b && b->enabled && b->transition == Button::Transition::ScaleAndTint) {
      // The groups are read first, so a CanvasGroup on the button's own object disables it as
      // well.
      if (!b->interactable || !st.interactable) {
        st.tint = Mul(st.tint, b->disabledTint);
      } else if (b->isPressed) {
        // Shrinks the whole button about its centre, leaving its transform alone.
        const Rect r = WidgetRect(o, b->size);
        const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        const float s = b->pressedScale;
        // Scales by s and moves by c * (1 - s), which keeps the centre fixed: for c = 50 and s =
        // 0.9, 50 * 0.9 + 5 = 50. Children and the button's hit area shrink with it, as they use
        // this matrix.
        st.world = st.world * Affine2{s, 0, 0, s, c.x * (1 - s), c.y * (1 - s)};
        st.tint = Mul(st.tint, b->pressedTint);
      }
    }

    for (auto& comp : o.components()) {
      if (!comp->enabled) continue;
      Component* c = comp.get();
      if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
        if (!sr->sprite) continue;
        const int own = SortingLayers::IndexOf(sr->sortingLayerName);
        DrawItem& it = Add(DrawItem::Kind::Sprite, c, o, st, index);
        // Under an overriding canvas of order 10, a sprite with sortingOrder 3 gets order 10 and
        // subOrder 3, so it draws above the widgets there, whose subOrder is 0. Its own layer is
        // then ignored.
        it.layer = st.spriteOverride ? st.spLayer : own;
        it.order = st.spriteOverride ? st.spOrder : sr->sortingOrder;
        it.subOrder = st.spriteOverride ? sr->sortingOrder : 0;
        it.rect = {-sr->size.x * 0.5f, -sr->size.y * 0.5f, sr->size.x, sr->size.y};
        it.color = Mul(sr->color, st.tint);
      } else if (auto* g = dynamic_cast<Graphic*>(c)) {
        // A Graphic that is neither Text nor RawImage goes in as an Image, and DrawSignature casts
        // its source back by this kind.
        DrawItem::Kind k = DrawItem::Kind::Image;
        if (dynamic_cast<Text*>(c))
          k = DrawItem::Kind::Text;
        else if (dynamic_cast<RawImage*>(c))
          k = DrawItem::Kind::RawImage;
        DrawItem& it = Add(k, c, o, st, index);
        it.rect = WidgetRect(o, g->size);
        it.color = Mul(g->color, st.tint);
        it.raycast = g->raycastTarget && st.raycasts;
      } else if (auto* b = dynamic_cast<Button*>(c)) {
        AddHit(c, o, st, index, WidgetRect(o, b->size));
      } else if (auto* f = dynamic_cast<InputField*>(c)) {
        AddHit(c, o, st, index, WidgetRect(o, f->size));
      } else if (dynamic_cast<ScrollRect*>(c)) {
        AddHit(c, o, st, index, WidgetRect(o, {0, 0}));
      }
    }

    // Set after the object's own components were added, so a mask clips its children but not the
    // graphics on its own object.
    if (auto* m = o.GetComponent<RectMask>(); m && m->enabled)
      st.clip = AddClip(WidgetRect(o, m->size), st);
    for (size_t i = 0; i < o.children().size(); ++i) {
      auto keep = o.children()[i];
      Walk(*keep, st);
    }
  }

 private:
  // Fills in what all kinds share. The reference points into the items vector and is good only
  // until the next Add.
  DrawItem& Add(DrawItem::Kind k, const Component* c, GameObject& o, const WalkState& st,
                int index) {
    DrawItem it;
    it.kind = k;
    it.source = c;
    it.object = &o;
    it.layer = st.uiLayer;
    it.order = st.uiOrder;
    it.index = index;
    it.world = st.world;
    it.clip = st.clip;
    it.cached = st.cached;
    list_.items.push_back(it);
    return list_.items.back();
  }

  void AddHit(const Component* c, GameObject& o, const WalkState& st, int index, Rect r) {
    // A non-interactable button still gets its hit area; only a group that lets raycasts through
    // removes it.
    if (!st.raycasts) return;
    DrawItem& it = Add(DrawItem::Kind::HitArea, c, o, st, index);
    it.rect = r;
    it.raycast = true;
  }

  // Stores the mask's upright box in screen pixels, cut down to the enclosing clip, and returns
  // its index. A rotated mask therefore clips to the box around it, not to its slanted edges.
  int AddClip(Rect r, const WalkState& st) {
    const Affine2 m = list_.worldToScreen * st.world;
    const Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                       m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y);
      y1 = std::max(y1, q.y);
    }
    if (st.clip >= 0) {
      const Rect& o = list_.clips[st.clip];
      x0 = std::max(x0, o.x);
      y0 = std::max(y0, o.y);
      x1 = std::min(x1, o.x + o.width);
      y1 = std::min(y1, o.y + o.height);
    }
    // Masks that don't overlap give an empty clip instead of a negative size: 150..200 inside
    // 0..100 leaves x0 = 150, x1 = 100 and a width of 0.
    list_.clips.push_back({x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)});
    return static_cast<int>(list_.clips.size()) - 1;
  }

  DrawList& list_;
  bool hidden_;
  int counter_ = 0;
};

}  // namespace

void DrawList::Build(const Scene& scene, const Screen& screen, const Camera& camera) {
  Collect(scene, screen, camera, false);
}

void DrawList::BuildWithHidden(const Scene& scene, const Screen& screen, const Camera& camera) {
  Collect(scene, screen, camera, true);
}

void DrawList::Collect(const Scene& scene, const Screen& screen, const Camera& camera,
                       bool hidden) {
  items.clear();
  clips.clear();
  cachedLayers.clear();
  worldToScreen = WorldToScreenMatrix(camera, screen);
  screenWidth = screen.width;
  screenHeight = screen.height;
  // One Walker serves all root objects, so the index keeps counting across them, while each starts
  // from a fresh WalkState.
  Walker w(*this, hidden);
  WalkState st;
  for (size_t i = 0; i < scene.root()->children().size(); ++i) {
    auto keep = scene.root()->children()[i];
    w.Walk(*keep, st);
  }
  // Components of one object can tie on every key; the stable sort then keeps them in component
  // order.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.subOrder != b.subOrder) return a.subOrder < b.subOrder;
    return a.index < b.index;
  });
}

const DrawItem* DrawList::HitTest(Vec2 p) const {
  // Goes backwards because the last item drawn is on top.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->raycast) continue;
    if (it->clip >= 0 && !clips[it->clip].Contains(p)) continue;
    const Affine2 m = worldToScreen * it->world;
    if (m.a * m.d - m.b * m.c == 0) continue;  // scaled to nothing
    // Takes the point into the item's local units, so rotated and scaled items are tested by their
    // true shape. The edges count as inside.
    const Vec2 local = m.Inverse().Apply(p);
    const Rect& r = it->rect;
    if (local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height)
      return &*it;
  }
  return nullptr;
}

namespace {

// The box around points, grown one point at a time.
struct BoxBuilder {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void Add(Vec2 p) {
    // The first point sets all four sides; otherwise the box would also take in the origin.
    if (!any) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
      any = true;
    }
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  std::optional<Rect> Box() const {
    if (!any) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
  }
};

std::array<Vec2, 4> Corners(const Rect& r) {
  return {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height},
          Vec2{r.x + r.width, r.y + r.height}};
}

}  // namespace

// Climbs the parents of each item's object to see whether it belongs to root, which itself counts.
// Clips and transparency are not considered, so masked or faded items still widen the box.
std::optional<Rect> DrawList::WorldBox(const GameObject& root) const {
  BoxBuilder box;
  for (const DrawItem& it : items) {
    if (it.kind == DrawItem::Kind::HitArea) continue;
    bool isUnder = false;
    for (const GameObject* o = it.object; o && !isUnder; o = o->parent()) isUnder = o == &root;
    if (!isUnder) continue;
    for (Vec2 corner : Corners(it.rect)) box.Add(it.world.Apply(corner));
  }
  return box.Box();
}

std::optional<Rect> DrawList::ScreenBox(const GameObject& root) const {
  const std::optional<Rect> world = WorldBox(root);
  if (!world) return std::nullopt;
  BoxBuilder box;
  // The y axis flips on the way to the screen, so the corners are gathered anew to find the top
  // and bottom.
  for (Vec2 corner : Corners(*world)) box.Add(worldToScreen.Apply(corner));
  return box.Box();
}

// Takes the length of each transformed axis, so rotation doesn't matter: at 2 pixels per unit, a
// quarter turn has a = 0 and c = 2 or -2, still giving 2.
Vec2 PixelScale(const DrawItem& it, const DrawList& list) {
  const Affine2 m = list.worldToScreen * it.world;
  return {std::sqrt(m.a * m.a + m.c * m.c), std::sqrt(m.b * m.b + m.d * m.d)};
}

namespace {

struct Fingerprint {
  uint64_t h = 0xcbf29ce484222325ull;
  // Each step depends on the previous h, so the order of the calls matters. Integers are cast to
  // uint64_t by the callers, as a plain int would fit the float overload equally well.
  void Mix(uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0x100000001b3ull;
  }
  void Mix(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    Mix(static_cast<uint64_t>(u));
  }
  // Mixes the address, not what it points to, so fingerprints can be compared only within one run.
  void Mix(const void* p) { Mix(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void Mix(const Affine2& m) {
    for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty}) Mix(f);
  }
  void Mix(const Rect& r) {
    for (float f : {r.x, r.y, r.width, r.height}) Mix(f);
  }
  void Mix(const Color& c) {
    for (float f : {c.r, c.g, c.b, c.a}) Mix(f);
  }
};

}  // namespace

// Leaves out the sort key, so a change of order shows only in the sequence of items. The clip goes
// in as an index; its rectangle is covered by ListSignature, so both signatures have to be
// compared.
uint64_t DrawSignature(const DrawItem& it, bool place) {
  Fingerprint f;
  f.Mix(static_cast<uint64_t>(it.kind));
  f.Mix(it.source);
  if (place) {
    f.Mix(it.world);
    f.Mix(it.rect);
  }
  f.Mix(it.color);
  f.Mix(static_cast<uint64_t>(static_cast<int64_t>(it.clip)));
  switch (it.kind) {
    case DrawItem::Kind::Sprite:
      f.Mix(static_cast<const SpriteRenderer*>(it.source)->sprite.get());
      break;
    case DrawItem::Kind::Image: {
      const auto* img = static_cast<const Image*>(it.source);
      f.Mix(img->sprite.get());
      f.Mix(static_cast<uint64_t>(img->type) * 2 + (img->preserveAspect ? 1 : 0));
      break;
    }
    case DrawItem::Kind::RawImage: {
      const auto* raw = static_cast<const RawImage*>(it.source);
      f.Mix(raw->texture.get());
      f.Mix(raw->uvRect);
      break;
    }
    case DrawItem::Kind::Text: {
      const auto* t = static_cast<const Text*>(it.source);
      f.Mix(static_cast<uint64_t>(std::hash<std::string>()(t->text)));
      // Font size in steps of 1/64: 24.5 becomes 1568, and smaller differences are dropped.
      f.Mix(static_cast<uint64_t>(static_cast<uint32_t>(t->ScaledFontSize() * 64.f)));
      // Flags take bits 0 to 4, align starts at bit 8 and valign at bit 12, so align must stay
      // below 16 to keep them apart.
      f.Mix(static_cast<uint64_t>(t->bold) | static_cast<uint64_t>(t->richText) << 1 |
            static_cast<uint64_t>(t->wrap) << 2 | static_cast<uint64_t>(t->ShrinksToFit()) << 3 |
            static_cast<uint64_t>(t->outline) << 4 | static_cast<uint64_t>(t->align) << 8 |
            static_cast<uint64_t>(t->valign) << 12);
      f.Mix(t->lineSpacing);
      f.Mix(t->outlineColor);
      f.Mix(t->outlineWidth);
      // The Outline is a separate component on the same object, so its settings have to be mixed
      // in here for a change to show.
      if (const auto* o = it.object ? it.object->GetComponent<Outline>() : nullptr) {
        f.Mix(static_cast<uint64_t>(o->enabled));
        f.Mix(o->effectColor);
        f.Mix(o->effectDistance);
      }
      break;
    }
    case DrawItem::Kind::HitArea:
      break;
  }
  return f.h;
}

uint64_t ListSignature(const DrawList& list) {
  Fingerprint f;
  f.Mix(list.worldToScreen);
  // Width goes in the upper 32 bits and height in the lower; the casts to uint32_t keep a sign
  // from spreading into the other half.
  f.Mix(static_cast<uint64_t>(static_cast<uint32_t>(list.screenWidth)) << 32 |
        static_cast<uint32_t>(list.screenHeight));
  f.Mix(static_cast<uint64_t>(list.items.size()));
  for (const Rect& r : list.clips) f.Mix(r);
  return f.h;
}

}  // namespace engine
