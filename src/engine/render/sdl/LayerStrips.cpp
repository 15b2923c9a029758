// The offscreen backend's drawing of a moving CachedLayer (see SdlRenderer.h).
//
// A frame is split at the layer: the items before it (what lies under it),
// the layer's own items, and the items after it (what lies over it). The
// layer is drawn from strips of kStripRows rows, each made once by a second
// renderer onto a transparent surface and kept while the items it shows keep
// their looks and their places in the layer. When the items before and after
// are as in the previous frame (those after may change inside the clip), the
// previous pixels stay: each row rewrites only the spans that the layer's
// pixels cover now or covered before, and the boxes of the items after it,
// from a copy of what the items before left in the clip, then draws the items
// after it over the clip again.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "engine/SpriteRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

constexpr int kStripRows = 128;
// Strips unused for this many frames are dropped.
constexpr int64_t kStripKeepFrames = 120;
// How far beyond its strip an item is still drawn whole, pixels.
constexpr int kMaxReach = 1024;

uint64_t Mix(uint64_t h, uint64_t v) {
  v *= 0x9e3779b97f4a7c15ull;
  v ^= v >> 29;
  return (h ^ v) * 0xbf58476d1ce4e5b9ull + 0x94d049bb133111ebull;
}

uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

uint64_t MixColor(uint64_t h, Color c) {
  h = Mix(h, Bits(c.r) << 32 | Bits(c.g));
  return Mix(h, Bits(c.b) << 32 | Bits(c.a));
}

uint64_t MixSprite(uint64_t h, const SpritePtr& s) {
  h = Mix(h, reinterpret_cast<uintptr_t>(s.get()));
  return Mix(h, s ? reinterpret_cast<uintptr_t>(s->pixels()) : 0);
}

// Everything about an item that changes its pixels, with its screen
// position taken relative to `origin` (to 1/256 pixel, so that the float
// noise of a moved layer does not count as a change).
uint64_t Print(const DrawItem& it, const DrawList& list, Vec2 origin, bool withClip) {
  const Affine2 m = list.worldToScreen * it.world;
  uint64_t h = Mix(static_cast<uint64_t>(it.kind), reinterpret_cast<uintptr_t>(it.source));
  h = Mix(h, Bits(m.a) << 32 | Bits(m.b));
  h = Mix(h, Bits(m.c) << 32 | Bits(m.d));
  h = Mix(h, static_cast<uint64_t>(std::llround((m.tx - origin.x) * 256.f)));
  h = Mix(h, static_cast<uint64_t>(std::llround((m.ty - origin.y) * 256.f)));
  h = Mix(h, Bits(it.rect.x) << 32 | Bits(it.rect.y));
  h = Mix(h, Bits(it.rect.width) << 32 | Bits(it.rect.height));
  h = MixColor(h, it.color);
  if (withClip && it.clip >= 0) {
    const Rect& c = list.clips[it.clip];
    h = Mix(h, Bits(c.x) << 32 | Bits(c.y));
    h = Mix(h, Bits(c.width) << 32 | Bits(c.height));
  }
  switch (it.kind) {
    case DrawItem::Kind::Sprite:
      h = MixSprite(h, static_cast<const SpriteRenderer*>(it.source)->sprite);
      break;
    case DrawItem::Kind::Image: {
      const auto* img = static_cast<const Image*>(it.source);
      h = MixSprite(h, img->sprite);
      h = Mix(h, static_cast<uint64_t>(img->type) << 1 | (img->preserveAspect ? 1u : 0u));
      break;
    }
    case DrawItem::Kind::RawImage: {
      const auto* raw = static_cast<const RawImage*>(it.source);
      h = MixSprite(h, raw->texture);
      h = Mix(h, Bits(raw->uvRect.x) << 32 | Bits(raw->uvRect.y));
      h = Mix(h, Bits(raw->uvRect.width) << 32 | Bits(raw->uvRect.height));
      break;
    }
    case DrawItem::Kind::Text: {
      const auto* t = static_cast<const Text*>(it.source);
      h = Mix(h, std::hash<std::string>()(t->text));
      h = Mix(h, Bits(t->ScaledFontSize()));
      h = Mix(h, static_cast<uint64_t>(t->fontSize) << 8 | (t->bold ? 1u : 0u) |
                     (t->richText ? 2u : 0u) | (t->wrap ? 4u : 0u) | (t->outline ? 8u : 0u) |
                     (t->ShrinksToFit() ? 16u : 0u));
      h = Mix(h, static_cast<uint64_t>(t->align) << 8 | static_cast<uint64_t>(t->valign));
      h = Mix(h, Bits(t->lineSpacing) << 32 | Bits(t->outlineWidth));
      h = MixColor(h, t->outlineColor);
      if (const auto* o = it.object->GetComponent<Outline>(); o && o->enabled) {
        h = MixColor(h, o->effectColor);
        h = Mix(h, Bits(o->effectDistance));
      }
      break;
    }
    case DrawItem::Kind::HitArea:
      break;
  }
  return h;
}

bool Inside(const SDL_Rect& r, const SDL_Rect& outer) {
  return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w &&
         r.y + r.h <= outer.y + outer.h;
}

struct Span {
  int a, b;
};

// Adds [a, b) to sorted, disjoint spans, joining what touches.
void AddSpan(std::vector<Span>& spans, int a, int b) {
  if (a >= b) return;
  auto it =
      std::lower_bound(spans.begin(), spans.end(), a, [](const Span& s, int v) { return s.b < v; });
  auto end = it;
  while (end != spans.end() && end->a <= b) {
    a = std::min(a, end->a);
    b = std::max(b, end->b);
    ++end;
  }
  it = spans.erase(it, end);
  spans.insert(it, {a, b});
}

}  // namespace

struct SdlOffscreenRenderer::Layer {
  struct Strip {
    std::shared_ptr<SoftPicture> picture;
    uint64_t print = 0;
    int x0 = 0, width = 0;  // layer columns it covers
    int64_t lastUsed = 0;
  };
  struct Item {
    uint64_t print = 0;
    SDL_Rect box{0, 0, 0, 0};
    bool drawn = false;
  };

  std::unique_ptr<SdlOffscreenRenderer> painter;
  std::map<int, Strip> strips;  // by strip index (layer row / kStripRows, rounded down)
  int64_t frame = 0;

  // The last frame.
  bool haveOrigin = false;
  Vec2 origin;
  bool valid = false;  // the surface holds what the fields below describe
  int width = 0, height = 0;
  SDL_Rect clip{0, 0, 0, 0};
  int ox = 0, oy = 0;  // the layer's origin on whole pixels
  float scaleX = 0, scaleY = 0;
  std::vector<uint64_t> before;
  std::vector<Item> after;
  std::map<int, std::shared_ptr<SoftPicture>> shown;  // the strips it drew, by index
  int shownX0 = 0;
  std::vector<uint32_t> under;  // the clip's pixels as the items before the layer left them
};

SdlOffscreenRenderer::SdlOffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer)
    : SdlRenderer(renderer, true), surface_(surface) {
  target_ = surface;
}

SdlOffscreenRenderer::~SdlOffscreenRenderer() {
  layer_.reset();
  ReleaseTextures();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

bool SdlOffscreenRenderer::DrawLayered(const DrawList& list) {
  if (list.cachedLayers.size() != 1) {
    if (layer_) layer_->valid = layer_->haveOrigin = false;
    return false;
  }
  if (!layer_) layer_ = std::make_unique<Layer>();
  Layer& L = *layer_;
  ++L.frame;
  const int n = static_cast<int>(list.items.size());
  int g0 = -1, g1 = -1;
  for (int i = 0; i < n; ++i)
    if (list.items[i].cached == 0) {
      if (g0 < 0) g0 = i;
      g1 = i + 1;
    }
  const Affine2 m = list.worldToScreen * list.cachedLayers[0].world;
  const Vec2 origin{m.tx, m.ty};
  const bool moving = L.haveOrigin && (origin.x != L.origin.x || origin.y != L.origin.y);
  L.haveOrigin = true;
  L.origin = origin;
  auto direct = [&] {
    L.valid = false;
    return false;
  };
  // At rest the layer is drawn as it is, item by item; while it moves, from strips.
  if (!moving || g0 < 0 || m.b != 0 || m.c != 0 || !target_) return direct();
  int clipIndex = -2;
  for (int i = g0; i < g1; ++i) {
    const DrawItem& it = list.items[i];
    if (it.cached != 0) return direct();  // something else sorts between its items
    if (it.kind == DrawItem::Kind::HitArea) continue;
    if (clipIndex == -2) clipIndex = it.clip;
    if (it.clip != clipIndex) return direct();
  }
  const int W = target_->w, H = target_->h;
  SDL_Rect clip{0, 0, W, H};
  if (clipIndex >= 0) {
    const SDL_Rect c = ClipRect(list, clipIndex);
    const SDL_Rect screen{0, 0, W, H};
    if (!SDL_IntersectRect(&c, &screen, &clip)) return direct();
  }
  const int ox = static_cast<int>(std::lround(origin.x)),
            oy = static_cast<int>(std::lround(origin.y));

  // What lies under and over the layer.
  std::vector<uint64_t> before;
  std::vector<Layer::Item> after;
  before.push_back(Mix(PackColor(clear_), static_cast<uint64_t>(W) << 32 | H));
  for (int i = 0; i < g0; ++i)
    if (list.items[i].kind != DrawItem::Kind::HitArea)
      before.push_back(Print(list.items[i], list, {0, 0}, true));
  for (int i = g1; i < n; ++i) {
    const DrawItem& it = list.items[i];
    if (it.kind == DrawItem::Kind::HitArea) continue;
    Layer::Item a;
    a.print = Print(it, list, {0, 0}, true);
    a.drawn = DrawnBox(it, list, a.box);
    after.push_back(a);
  }
  // The layer's items, placed in the layer.
  struct Own {
    int index;
    uint64_t print;
    SDL_Rect box;  // layer pixels
  };
  std::vector<Own> own;
  own.reserve(static_cast<size_t>(g1 - g0));
  for (int i = g0; i < g1; ++i) {
    const DrawItem& it = list.items[i];
    SDL_Rect box;
    if (!DrawnBox(it, list, box)) continue;
    box.x -= ox;
    box.y -= oy;
    own.push_back({i, Print(it, list, origin, false), box});
  }

  // The strips in view, made where their items changed.
  const int x0 = clip.x - ox;
  const int firstStrip = static_cast<int>(std::floor(static_cast<float>(clip.y - oy) / kStripRows));
  const int lastStrip =
      static_cast<int>(std::floor(static_cast<float>(clip.y + clip.h - 1 - oy) / kStripRows));
  const bool sameScale = m.a == L.scaleX && m.d == L.scaleY;
  std::map<int, std::shared_ptr<SoftPicture>> shown;
  for (int k = firstStrip; k <= lastStrip; ++k) {
    const SDL_Rect area{x0, k * kStripRows, clip.w, kStripRows};
    uint64_t print = Mix(static_cast<uint64_t>(x0) << 32 | static_cast<uint32_t>(clip.w), k);
    for (const Own& o : own)
      if (SDL_HasIntersection(&o.box, &area)) print = Mix(print, o.print);
    Layer::Strip& s = L.strips[k];
    s.lastUsed = L.frame;
    if (s.picture && s.print == print && sameScale) {
      shown[k] = s.picture;
      continue;
    }
    // The strip's items are drawn whole: SDL's turned copies come out
    // shifted where they cross the edge of the surface.
    SDL_Rect paint = area;
    for (const Own& o : own)
      if (SDL_HasIntersection(&o.box, &area)) SDL_UnionRect(&paint, &o.box, &paint);
    const SDL_Rect reach{area.x - kMaxReach, area.y - kMaxReach, area.w + 2 * kMaxReach,
                         area.h + 2 * kMaxReach};
    SDL_IntersectRect(&paint, &reach, &paint);
    if (!L.painter || L.painter->surface_->w < paint.w || L.painter->surface_->h < paint.h) {
      std::string error;
      L.painter = Create(std::max(paint.w, L.painter ? L.painter->surface_->w : 0),
                         std::max(paint.h, L.painter ? L.painter->surface_->h : 0), error);
      if (!L.painter) return direct();
    }
    SdlOffscreenRenderer& p = *L.painter;
    DrawList sub;
    sub.worldToScreen = list.worldToScreen;
    sub.worldToScreen.tx -= origin.x + static_cast<float>(paint.x);
    sub.worldToScreen.ty -= origin.y + static_cast<float>(paint.y);
    sub.screenWidth = paint.w;
    sub.screenHeight = paint.h;
    for (const Own& o : own)
      if (SDL_HasIntersection(&o.box, &area)) {
        DrawItem it = list.items[o.index];
        it.clip = -1;
        it.cached = -1;
        sub.items.push_back(it);
      }
    p.BeginFrame();
    SDL_Surface* ps = p.surface_;
    auto* pixels = static_cast<uint32_t*>(ps->pixels);
    const int pitch = ps->pitch / 4;
    for (int y = 0; y < paint.h; ++y)
      std::memset(pixels + static_cast<size_t>(y) * pitch, 0, static_cast<size_t>(paint.w) * 4);
    const SDL_Rect within{0, 0, paint.w, paint.h};
    p.SetClipLimit(&within);
    p.SdlRenderer::Draw(sub);
    p.SetClipLimit(nullptr);
    p.End();
    s.picture = std::make_shared<SoftPicture>(MakeSoftPicturePremultiplied(
        pixels + static_cast<size_t>(area.y - paint.y) * pitch + (area.x - paint.x), area.w, area.h,
        pitch));
    s.print = print;
    s.x0 = x0;
    s.width = clip.w;
    shown[k] = s.picture;
    ++layerStats_.stripsMade;
  }
  for (auto it = L.strips.begin(); it != L.strips.end();)
    it = it->second.lastUsed < L.frame - kStripKeepFrames ? L.strips.erase(it) : std::next(it);

  // Only the clip changes when everything around the layer is as before, and
  // what changed over it stays inside the clip.
  bool partial = L.valid && L.width == W && L.height == H && SDL_RectEquals(&L.clip, &clip) &&
                 L.before == before && L.after.size() == after.size() && L.shownX0 == x0;
  for (size_t i = 0; partial && i < after.size(); ++i) {
    const Layer::Item &was = L.after[i], &now = after[i];
    if (was.print == now.print) continue;
    partial = (!was.drawn || Inside(was.box, clip)) && (!now.drawn || Inside(now.box, clip));
  }
  FlushSdl();
  const SoftTarget t = [&] {
    SoftTarget s;
    s.pixels = static_cast<uint32_t*>(target_->pixels);
    s.width = W;
    s.height = H;
    s.pitch = target_->pitch / 4;
    s.clipX0 = clip.x;
    s.clipY0 = clip.y;
    s.clipX1 = clip.x + clip.w;
    s.clipY1 = clip.y + clip.h;
    return s;
  }();
  auto stripRow = [](const std::map<int, std::shared_ptr<SoftPicture>>& strips, int layerRow,
                     int& row) -> const SoftPicture* {
    const int k = static_cast<int>(std::floor(static_cast<float>(layerRow) / kStripRows));
    auto f = strips.find(k);
    if (f == strips.end()) return nullptr;
    row = layerRow - k * kStripRows;
    return f->second.get();
  };

  if (partial) {
    clearPending_ = false;  // the previous frame stays
    // A row of the layer that moved on whole rows is where it was, in the
    // previous pixels: its opaque runs are copied from there (rows are
    // visited so that each is read before it is rewritten).
    const int dy = oy - L.oy;
    auto coveredBefore = [&](int y) {
      for (const Layer::Item& a : L.after)
        if (a.drawn && y >= a.box.y && y < a.box.y + a.box.h) return true;
      return false;
    };
    std::vector<Span> spans;
    for (int step = 0; step < clip.h; ++step) {
      const int y = dy <= 0 ? clip.y + step : clip.y + clip.h - 1 - step;
      spans.clear();
      int row = 0, wasRow = 0;
      // Where the layer's pixels were and are, as spans of columns in the clip.
      if (const SoftPicture* was = stripRow(L.shown, y - L.oy, wasRow))
        for (uint32_t r = was->rowStart[wasRow]; r < was->rowStart[wasRow + 1]; ++r)
          AddSpan(spans, was->runs[r].x, was->runs[r].x + was->runs[r].len);
      const SoftPicture* now = stripRow(shown, y - oy, row);
      if (now)
        for (uint32_t r = now->rowStart[row]; r < now->rowStart[row + 1]; ++r)
          AddSpan(spans, now->runs[r].x, now->runs[r].x + now->runs[r].len);
      for (const Layer::Item& a : L.after)
        if (a.drawn && y >= a.box.y && y < a.box.y + a.box.h)
          AddSpan(spans, a.box.x - clip.x, a.box.x + a.box.w - clip.x);
      if (spans.empty()) continue;
      uint32_t* dst = t.pixels + static_cast<size_t>(y) * t.pitch + clip.x;
      const uint32_t* under = &L.under[static_cast<size_t>(y - clip.y) * clip.w];
      const uint32_t* moved = nullptr;
      const int yOld = y - dy;
      if (now && dy != 0 && yOld >= clip.y && yOld < clip.y + clip.h && !coveredBefore(yOld)) {
        int oldRow = 0;
        if (stripRow(L.shown, yOld - L.oy, oldRow) == now && oldRow == row)
          moved = t.pixels + static_cast<size_t>(yOld) * t.pitch + clip.x;
      }
      ++layerStats_.rowsRewritten;
      for (const Span& sp : spans) {
        const int a = std::max(sp.a, 0), b = std::min(sp.b, clip.w);
        if (a >= b) continue;
        layerStats_.pixelsRewritten += b - a;
        if (now)
          SoftComposeRow(dst, under, moved, *now, row, a, b);
        else
          std::memcpy(dst + a, under + a, static_cast<size_t>(b - a) * 4);
      }
    }
    SetClipLimit(&clip);
    for (int i = g1; i < n; ++i) DrawOne(list.items[i], list);
    SetClipLimit(nullptr);
  } else {
    ApplyClear();
    for (int i = 0; i < g0; ++i) DrawOne(list.items[i], list);
    FlushSdl();
    L.under.resize(static_cast<size_t>(clip.w) * clip.h);
    for (int y = 0; y < clip.h; ++y)
      std::memcpy(&L.under[static_cast<size_t>(y) * clip.w],
                  t.pixels + static_cast<size_t>(clip.y + y) * t.pitch + clip.x,
                  static_cast<size_t>(clip.w) * 4);
    for (const auto& [k, pic] : shown) SoftBlit(t, *pic, clip.x, oy + k * kStripRows);
    for (int i = g1; i < n; ++i) DrawOne(list.items[i], list);
  }
  layerStats_.cached = true;
  layerStats_.partial = partial;
  L.valid = true;
  L.width = W;
  L.height = H;
  L.clip = clip;
  L.ox = ox;
  L.oy = oy;
  L.scaleX = m.a;
  L.scaleY = m.d;
  L.before = std::move(before);
  L.after = std::move(after);
  L.shown = std::move(shown);
  L.shownX0 = x0;
  return true;
}

}  // namespace engine
