// Draws a DrawList with an SDL renderer: the window's (hardware, or SDL's
// software renderer when there is no GPU) or an offscreen software one.
//
// Pictures are resampled on the CPU to the size they are shown at (an area
// filter, so shrunk pictograms stay crisp) and kept as textures; the
// software renderer also gets its tints baked in, since SDL's scaling and
// colour-modulated blits are several times slower than plain ones there.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/sdl/SoftBlit.h"

namespace engine {

class SdlRenderer : public Renderer {
 public:
  // Draws with `renderer`, which it does not own. `software`: the renderer
  // draws with the CPU (bake tints, avoid scaled blits).
  SdlRenderer(SDL_Renderer* renderer, bool software);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  int width() const override;
  int height() const override;
  void Begin(Color clear) override;
  void Draw(const DrawList& list) override;
  void End() override;
  bool SavePng(const std::string& path, std::string& error) override;
  // In a run that makes pictures ahead: the nine-slice frames of the hidden
  // panels and screens, stretched to the size each would show at, are made
  // on a thread of their own when the screen takes a new size and every few
  // seconds, so that no panel stretches its frame in the frame it opens in.
  void GetReadyFor(const Scene& scene, const Screen& screen, const Camera& camera) override;
  // Waits until the frames being made ahead are made.
  void WaitMadeAhead();

  // Draws what changed since the frame this drew last: an item whose look
  // changed is drawn again inside its old and its new box, with whatever
  // lies under and over it there. Returns the screen boxes drawn: the whole
  // screen when much changed, when the items are others or when `whole`;
  // none when nothing changed. Software drawing on the target surface only
  // (a window's own, which keeps its pixels from frame to frame).
  std::vector<SDL_Rect> DrawChanges(const DrawList& list, Color clear, bool whole);
  // Whether the list would draw what the list passed last drew; remembers it.
  bool SameAsLastDrawn(const DrawList& list, Color clear);
  // Ends a frame that the caller presents itself.
  void Finish();

  // Screen-space facts of an item's transform.
  struct Placement {
    Affine2 m;
    float sx = 0, sy = 0, angle = 0;
    bool flip = false;
  };

  struct Stats {
    int drawn = 0;      // items drawn in the last frame
    int prepared = 0;   // pictures resampled in the last frame
    int textsMade = 0;  // texts rasterised in the last frame
    size_t cacheBytes = 0;
  };
  const Stats& stats() const { return stats_; }
  // Frees every cached texture (before the SDL renderer goes away).
  void ReleaseTextures();
  // The surface a software renderer draws on, for the fast paths to write to
  // directly (a window's own surface); nullptr: everything goes through SDL.
  void SetTarget(SDL_Surface* surface) { target_ = surface; }

 protected:
  // Begin in two halves: the frame's bookkeeping, and the fill with a colour.
  void BeginFrame();
  void Clear(Color clear);
  // Draws one item of a list.
  void DrawOne(const DrawItem& it, const DrawList& list);
  // The screen pixels an item would cover (before clipping), grown by a
  // pixel; false when it would draw nothing.
  bool DrawnBox(const DrawItem& it, const DrawList& list, SDL_Rect& box);
  // Keeps everything drawn inside `limit` besides the items' own clips
  // (nullptr: no limit).
  void SetClipLimit(const SDL_Rect* limit);
  // A clip of the list in whole pixels.
  static SDL_Rect ClipRect(const DrawList& list, int clip);
  SoftTarget Target() const;
  void FlushSdl();

  SDL_Renderer* renderer_;
  bool software_;
  // Set by the offscreen backend: the surface the renderer draws on, which
  // the fast unscaled paths write to directly.
  SDL_Surface* target_ = nullptr;

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<SoftPicture> soft;  // instead of the texture, on the fast path
    // Software drawing keeps the untinted picture once a tint of it is asked
    // for, to make the other tints from it.
    std::shared_ptr<const Bitmap> scaled;
    // The picture turned as it was last drawn (software, on the fast path).
    std::shared_ptr<SoftPicture> turned;
    float turnedAngle = 0;
    bool turnedFlip = false;
    int turnedPadX = 0, turnedPadY = 0;  // its extra columns and rows on each side
    float seenAngle = 0;                 // the angle of the previous turned draw
    bool seenFlip = false;
    int w = 0, h = 0;
    std::weak_ptr<const void> owner;  // the sprite; the entry dies with it
    unsigned generation = 0;          // ... and with the pixels it was made from
    int64_t lastUsed = 0;
    size_t bytes = 0;
  };
  struct Key {
    const void* sprite;
    int w, h;
    uint32_t tint;
    uint32_t mode;  // 0 simple, 1 sliced, 2.. raw image windows (hashed)
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };

  struct PicturePlace {
    Placement p;
    Vec2 c;  // centre on the screen
    float W = 0, H = 0;
  };
  struct TextPlace {
    Placement p;
    Vec2 c;
    float k = 1;  // shrink to fit
  };
  // Where a picture goes; false when it would not be seen.
  bool PlacePicture(const DrawItem& it, const DrawList& list, const Sprite& sprite,
                    const Bitmap& bmp, bool sliced, bool preserveAspect, PicturePlace& out);
  // A text's picture (made if needed) and where it goes; nullptr for nothing to draw.
  Entry* PlaceText(const DrawItem& it, const DrawList& list, TextPlace& out);
  void DrawPicture(const DrawItem& it, const DrawList& list, const SpritePtr& sprite, bool sliced,
                   bool preserveAspect, Rect uv);
  void DrawSolid(const DrawItem& it, const DrawList& list);
  void DrawText(const DrawItem& it, const DrawList& list);
  void SetClip(const DrawList& list, int clip);
  // Copies a texture of w x h pixels centred at c, rotated, tinted (colour mod) as asked.
  void Blit(SDL_Texture* t, Vec2 c, float w, float h, float angle, bool flip, Color mod);
  // Draws a cached picture at its own size, by the fast path when it can.
  void BlitEntry(Entry& e, Vec2 c, float angle, bool flip, Color mod);
  // Makes e.turned: the entry's picture turned by angle degrees (mirrored first).
  void TurnEntry(Entry& e, float angle, bool flip);
  SDL_Texture* TextureOf(Entry& e);
  SDL_Texture* MakeTexture(Entry& e, const Bitmap& b);
  SDL_Texture* Upload(const Bitmap& b);
  Entry* Prepared(const SpritePtr& sprite, const Bitmap& src, int w, int h, bool sliced, Rect uv,
                  uint32_t tint, float pxPerDesign);
  Entry* Source(const SpritePtr& sprite, const Bitmap& src);
  // The stretched nine-slice frame of that key made ahead, moved into the
  // cache; nullptr when none is ready.
  Entry* TakeMadeAhead(const Key& key, const SpritePtr& sprite);
  // The same for the picture of a text, by its key (TextKey); false when none is ready.
  bool TakeTextMadeAhead(const std::string& key);
  // A cache entry of a picture made ahead (either form; the other is made from it).
  Entry MadeEntry(std::shared_ptr<SoftPicture> soft, const std::shared_ptr<const Bitmap>& bitmap,
                  int w, int h);
  // Everything that changes the picture of a Text item placed so, and the
  // width it wraps at in pixels; empty when it draws nothing.
  static std::string TextKey(const DrawItem& it, const Placement& p, float& wrapW);
  // What is made ahead, and the thread making it (SdlRendererAhead.cpp).
  struct Ahead;
  std::shared_ptr<Ahead> ahead_;
  void Evict();
  // Whether the entry's sprite is gone or has let go of the pixels it was made from.
  static bool Stale(const Key& key, const Entry& e);
  // Frees what an entry holds (before it leaves the cache).
  void Drop(Entry& e);

  // The frame drawn last: per item its source and fingerprint and its box.
  struct LastFrame {
    bool known = false;
    uint64_t list = 0;
    std::vector<const Component*> sources;
    std::vector<uint64_t> looks;
    std::vector<SDL_Rect> boxes;
  } last_;
  // Compares the list with the last frame and makes it the last; the indices
  // of the items whose looks changed go to `changed`. False: another list.
  bool Remember(const DrawList& list, Color clear, std::vector<size_t>* changed);
  // An item's fingerprint as this backend draws it: in software on the
  // target, pictures and texts by the whole pixels they land on, since two
  // places that round alike draw the same pixels.
  uint64_t Look(const DrawItem& it, const DrawList& list);

  // Whether an item is an opaque, unturned picture that covers the area.
  bool CoversOpaque(const DrawItem& it, const DrawList& list, const SDL_Rect& area);
  // Pictures known to be opaque or not, by sprite.
  std::unordered_map<const Sprite*, std::pair<std::weak_ptr<const Sprite>, bool>> opaque_;

  std::unordered_map<Key, Entry, KeyHash> pictures_;
  // The sprite's entry of that key, unless it is stale (then dropped).
  std::unordered_map<Key, Entry, KeyHash>::iterator Find(const Key& key, const Sprite& sprite);
  std::unordered_map<std::string, Entry> texts_;
  SDL_Texture* white_ = nullptr;
  int64_t frame_ = 0;
  int currentClip_ = -2;
  SDL_Rect clipRect_{0, 0, 0, 0};
  bool hasClip_ = false;
  SDL_Rect limit_{0, 0, 0, 0};
  bool hasLimit_ = false;
  bool sdlDirty_ = false;
  Stats stats_;
  size_t budget_ = 96u << 20;
};

// Screen-space facts of an item's transform.
SdlRenderer::Placement PlaceOnScreen(const DrawItem& it, const DrawList& list);

// A nine-slice picture stretched to w x h pixels, its borders at
// pxPerDesign screen pixels per design unit.
Bitmap StretchSliced(const Sprite& sprite, const Bitmap& src, float pxPerDesign, int w, int h);

// The offscreen software backend: an SDL software renderer on a surface.
//
// A list with one CachedLayer (the level map's cells) is drawn, while that
// layer moves, from strips of the layer drawn once: the layer is placed on
// whole pixels, and when nothing else changed outside its clip the frame
// keeps the previous pixels and rewrites only those the layer (and what lies
// over it) covers now or covered before, from a copy of what lies under it.
// A layer at rest is drawn item by item, as without the mark.
class SdlOffscreenRenderer : public SdlRenderer {
 public:
  static std::unique_ptr<SdlOffscreenRenderer> Create(int width, int height, std::string& error);
  ~SdlOffscreenRenderer() override;
  void Begin(Color clear) override;
  void Draw(const DrawList& list) override;
  bool SavePng(const std::string& path, std::string& error) override;
  void End() override;
  // The drawn pixels (0xAARRGGBB).
  Bitmap Pixels() const;

  struct LayerStats {
    bool cached = false;   // the last frame drew the layer from strips
    bool partial = false;  // ... and rewrote only what changed
    int stripsMade = 0;    // strips drawn anew in the last frame
    int rowsRewritten = 0;
    long pixelsRewritten = 0;
  };
  const LayerStats& layerStats() const { return layerStats_; }

 private:
  SdlOffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer);
  void ApplyClear();
  // Draws the list through the layer's strips; false when it does not apply
  // (nothing drawn then).
  bool DrawLayered(const DrawList& list);

  SDL_Surface* surface_;
  Color clear_;
  bool clearPending_ = false;
  struct Layer;
  std::unique_ptr<Layer> layer_;
  LayerStats layerStats_;
};

}  // namespace engine
