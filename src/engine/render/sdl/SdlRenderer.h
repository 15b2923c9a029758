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

  struct Stats {
    int drawn = 0;      // items drawn in the last frame
    int prepared = 0;   // pictures resampled in the last frame
    int textsMade = 0;  // texts rasterised in the last frame
    size_t cacheBytes = 0;
  };
  const Stats& stats() const { return stats_; }
  // Frees every cached texture (before the SDL renderer goes away).
  void ReleaseTextures();

 protected:
  SDL_Renderer* renderer_;
  bool software_;
  // Set by the offscreen backend: the surface the renderer draws on, which
  // the fast unscaled paths write to directly.
  SDL_Surface* target_ = nullptr;

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<SoftPicture> soft;  // instead of the texture, on the fast path
    // Software drawing keeps untinted pictures, to make tinted ones from them.
    std::shared_ptr<const Bitmap> scaled;
    int w = 0, h = 0;
    std::weak_ptr<const void> owner;  // the sprite; the entry dies with it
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

  void DrawPicture(const DrawItem& it, const DrawList& list, const SpritePtr& sprite, bool sliced,
                   bool preserveAspect, Rect uv);
  void DrawSolid(const DrawItem& it, const DrawList& list);
  void DrawText(const DrawItem& it, const DrawList& list);
  void SetClip(const DrawList& list, int clip);
  // Copies a texture of w x h pixels centred at c, rotated, tinted (colour mod) as asked.
  void Blit(SDL_Texture* t, Vec2 c, float w, float h, float angle, bool flip, Color mod);
  // Draws a cached picture at its own size, by the fast path when it can.
  void BlitEntry(Entry& e, Vec2 c, float angle, bool flip, Color mod);
  SDL_Texture* TextureOf(Entry& e);
  SDL_Texture* MakeTexture(Entry& e, const Bitmap& b);
  SoftTarget Target() const;
  void FlushSdl();
  SDL_Texture* Upload(const Bitmap& b);
  Entry* Prepared(const SpritePtr& sprite, const Bitmap& src, int w, int h, bool sliced, Rect uv,
                  uint32_t tint, float pxPerDesign);
  Entry* Source(const SpritePtr& sprite, const Bitmap& src);
  void Evict();

  std::unordered_map<Key, Entry, KeyHash> pictures_;
  std::unordered_map<std::string, Entry> texts_;
  SDL_Texture* white_ = nullptr;
  int64_t frame_ = 0;
  int currentClip_ = -2;
  SDL_Rect clipRect_{0, 0, 0, 0};
  bool hasClip_ = false;
  bool sdlDirty_ = false;
  Stats stats_;
  size_t budget_ = 96u << 20;
};

// The offscreen software backend: an SDL software renderer on a surface.
class SdlOffscreenRenderer : public SdlRenderer {
 public:
  static std::unique_ptr<SdlOffscreenRenderer> Create(int width, int height, std::string& error);
  ~SdlOffscreenRenderer() override;
  bool SavePng(const std::string& path, std::string& error) override;
  void End() override;
  // The drawn pixels (0xAARRGGBB).
  Bitmap Pixels() const;

 private:
  SdlOffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer);
  SDL_Surface* surface_;
};

}  // namespace engine
