/*
 * Draws a list of items through an SDL renderer and caches the resampled pictures and rasterised
 * texts from frame to frame. With a software target it writes most pixels straight into the
 * surface and leaves turned, stretched or oversized pictures to SDL, so SDL's queued work is
 * flushed before each direct write. A frame advances the frame counter, draws the items in list
 * order, then evicts old cache entries. DrawChanges() compares the list with the one remembered
 * and repaints just the boxes that differ. The offscreen renderer holds its clear back until a
 * draw, a save or the frame's end needs it.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/sdl/SurfaceUtil.h"
#include "engine/render/sdl/TextRaster.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

constexpr float kRadToDeg = 57.2957795f;
// The packed colour of a picture drawn as it is, untinted (opaque white).
constexpr uint32_t kNoTint = 0xffffffffu;
// Cached pictures and texts that no frame has drawn for this long are dropped.
constexpr int64_t kEvictAfterFrames = 120;

// Copies the bits, since reading a float through an integer pointer breaks the aliasing rules.
// Zero and minus zero have different bits and so give different hashes.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Screen-space facts of an item's transform.
using Placement = SdlRenderer::Placement;

// Alpha counts as well: white at half opacity still needs a tint, because the software path bakes
// the whole colour into the picture.
bool IsWhite(Color c) {
  return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f && c.a >= 0.999f;
}

}  // namespace

SdlRenderer::Placement PlaceOnScreen(const DrawItem& it, const DrawList& list) {
  Placement p;
  p.m = list.worldToScreen * it.world;
  const Vec2 s = PixelScale(it, list);
  p.sx = s.x;
  p.sy = s.y;
  // SDL mirrors the picture across its own vertical axis first and turns it
  // after, so a mirrored picture's x axis ends up opposite the turned one:
  // the turn is the one that takes the picture's x axis to minus the screen
  // image of the object's x axis. The camera flips y, so an ordinary object
  // has a negative determinant here.
  p.flip = p.m.a * p.m.d - p.m.b * p.m.c > 0;
  // Degrees, as SDL takes them. With a = 2, d = -2 and no shear the determinant is -4: no flip,
  // angle 0. Mirrored, a = -2 and d = -2 give +4: flip is set, and negating both arguments yields
  // atan2(0, 2), again no turn.
  p.angle = (p.flip ? std::atan2(-p.m.c, -p.m.a) : std::atan2(p.m.c, p.m.a)) * kRadToDeg;
  return p;
}

size_t SdlRenderer::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.sprite);
  auto mix = [&](uint64_t v) {
    h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  };
  // Width and height share one 64-bit word. The height goes through an unsigned 32-bit cast so
  // that the -1 used by Source() does not spread its sign bits over the width.
  mix(static_cast<uint64_t>(k.w) << 32 | static_cast<uint32_t>(k.h));
  mix(static_cast<uint64_t>(k.tint) << 32 | k.mode);
  return h;
}

Bitmap StretchSliced(const Sprite& sprite, const Bitmap& src, float pxPerDesign, int w, int h) {
  // Bitmap pixels per design unit. A 200 pixel bitmap of a sprite 100 units wide has density 2, so
  // a pad of 3 and a border of 10 cut at pixel 26; at one screen pixel per unit the scale passed
  // on is 0.5. The lower bound of 1 keeps a zero width from dividing.
  const float density = static_cast<float>(src.width) / std::max(sprite.fullWidth(), 1.f);
  const Insets bp{(sprite.pad.left + sprite.border.left) * density,
                  (sprite.pad.bottom + sprite.border.bottom) * density,
                  (sprite.pad.right + sprite.border.right) * density,
                  (sprite.pad.top + sprite.border.top) * density};
  return ResampleSliced(src, bp, pxPerDesign / density, w, h);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool software)
    : renderer_(renderer), software_(software) {
  // One white pixel, stretched and coloured by Blit(), stands in for a turned solid rectangle. If
  // it cannot be made, Blit() skips those rectangles, as it does for a null texture.
  const uint32_t px = 0xffffffff;
  white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (white_) {
    SDL_UpdateTexture(white_, nullptr, &px, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
}

SdlRenderer::~SdlRenderer() {
  ReleaseTextures();
}

// Must run while the SDL renderer still exists, because SDL frees a renderer's textures together
// with it. The maps are emptied and white_ is nulled, so a second call, such as the destructor's,
// finds nothing left to destroy.
void SdlRenderer::ReleaseTextures() {
  for (auto& [k, e] : pictures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  for (auto& [k, e] : texts_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  pictures_.clear();
  texts_.clear();
  if (white_) SDL_DestroyTexture(white_);
  white_ = nullptr;
  stats_.cacheBytes = 0;
}

int SdlRenderer::width() const {
  // Both stay 0 if SDL cannot report the output size.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::Begin(Color clear) {
  BeginFrame();
  Clear(clear);
}

void SdlRenderer::BeginFrame() {
  // Cache entries are stamped with this number when used, so advancing it is what makes unused
  // ones grow old.
  ++frame_;
  stats_.drawn = stats_.prepared = stats_.textsMade = 0;
  // Neither a clip index nor the -1 of an unclipped item, so the next SetClip() cannot mistake the
  // state for one already applied.
  currentClip_ = -2;
  SDL_RenderSetClipRect(renderer_, nullptr);
  hasClip_ = false;
}

void SdlRenderer::Clear(Color clear) {
  // The background is forced opaque whatever alpha the colour carries.
  const uint32_t c = PackColor(clear) | 0xff000000u;
  if (target_ && software_) {
    // Draws still queued in SDL would otherwise land on top of the fill later. Target() carries
    // the current clip, whereas SDL_RenderClear ignores it, so a fill of the whole surface needs
    // the clip lifted first, as BeginFrame() does.
    FlushSdl();
    SoftFill(Target(), 0, 0, target_->w, target_->h, c);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff, 255);
  SDL_RenderClear(renderer_);
  sdlDirty_ = true;
}

void SdlRenderer::End() {
  // Runs after the frame's draws, when everything they used already bears the current frame number
  // and is spared by the age limits.
  Evict();
  SDL_RenderPresent(renderer_);
}

// Gives null for an empty bitmap or when SDL has no texture to give; Blit() draws nothing for
// null.
SDL_Texture* SdlRenderer::Upload(const Bitmap& b) {
  if (b.empty()) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     b.width, b.height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, b.pixels.data(), b.width * 4);
  // An opaque picture can be copied without reading what lies beneath it.
  SDL_SetTextureBlendMode(t, b.IsOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// On the software path null is the normal result: the pixels sit in e.soft, and TextureOf() makes
// a texture later if SDL has to draw the picture after all. This sets the entry's own byte count;
// adding it to the cache total is left to the caller.
SDL_Texture* SdlRenderer::MakeTexture(Entry& e, const Bitmap& b) {
  if (target_ && software_) {
    e.soft = std::make_shared<SoftPicture>(MakeSoftPicture(b));
    e.bytes = e.soft->bytes();
    return nullptr;
  }
  e.bytes = static_cast<size_t>(b.width) * b.height * 4;
  return Upload(b);
}

SDL_Texture* SdlRenderer::TextureOf(Entry& e) {
  if (!e.texture && e.soft) {
    // A rotated draw on the fast path: SDL needs a texture after all.
    e.texture = Upload(StraightPixels(*e.soft));
    // Added to the entry and to the total alike, so that Drop() later takes off exactly what was
    // put on.
    e.bytes += static_cast<size_t>(e.w) * e.h * 4;
    stats_.cacheBytes += static_cast<size_t>(e.w) * e.h * 4;
  }
  return e.texture;
}

// Describes the surface for the direct pixel writers. It dereferences target_, so it may be called
// only when there is one.
SoftTarget SdlRenderer::Target() const {
  SoftTarget t;
  t.pixels = static_cast<uint32_t*>(target_->pixels);
  t.width = target_->w;
  t.height = target_->h;
  // SDL gives the pitch in bytes; the writers step in 32-bit pixels.
  t.pitch = target_->pitch / 4;
  if (hasClip_) {
    // The clip is cut to the surface. One from x = -5 with width 20 becomes 0 to 15, and one
    // wholly outside ends up with its end at or before its start.
    t.clipX0 = std::max(0, clipRect_.x);
    t.clipY0 = std::max(0, clipRect_.y);
    t.clipX1 = std::min(t.width, clipRect_.x + clipRect_.w);
    t.clipY1 = std::min(t.height, clipRect_.y + clipRect_.h);
  } else {
    t.clipX1 = t.width;
    t.clipY1 = t.height;
  }
  return t;
}

// SDL collects draw commands and runs them later. Flushing before a direct write keeps the list's
// painting order; the flag saves the call when nothing was queued since the last flush.
void SdlRenderer::FlushSdl() {
  if (!sdlDirty_) return;
  SDL_RenderFlush(renderer_);
  sdlDirty_ = false;
}

// Tries the cheapest way first: a straight copy, then a copy of a picture turned earlier, and at
// last SDL.
void SdlRenderer::BlitEntry(Entry& e, Vec2 c, float angle, bool flip, Color mod) {
  const bool rotated = std::fabs(angle) > 0.01f && std::fabs(std::fabs(angle) - 360.f) > 0.01f;
  // SoftBlit() takes an alpha but no colour, so a coloured draw cannot use it. Software pictures
  // get their tint in Prepared() and arrive here with white.
  if (e.soft && !rotated && !flip && mod.r >= 0.999f && mod.g >= 0.999f && mod.b >= 0.999f) {
    FlushSdl();
    // Turns the centre into a whole-pixel corner: centre 100.3 and width 41 give 79.8, so the copy
    // starts at 80. Look() rounds the same way and has to keep doing so.
    const int x = static_cast<int>(std::lround(c.x - static_cast<float>(e.w) * 0.5f));
    const int y = static_cast<int>(std::lround(c.y - static_cast<float>(e.h) * 0.5f));
    SoftBlit(Target(), *e.soft, x, y,
             static_cast<uint32_t>(std::clamp(mod.a, 0.f, 1.f) * 255.f + 0.5f));
    ++stats_.drawn;
    return;
  }
  if (e.soft && mod.r >= 0.999f && mod.g >= 0.999f && mod.b >= 0.999f) {
    // A turned picture (title tiles stand at an angle for good) is turned
    // once and then copied like any other, not turned again every frame.
    // A picture that turns on from frame to frame is left to SDL.
    const bool same = e.turned && e.turnedAngle == angle && e.turnedFlip == flip;
    // A picture that newly stands at 15 degrees just has the angle noted and goes to SDL. The next
    // draw at 15 finds it unchanged and makes the turned copy, and later draws reuse that. The
    // comparison is exact, so the slightest change of angle starts over.
    if (!same && e.seenAngle == angle && e.seenFlip == flip) TurnEntry(e, angle, flip);
    e.seenAngle = angle;
    e.seenFlip = flip;
    if (e.turned && e.turnedAngle == angle && e.turnedFlip == flip) {
      FlushSdl();
      // The corner of the unturned picture, moved out by the padding, which leaves the centre
      // where it was.
      const int x =
          static_cast<int>(std::lround(c.x - static_cast<float>(e.w) * 0.5f)) - e.turnedPadX;
      const int y =
          static_cast<int>(std::lround(c.y - static_cast<float>(e.h) * 0.5f)) - e.turnedPadY;
      SoftBlit(Target(), *e.turned, x, y,
               static_cast<uint32_t>(std::clamp(mod.a, 0.f, 1.f) * 255.f + 0.5f));
      ++stats_.drawn;
      return;
    }
  }
  Blit(TextureOf(e), c, static_cast<float>(e.w), static_cast<float>(e.h), angle, flip, mod);
}

void SdlRenderer::TurnEntry(Entry& e, float angle, bool flip) {
  // The old copy's bytes leave both counts before it is released. If a step below fails, e.turned
  // stays null and BlitEntry() falls back to SDL.
  if (e.turned) stats_.cacheBytes -= e.turned->bytes();
  e.bytes -= e.turned ? e.turned->bytes() : 0;
  e.turned.reset();
  // Room on each side for the corners, the same on both so the picture's
  // centre stays where a turned copy would put it.
  const double rad = static_cast<double>(angle) / kRadToDeg;
  const double cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
  const int w = e.w, h = e.h;
  // Half of what the turned bounding box exceeds the picture by, plus one pixel. A 100 by 40
  // picture at 45 degrees spans about 99 each way: padX is 1 and padY is 31, so the surface is 102
  // by 102. At steep angles a wide picture gets a negative padX, which counts as 0.
  const int padX = static_cast<int>(std::ceil((w * cs + h * sn - w) * 0.5)) + 1;
  const int padY = static_cast<int>(std::ceil((w * sn + h * cs - h) * 0.5)) + 1;
  const int W = w + 2 * std::max(0, padX), H = h + 2 * std::max(0, padY);
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) return;
  SDL_FillRect(s.get(), nullptr, 0);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s.get());
  if (!r) return;
  SDL_Texture* t = nullptr;
  {
    const Bitmap straight = StraightPixels(*e.soft);
    t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t) {
      SDL_UpdateTexture(t, nullptr, straight.pixels.data(), w * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
  }
  if (t) {
    // Drawn over transparent pixels, the turned picture comes out premultiplied.
    const SDL_FRect dst{static_cast<float>(W - w) * 0.5f, static_cast<float>(H - h) * 0.5f,
                        static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyExF(r, t, nullptr, &dst, angle, nullptr,
                      flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    // Runs the queued copy, which has to be done before the surface's pixels are read below.
    SDL_RenderPresent(r);
    SDL_DestroyTexture(t);
    e.turned = std::make_shared<SoftPicture>(
        MakeSoftPicturePremultiplied(static_cast<const uint32_t*>(s->pixels), W, H, s->pitch / 4));
    e.turnedAngle = angle;
    e.turnedFlip = flip;
    e.turnedPadX = (W - w) / 2;
    e.turnedPadY = (H - h) / 2;
    e.bytes += e.turned->bytes();
    stats_.cacheBytes += e.turned->bytes();
  }
  SDL_DestroyRenderer(r);
}

bool SdlRenderer::Stale(const Key& key, const Entry& e) {
  // The owner is tested first because the key holds a bare pointer: once the sprite is gone, the
  // right side, which follows that pointer, must not run.
  return e.owner.expired() || static_cast<const Sprite*>(key.sprite)->generation() != e.generation;
}

// Frees the texture and its share of the total but leaves the map entry in place. The caller has
// to erase it at once, or a dangling texture pointer would stay in the cache.
void SdlRenderer::Drop(Entry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  stats_.cacheBytes -= e.bytes;
}

std::unordered_map<SdlRenderer::Key, SdlRenderer::Entry, SdlRenderer::KeyHash>::iterator
SdlRenderer::Find(const Key& key, const Sprite& sprite) {
  // An outdated entry looks to the caller like a missing one. It has to be erased here, since the
  // emplace that follows in Source() or Prepared() would not replace an existing key.
  auto it = pictures_.find(key);
  if (it == pictures_.end() || it->second.generation == sprite.generation()) return it;
  // Made from pixels the sprite has let go of since.
  Drop(it->second);
  pictures_.erase(it);
  return pictures_.end();
}

SdlRenderer::Entry* SdlRenderer::Source(const SpritePtr& sprite, const Bitmap& src) {
  // Sizes of -1 keep the full-size original apart from the resampled pictures, whose sides are at
  // least 1.
  const Key key{sprite.get(), -1, -1, kNoTint, 0};
  auto it = Find(key, *sprite);
  if (it == pictures_.end()) {
    Entry e;
    // Uploaded as a texture even in software mode, because the callers pass it straight to Blit().
    e.texture = Upload(src);
    e.w = src.width;
    e.h = src.height;
    e.owner = sprite;
    e.generation = sprite->generation();
    e.bytes = static_cast<size_t>(src.width) * src.height * 4;
    stats_.cacheBytes += e.bytes;
    it = pictures_.emplace(key, std::move(e)).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

// Finds or makes the picture at exactly this size, crop and tint. The returned pointer holds until
// the entry is erased; adding others does not move it, as an unordered_map keeps its elements in
// place.
SdlRenderer::Entry* SdlRenderer::Prepared(const SpritePtr& sprite, const Bitmap& src, int w, int h,
                                          bool sliced, Rect uv, uint32_t tint, float pxPerDesign) {
  const bool fullUv = uv.x == 0 && uv.y == 0 && uv.width == 1 && uv.height == 1;
  // Tells plain (0) from sliced (1); a crop instead folds the bits of its four numbers into the
  // mode. The crop's mode leaves out whether the picture is sliced, which works because DrawOne()
  // passes crops for raw images alone, and those are not sliced.
  uint32_t mode = sliced ? 1u : 0u;
  if (!fullUv)
    mode = 2u + ((FloatBits(uv.x) * 31u + FloatBits(uv.y)) * 31u + FloatBits(uv.width)) * 31u +
           FloatBits(uv.height);
  const Key key{sprite.get(), w, h, tint, mode};
  auto it = Find(key, *sprite);
  if (it != pictures_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  if (sliced && tint == kNoTint && fullUv)
    if (Entry* made = TakeMadeAhead(key, sprite)) return made;
  Bitmap b;
  Entry* base = nullptr;
  if (tint != kNoTint) {
    // A tint (a fade runs through many) starts from the untinted picture of
    // this size instead of resampling again.
    base = Prepared(sprite, src, w, h, sliced, uv, kNoTint, pxPerDesign);
    if (base->scaled) b = *base->scaled;
  }
  if (b.empty()) {
    if (sliced) {
      b = StretchSliced(*sprite, src, pxPerDesign, w, h);
    } else {
      // The crop is measured from the bottom, bitmap rows from the top. The lowest quarter (y 0,
      // height 0.25) of a picture 100 rows high therefore starts at row 75.
      const Rect region{uv.x * src.width, (1 - uv.y - uv.height) * src.height, uv.width * src.width,
                        uv.height * src.height};
      b = Resample(src, region, w, h);
    }
    // Software drawing keeps the untinted picture of a size once it is first
    // tinted, for the tints that follow (most pictures are never tinted).
    if (base && software_) {
      // Has to be copied before Tint() below changes b. The next tint of this size then starts
      // from the copy and skips the resampling.
      base->scaled = std::make_shared<const Bitmap>(b);
      base->bytes += b.pixels.size() * 4;
      stats_.cacheBytes += b.pixels.size() * 4;
    }
  }
  if (tint != kNoTint) Tint(b, UnpackColor(tint));
  ++stats_.prepared;
  Entry e;
  e.texture = MakeTexture(e, b);
  e.w = w;
  e.h = h;
  e.owner = sprite;
  e.generation = sprite->generation();
  e.lastUsed = frame_;
  // Comes after MakeTexture(), which is what fills in e.bytes.
  stats_.cacheBytes += e.bytes;
  return &pictures_.emplace(key, std::move(e)).first->second;
}

// Works in two rounds: entries that are stale or unused for too long go in any case, and then, if
// the cache is still over its budget, the least recently used ones.
void SdlRenderer::Evict() {
  auto sweep = [&](auto& map, auto&& expired) {
    for (auto it = map.begin(); it != map.end();) {
      if (expired(it->first, it->second)) {
        Drop(it->second);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  };
  // Pictures of sprites that are gone, and anything unused for a while.
  sweep(pictures_, [&](const Key& k, const Entry& e) {
    return Stale(k, e) || e.lastUsed < frame_ - kEvictAfterFrames;
  });
  // Texts have no owner to outlive; their key spells out what they look like, so age alone
  // decides.
  sweep(texts_, [&](const std::string&, const Entry& e) {
    return e.lastUsed < frame_ - kEvictAfterFrames;
  });
  if (stats_.cacheBytes <= budget_) return;
  // Over budget: drop what this frame did not use, oldest first.
  std::vector<std::pair<int64_t, size_t>> ages;
  for (auto& [k, e] : pictures_)
    if (e.lastUsed < frame_) ages.push_back({e.lastUsed, e.bytes});
  for (auto& [k, e] : texts_)
    if (e.lastUsed < frame_) ages.push_back({e.lastUsed, e.bytes});
  std::sort(ages.begin(), ages.end());
  const size_t over = stats_.cacheBytes - budget_;
  size_t freed = 0;
  int64_t cutoff = frame_ - kEvictAfterFrames;
  // Finds the age up to which entries must go. With 10 MB too many and entries of 6, 6 and 3 MB
  // last used in frames 5, 7 and 9, the sum reaches 12 at frame 7 and the cutoff becomes 8, so the
  // first two go. Entries of one frame go together. The cutoff cannot pass the current frame, so
  // what was just drawn stays even if the budget is still exceeded.
  for (auto& [age, bytes] : ages) {
    cutoff = age + 1;
    freed += bytes;
    if (freed >= over) break;
  }
  sweep(pictures_, [&](const Key&, const Entry& e) { return e.lastUsed < cutoff; });
  sweep(texts_, [&](const std::string&, const Entry& e) { return e.lastUsed < cutoff; });
}

SDL_Rect SdlRenderer::ClipRect(const DrawList& list, int clip) {
  const Rect& c = list.clips[clip];
  // Rounds outwards so that no partly covered pixel is lost: x = 10.4 with width 5.2 runs from 10
  // to 16. A negative size becomes empty.
  return {
      static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
      std::max(0, static_cast<int>(std::ceil(c.x + c.width)) - static_cast<int>(std::floor(c.x))),
      std::max(0, static_cast<int>(std::ceil(c.y + c.height)) - static_cast<int>(std::floor(c.y)))};
}

// Sets a second clip that the items' own clips are cut to, or lifts it with null. Nothing changes
// in SDL yet; resetting currentClip_ makes the next SetClip() apply it.
void SdlRenderer::SetClipLimit(const SDL_Rect* limit) {
  hasLimit_ = limit != nullptr;
  if (limit) limit_ = *limit;
  currentClip_ = -2;
}

void SdlRenderer::SetClip(const DrawList& list, int clip) {
  if (clip == currentClip_) return;
  currentClip_ = clip;
  sdlDirty_ = true;
  if (clip < 0 && !hasLimit_) {
    hasClip_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // An unclipped item gets here only when a limit is set, and then takes the limit itself.
  SDL_Rect r = clip >= 0 ? ClipRect(list, clip) : limit_;
  if (clip >= 0 && hasLimit_) {
    SDL_Rect both;
    // Without common ground the clip must be an empty rectangle; passing none would lift the clip
    // and let the item paint everywhere.
    if (!SDL_IntersectRect(&r, &limit_, &both)) both = {limit_.x, limit_.y, 0, 0};
    r = both;
  }
  SDL_RenderSetClipRect(renderer_, &r);
  // Kept for Target(), so direct writes are cut to the same rectangle as SDL's.
  clipRect_ = r;
  hasClip_ = true;
}

void SdlRenderer::Blit(SDL_Texture* t, Vec2 c, float w, float h, float angle, bool flip,
                       Color mod) {
  if (!t) return;
  const uint32_t m = PackColor(mod);
  // Colour and alpha stay set on a texture between draws, and one texture may serve several items,
  // so both are set anew each time.
  SDL_SetTextureColorMod(t, (m >> 16) & 0xff, (m >> 8) & 0xff, m & 0xff);
  SDL_SetTextureAlphaMod(t, m >> 24);
  // Whole pixels: SDL's software path otherwise rescales by a pixel.
  const SDL_FRect dst{std::round(c.x - w * 0.5f), std::round(c.y - h * 0.5f), w, h};
  const bool rotated = std::fabs(angle) > 0.01f && std::fabs(std::fabs(angle) - 360.f) > 0.01f;
  if (!rotated && !flip)
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr,
                      flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  sdlDirty_ = true;
  ++stats_.drawn;
}

// Works out the centre, size and turn of a picture on screen, for drawing, for change boxes and
// for the opacity test alike. False means there is nothing to paint: it is under half a pixel or
// off the screen.
bool SdlRenderer::PlacePicture(const DrawItem& it, const DrawList& list, const Sprite& sprite,
                               const Bitmap& bmp, bool sliced, bool preserveAspect,
                               PicturePlace& out) {
  const Placement p = PlaceOnScreen(it, list);
  const float sw =
      sprite.width > 0 ? static_cast<float>(sprite.width) : static_cast<float>(bmp.width);
  const float sh =
      sprite.height > 0 ? static_cast<float>(sprite.height) : static_cast<float>(bmp.height);
  Rect fr = it.rect;
  if (preserveAspect && !sliced) {
    // Fits the picture inside the box and centres it: a 200 by 100 sprite in a 100 by 100 box gets
    // k = 0.5 and is drawn 100 by 50, with 25 free above and below.
    const float k = std::min(fr.width / sw, fr.height / sh);
    fr = {fr.x + (fr.width - sw * k) * 0.5f, fr.y + (fr.height - sh * k) * 0.5f, sw * k, sh * k};
  }
  // Local units per design unit of the picture: a sliced picture keeps its borders at design size.
  const float kx = sliced ? 1.f : fr.width / sw, ky = sliced ? 1.f : fr.height / sh;
  const Insets& pad = sprite.pad;
  // The bitmap includes the padding round the sprite, so the rectangle grows by it at the same
  // scale. A sprite 100 wide with a pad of 4 each side, drawn at 200, covers 216.
  const Rect full{fr.x - pad.left * kx, fr.y - pad.bottom * ky,
                  fr.width + (pad.left + pad.right) * kx, fr.height + (pad.bottom + pad.top) * ky};
  out.p = p;
  out.c = p.m.Apply({full.x + full.width * 0.5f, full.y + full.height * 0.5f});
  out.W = full.width * p.sx;
  out.H = full.height * p.sy;
  if (out.W < 0.5f || out.H < 0.5f) return false;
  // Half the diagonal, the furthest a corner can lie from the centre at any turn. The test may
  // keep a picture that is just outside but does not reject one that shows.
  const float reach = 0.5f * std::sqrt(out.W * out.W + out.H * out.H);
  const float sw2 = static_cast<float>(list.screenWidth),
              shh = static_cast<float>(list.screenHeight);
  return !(out.c.x + reach < 0 || out.c.y + reach < 0 || out.c.x - reach > sw2 ||
           out.c.y - reach > shh);
}

void SdlRenderer::DrawPicture(const DrawItem& it, const DrawList& list, const SpritePtr& sprite,
                              bool sliced, bool preserveAspect, Rect uv) {
  const Bitmap* bmp = sprite->pixels();
  if (!bmp) return;
  PicturePlace pp;
  if (!PlacePicture(it, list, *sprite, *bmp, sliced, preserveAspect, pp)) return;
  const Placement& p = pp.p;
  const Vec2 c = pp.c;
  const float W = pp.W, H = pp.H;
  const float sw2 = static_cast<float>(list.screenWidth),
              shh = static_cast<float>(list.screenHeight);
  SetClip(list, it.clip);
  // The cache is keyed by whole sizes, so a size that changes by fractions of a pixel finds the
  // same entry. At least 1, as a picture from half a pixel up is still drawn.
  const int wi = std::max(1, static_cast<int>(std::lround(W))),
            hi = std::max(1, static_cast<int>(std::lround(H)));
  // Far larger than the screen (a zoom tween): stretch the original instead of resampling.
  if (wi > 4 * static_cast<int>(sw2) + 256 || hi > 4 * static_cast<int>(shh) + 256) {
    Blit(Source(sprite, *bmp)->texture, c, W, H, p.angle, p.flip, it.color);
    return;
  }
  const bool fullUv = uv.x == 0 && uv.y == 0 && uv.width == 1 && uv.height == 1;
  if (software_) {
    // The tint, alpha included, goes into the cached pixels, and the draw itself is left white,
    // which is what lets BlitEntry() copy directly.
    const uint32_t tint = IsWhite(it.color) ? kNoTint : PackColor(it.color);
    Entry* e = Prepared(sprite, *bmp, wi, hi, sliced, uv, tint, std::min(p.sx, p.sy));
    BlitEntry(*e, c, p.angle, p.flip, Color::White());
    return;
  }
  // A GPU filters well enough unless the picture is shrunk a lot.
  if (!sliced && fullUv && wi >= bmp->width * 3 / 4 && hi >= bmp->height * 3 / 4) {
    Blit(Source(sprite, *bmp)->texture, c, W, H, p.angle, p.flip, it.color);
    return;
  }
  // Prepared without a tint: the GPU applies the colour while drawing, so a fade needs no further
  // textures.
  Entry* e = Prepared(sprite, *bmp, wi, hi, sliced, uv, kNoTint, std::min(p.sx, p.sy));
  Blit(e->texture, c, W, H, p.angle, p.flip, it.color);
}

void SdlRenderer::DrawSolid(const DrawItem& it, const DrawList& list) {
  const Placement p = PlaceOnScreen(it, list);
  const Rect& r = it.rect;
  const Vec2 c = p.m.Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  const float W = r.width * p.sx, H = r.height * p.sy;
  if (W < 0.5f || H < 0.5f) return;
  SetClip(list, it.clip);
  // Half a turn leaves a plain rectangle looking the same, so 180 degrees counts as straight here,
  // unlike in Blit(). A mirrored one needs no care either.
  const bool rotated = std::fabs(p.angle) > 0.01f && std::fabs(std::fabs(p.angle) - 180.f) > 0.01f;
  if (rotated) {
    Blit(white_, c, W, H, p.angle, false, it.color);
    return;
  }
  const uint32_t m = PackColor(it.color);
  if (target_ && software_) {
    // Earlier SDL draws must reach the surface before this fill covers them.
    FlushSdl();
    SoftFill(Target(), static_cast<int>(std::lround(c.x - W * 0.5f)),
             static_cast<int>(std::lround(c.y - H * 0.5f)), static_cast<int>(std::lround(W)),
             static_cast<int>(std::lround(H)), m);
    ++stats_.drawn;
    return;
  }
  sdlDirty_ = true;
  SDL_SetRenderDrawBlendMode(renderer_,
                             (m >> 24) == 0xff ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, (m >> 16) & 0xff, (m >> 8) & 0xff, m & 0xff, m >> 24);
  const SDL_FRect dst{std::round(c.x - W * 0.5f), std::round(c.y - H * 0.5f), std::round(W),
                      std::round(H)};
  SDL_RenderFillRectF(renderer_, &dst);
  ++stats_.drawn;
}

// Builds the cache key of a text's raster and sets wrapW, 0 when the text does not wrap. An empty
// key means there is nothing to draw: no text, a font under 2 pixels, or no width.
std::string SdlRenderer::TextKey(const DrawItem& it, const Placement& p, float& wrapW) {
  const auto* t = static_cast<const Text*>(it.source);
  if (t->text.empty()) return {};
  const float fontPx = t->ScaledFontSize() * p.sy;
  if (fontPx < 2.f || p.sx <= 0) return {};
  wrapW = t->wrap ? it.rect.width * p.sx : 0.f;
  const TextStroke stroke = StrokeOf(*t);
  // Opacity is left out of the key, so a fading text keeps using one raster.
  const Color base{it.color.r, it.color.g, it.color.b, 1};
  // Everything that changes the picture; alpha is applied when drawing.
  std::string key = t->text;
  key += '\x1f';
  // Rounding lets near-equal sizes share a raster. Font sizes count in quarter pixels: 14.1 and
  // 14.12 both become 56.
  for (float v : {fontPx * 4.f, static_cast<float>(t->bold), static_cast<float>(t->richText),
                  static_cast<float>(t->align), wrapW, t->lineSpacing * 100.f,
                  static_cast<float>(stroke.on), stroke.on ? stroke.width * p.sy * 4.f : 0.f})
    key += std::to_string(static_cast<long>(std::lround(v))) + ',';
  key += std::to_string(PackColor(base)) + ',' +
         std::to_string(stroke.on ? PackColor(stroke.color) : 0u);
  return key;
}

// Finds or rasterises the text and works out where it goes. DrawnBox() and Look() call it too, so
// a raster may be made before anything is drawn; the draw then finds it in the cache.
SdlRenderer::Entry* SdlRenderer::PlaceText(const DrawItem& it, const DrawList& list,
                                           TextPlace& out) {
  const auto* t = static_cast<const Text*>(it.source);
  const Placement p = PlaceOnScreen(it, list);
  float wrapW = 0;
  const std::string key = TextKey(it, p, wrapW);
  if (key.empty()) return nullptr;
  const Rect& r = it.rect;
  const TextStroke stroke = StrokeOf(*t);
  const bool outline = stroke.on;
  const float ow = stroke.width;
  auto found = texts_.find(key);
  if (found == texts_.end())
    if (TakeTextMadeAhead(key)) found = texts_.find(key);
  if (found == texts_.end()) {
    const Bitmap b = RasterizeText(TextSpecOf(*t, p.sy, wrapW, it.color));
    ++stats_.textsMade;
    Entry e;
    e.texture = MakeTexture(e, b);
    e.w = b.width;
    e.h = b.height;
    stats_.cacheBytes += e.bytes;
    found = texts_.emplace(key, std::move(e)).first;
  }
  Entry& e = found->second;
  e.lastUsed = frame_;
  // The entry stays cached even without a picture, so such a text is not rasterised again every
  // frame.
  if (!e.texture && !e.soft) return nullptr;
  // Place the picture in the box (local units), the outline margin outside the box.
  const float o = outline ? std::max(1.f, std::round(ow * p.sy)) : 0.f;
  float k = 1;
  if (t->ShrinksToFit()) {
    const float boxW = r.width * p.sx + 2 * o, boxH = r.height * p.sy + 2 * o;
    // Shrinks but does not enlarge: a raster 120 wide in a box of 90 gets k = 0.75, if the height
    // allows it.
    k = std::min({1.f, boxW / static_cast<float>(e.w), boxH / static_cast<float>(e.h)});
  }
  // Back from pixels to local units, because the matrix applied below scales them up again.
  const float lw = static_cast<float>(e.w) * k / p.sx, lh = static_cast<float>(e.h) * k / p.sy;
  const float ox = o / p.sx, oy = o / p.sy;
  float lx = r.x + (r.width - lw) * 0.5f;
  // Moves the raster out by its outline margin, so that the letters rather than the outline meet
  // the box's edge. Local y grows upwards, which is why the top edge below is r.y + r.height.
  if (t->align == Text::Align::Left) lx = r.x - ox;
  if (t->align == Text::Align::Right) lx = r.x + r.width - lw + ox;
  float ly = r.y + (r.height - lh) * 0.5f;
  if (t->valign == Text::VAlign::Top) ly = r.y + r.height - lh + oy;
  if (t->valign == Text::VAlign::Bottom) ly = r.y - oy;
  out.p = p;
  out.c = p.m.Apply({lx + lw * 0.5f, ly + lh * 0.5f});
  out.k = k;
  return &e;
}

void SdlRenderer::DrawText(const DrawItem& it, const DrawList& list) {
  TextPlace tp;
  Entry* found = PlaceText(it, list, tp);
  if (!found) return;
  Entry& e = *found;
  const Placement& p = tp.p;
  const Vec2 c = tp.c;
  const float k = tp.k;
  SetClip(list, it.clip);
  // A raster at its own size can be copied directly; a shrunk one needs SDL's scaling. The text's
  // colour is already in the raster, so just the alpha is passed on.
  if (k == 1)
    BlitEntry(e, c, p.angle, p.flip, Color{1, 1, 1, it.color.a});
  else
    Blit(TextureOf(e), c, static_cast<float>(e.w) * k, static_cast<float>(e.h) * k, p.angle, p.flip,
         Color{1, 1, 1, it.color.a});
}

// Gives a screen box that holds all an item may paint. DrawChanges() depends on it being large
// enough: pixels outside would be left behind when the item moves. Its choices of kind, slicing
// and opacity limit have to follow DrawOne().
bool SdlRenderer::DrawnBox(const DrawItem& it, const DrawList& list, SDL_Rect& box) {
  if (it.color.a <= 0.002f || it.kind == DrawItem::Kind::HitArea) return false;
  Vec2 c;
  float W = 0, H = 0, angle = 0;
  const SpritePtr* sprite = nullptr;
  bool sliced = false, aspect = false;
  if (it.kind == DrawItem::Kind::Sprite) {
    sprite = &static_cast<const SpriteRenderer*>(it.source)->sprite;
  } else if (it.kind == DrawItem::Kind::Image) {
    const auto* img = static_cast<const Image*>(it.source);
    if (img->sprite) {
      sprite = &img->sprite;
      sliced = img->type == Image::Type::Sliced && !img->sprite->border.IsZero();
      aspect = img->preserveAspect;
    }
  } else if (it.kind == DrawItem::Kind::RawImage) {
    const auto* raw = static_cast<const RawImage*>(it.source);
    if (raw->texture) sprite = &raw->texture;
  }
  if (it.kind == DrawItem::Kind::Text) {
    TextPlace tp;
    const Entry* e = PlaceText(it, list, tp);
    if (!e) return false;
    c = tp.c;
    W = static_cast<float>(e->w) * tp.k;
    H = static_cast<float>(e->h) * tp.k;
    angle = tp.p.angle;
  } else if (sprite) {
    if (!*sprite) return false;
    const Bitmap* bmp = (*sprite)->pixels();
    PicturePlace pp;
    if (!bmp || !PlacePicture(it, list, **sprite, *bmp, sliced, aspect, pp)) return false;
    c = pp.c;
    W = pp.W;
    H = pp.H;
    angle = pp.p.angle;
  } else {
    const Placement p = PlaceOnScreen(it, list);
    const Rect& r = it.rect;
    c = p.m.Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    W = r.width * p.sx;
    H = r.height * p.sy;
    angle = p.angle;
    if (W < 0.5f || H < 0.5f) return false;
  }
  const float a = std::fabs(std::fmod(angle, 180.f));
  // A turned item gets a square with its diagonal as the side: 30 by 40 becomes 50 by 50, which
  // holds it at any angle. Angles near 0 and 180 keep their own size.
  if (a > 0.01f && a < 179.99f) W = H = std::sqrt(W * W + H * H);  // turned: its reach
  // One pixel more on each side takes up the rounding done when drawing.
  const int x0 = static_cast<int>(std::floor(c.x - W * 0.5f)) - 1,
            y0 = static_cast<int>(std::floor(c.y - H * 0.5f)) - 1,
            x1 = static_cast<int>(std::ceil(c.x + W * 0.5f)) + 1,
            y1 = static_cast<int>(std::ceil(c.y + H * 0.5f)) + 1;
  box = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void SdlRenderer::Draw(const DrawList& list) {
  for (const DrawItem& it : list.items) DrawOne(it, list);
}

// Compares the list with the last one and stores it in its place. With a changed vector, differing
// looks are listed there and the answer stays true; without one, the first difference makes it
// false. A different count, source or overall signature gives false either way, and then the
// changed vector may be incomplete and must not be used.
bool SdlRenderer::Remember(const DrawList& list, Color clear, std::vector<size_t>* changed) {
  const size_t n = list.items.size();
  const uint64_t whole =
      ListSignature(list) ^ (static_cast<uint64_t>(PackColor(clear)) * 0x9e3779b97f4a7c15ull);
  bool same = last_.known && last_.list == whole && last_.sources.size() == n;
  last_.known = true;
  last_.list = whole;
  last_.sources.resize(n);
  last_.looks.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const DrawItem& it = list.items[i];
    const uint64_t look = Look(it, list);
    if (same && last_.sources[i] != it.source) same = false;
    if (same && changed && last_.looks[i] != look) changed->push_back(i);
    if (same && !changed && last_.looks[i] != look) same = false;
    // Stored whatever the outcome, so the next call compares with this list. A caller that gets
    // false therefore has to draw it.
    last_.sources[i] = it.source;
    last_.looks[i] = look;
  }
  return same;
}

// Sums up what an item would paint, for spotting changes. Movement too small to shift a whole
// pixel does not count: a picture 40 wide going from centre 100.1 to 100.2 starts at 80 both
// times. Where SDL draws at float positions, the full signature is used instead.
uint64_t SdlRenderer::Look(const DrawItem& it, const DrawList& list) {
  if (!software_ || !target_ || it.color.a <= 0.002f) return DrawSignature(it);
  uint64_t h = DrawSignature(it, false);
  auto mix = [&h](uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0x100000001b3ull;
  };
  auto mixFloat = [&mix](float f) { mix(FloatBits(f)); };
  // Where the fast paths put a picture: whole pixels, a size, a turn.
  auto place = [&](Vec2 c, int w, int h2, float angle, bool flip) {
    mix(static_cast<uint64_t>(
            static_cast<uint32_t>(std::lround(c.x - static_cast<float>(w) * 0.5f)))
            << 32 |
        static_cast<uint32_t>(std::lround(c.y - static_cast<float>(h2) * 0.5f)));
    mix(static_cast<uint64_t>(static_cast<uint32_t>(w)) << 32 | static_cast<uint32_t>(h2));
    const bool turned = std::fabs(angle) > 0.01f && std::fabs(std::fabs(angle) - 360.f) > 0.01f;
    mixFloat(turned ? angle : 0.f);
    mix(flip ? 1 : 0);
  };
  if (it.kind == DrawItem::Kind::Text) {
    TextPlace tp;
    const Entry* e = PlaceText(it, list, tp);
    if (!e) return h;  // nothing drawn
    // Scaled text goes through SDL at float sizes: the whole place counts then.
    if (tp.k != 1) return DrawSignature(it);
    mix(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(e)));  // the raster: its breaks, its size
    place(tp.c, e->w, e->h, tp.p.angle, tp.p.flip);
    return h;
  }
  const SpritePtr* sprite = nullptr;
  bool sliced = false, aspect = false;
  if (it.kind == DrawItem::Kind::Sprite) {
    sprite = &static_cast<const SpriteRenderer*>(it.source)->sprite;
  } else if (it.kind == DrawItem::Kind::Image) {
    const auto* img = static_cast<const Image*>(it.source);
    sprite = &img->sprite;
    sliced = img->sprite && img->type == Image::Type::Sliced && !img->sprite->border.IsZero();
    aspect = img->preserveAspect;
  } else if (it.kind == DrawItem::Kind::RawImage) {
    sprite = &static_cast<const RawImage*>(it.source)->texture;
  }
  if (!sprite || !*sprite) return DrawSignature(it);  // a solid block, or nothing
  const Bitmap* bmp = (*sprite)->pixels();
  PicturePlace pp;
  // Off the screen no place is mixed in, so moving about out there is no change; coming into view
  // adds the place and alters the result.
  if (!bmp || !PlacePicture(it, list, **sprite, *bmp, sliced, aspect, pp)) return h;
  const int wi = std::max(1, static_cast<int>(std::lround(pp.W))),
            hi = std::max(1, static_cast<int>(std::lround(pp.H)));
  // Far larger than the screen: stretched by SDL at float sizes.
  if (wi > 4 * list.screenWidth + 256 || hi > 4 * list.screenHeight + 256) return DrawSignature(it);
  place(pp.c, wi, hi, pp.p.angle, pp.p.flip);
  return h;
}

bool SdlRenderer::SameAsLastDrawn(const DrawList& list, Color clear) {
  // The stored boxes would no longer belong to the list remembered here. Without them the next
  // DrawChanges() of a list with items finds the counts unequal and draws everything.
  last_.boxes.clear();
  return Remember(list, clear, nullptr);
}

namespace {
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  // Boxes that merely touch do not overlap: one covering 0 to 10 and one starting at 10 stay
  // apart.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// Adds a box to a set of boxes that do not overlap, joining the ones it meets.
void AddBox(std::vector<SDL_Rect>& boxes, SDL_Rect box) {
  // Starts over after each join, because the grown box may now meet one it had already passed.
  // Each join removes a box from the set, so the loop ends.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (!Overlap(boxes[i], box)) continue;
      SDL_UnionRect(&boxes[i], &box, &box);
      boxes.erase(boxes.begin() + static_cast<long>(i));
      joined = true;
      break;
    }
  }
  boxes.push_back(box);
}
}  // namespace

// Repaints what differs from the last list and returns the rectangles painted: none when nothing
// changed, one for the whole screen when all was drawn.
std::vector<SDL_Rect> SdlRenderer::DrawChanges(const DrawList& list, Color clear, bool whole) {
  std::vector<SDL_Rect> oldBoxes = std::move(last_.boxes);
  std::vector<size_t> changed;
  // Remember() stands first so that it runs, and stores the list, even when the whole screen is
  // asked for.
  const bool same = Remember(list, clear, &changed) && !whole && target_ && software_ &&
                    oldBoxes.size() == list.items.size();
  if (same && changed.empty()) {
    // Put back because they still hold. Returning before BeginFrame() also means an unchanged
    // screen does not age the cache.
    last_.boxes = std::move(oldBoxes);
    return {};
  }
  BeginFrame();
  const size_t n = list.items.size();
  std::vector<SDL_Rect>& boxes = last_.boxes;
  // A box of no size marks an item that paints nothing; the repaint loop below passes over it.
  boxes.assign(n, SDL_Rect{0, 0, 0, 0});
  for (size_t i = 0; i < n; ++i)
    if (!DrawnBox(list.items[i], list, boxes[i])) boxes[i] = {0, 0, 0, 0};
  const SDL_Rect screen{0, 0, list.screenWidth, list.screenHeight};
  std::vector<SDL_Rect> drawn;
  bool full = !same;
  if (!full) {
    // The old box needs repainting to uncover what lay beneath, the new one to show the item.
    // Joining them into boxes that do not overlap keeps translucent items from being blended twice
    // on the same pixels.
    for (size_t i : changed)
      for (const SDL_Rect& b : {oldBoxes[i], boxes[i]}) {
        SDL_Rect on;
        if (SDL_IntersectRect(&b, &screen, &on)) AddBox(drawn, on);
      }
    long area = 0;
    for (const SDL_Rect& d : drawn) area += static_cast<long>(d.w) * d.h;
    // Past half the screen, or in many pieces, drawing it all is as quick.
    full = drawn.size() > 12 || area * 2 > static_cast<long>(screen.w) * screen.h;
  }
  if (full) {
    // Under an opaque backdrop that covers it all, the screen needs no fill.
    if (list.items.empty() || !CoversOpaque(list.items[0], list, screen)) Clear(clear);
    Draw(list);
    FlushSdl();
    return {screen};
  }
  const uint32_t fill = PackColor(clear) | 0xff000000u;
  for (const SDL_Rect& d : drawn) {
    SetClipLimit(&d);
    // Makes the limit the active clip for the fill, before the first item sets its own.
    SetClip(list, -1);
    FlushSdl();
    if (list.items.empty() || !CoversOpaque(list.items[0], list, d))
      SoftFill(Target(), d.x, d.y, d.w, d.h, fill);
    // Unchanged items that reach into the box are drawn again too, in list order, since the fill
    // has wiped them there.
    for (size_t i = 0; i < n; ++i)
      if (boxes[i].w > 0 && Overlap(boxes[i], d)) DrawOne(list.items[i], list);
    FlushSdl();
  }
  // Lifts the limit, or later frames would stay cut to the last box.
  SetClipLimit(nullptr);
  return drawn;
}

// Answers true only if the item surely hides the whole area, as the caller then skips the clear.
// Clipped, turned, mirrored, sliced or faded items, and plain blocks without a sprite, count as
// not covering.
bool SdlRenderer::CoversOpaque(const DrawItem& it, const DrawList& list, const SDL_Rect& area) {
  if (it.color.a < 0.999f || it.clip >= 0) return false;
  const SpritePtr* sprite = nullptr;
  if (it.kind == DrawItem::Kind::Sprite) {
    sprite = &static_cast<const SpriteRenderer*>(it.source)->sprite;
  } else if (it.kind == DrawItem::Kind::Image) {
    const auto* img = static_cast<const Image*>(it.source);
    if (img->type == Image::Type::Sliced && img->sprite && !img->sprite->border.IsZero())
      return false;
    sprite = &img->sprite;
  }
  if (!sprite || !*sprite) return false;
  const Bitmap* bmp = (*sprite)->pixels();
  if (!bmp) return false;
  // Whether the picture is opaque is looked at once per picture.
  auto known = opaque_.find(sprite->get());
  // The map is keyed by address, which a later sprite may reuse. The expired weak pointer shows
  // that the answer belonged to another one.
  if (known == opaque_.end() || known->second.first.expired())
    known = opaque_
                .insert_or_assign(sprite->get(),
                                  std::pair{std::weak_ptr<const Sprite>(*sprite), bmp->IsOpaque()})
                .first;
  if (!known->second.second) return false;
  PicturePlace pp;
  const bool aspect =
      it.kind == DrawItem::Kind::Image && static_cast<const Image*>(it.source)->preserveAspect;
  if (!PlacePicture(it, list, **sprite, *bmp, false, aspect, pp)) return false;
  if (std::fabs(pp.p.angle) > 0.01f || pp.p.flip) return false;
  // The picture's own pixels, less a pixel at each edge for the resampling.
  const float x0 = pp.c.x - pp.W * 0.5f + 1, x1 = pp.c.x + pp.W * 0.5f - 1;
  const float y0 = pp.c.y - pp.H * 0.5f + 1, y1 = pp.c.y + pp.H * 0.5f - 1;
  return x0 <= static_cast<float>(area.x) && y0 <= static_cast<float>(area.y) &&
         x1 >= static_cast<float>(area.x + area.w) && y1 >= static_cast<float>(area.y + area.h);
}

// Ends a frame without presenting it. The last flush runs even if sdlDirty_ is clear, so SDL has
// nothing queued when this returns.
void SdlRenderer::Finish() {
  Evict();
  FlushSdl();
  SDL_RenderFlush(renderer_);
}

void SdlRenderer::DrawOne(const DrawItem& it, const DrawList& list) {
  {
    // DrawnBox() and Look() use the same limit for what is too faint to draw.
    if (it.color.a <= 0.002f) return;
    switch (it.kind) {
      case DrawItem::Kind::Sprite: {
        const auto* sr = static_cast<const SpriteRenderer*>(it.source);
        if (sr->sprite) DrawPicture(it, list, sr->sprite, false, false, {0, 0, 1, 1});
        break;
      }
      case DrawItem::Kind::Image: {
        const auto* img = static_cast<const Image*>(it.source);
        // An image without a sprite is a block of its colour, whereas a sprite item without one
        // draws nothing.
        if (!img->sprite)
          DrawSolid(it, list);
        else
          DrawPicture(it, list, img->sprite,
                      img->type == Image::Type::Sliced && !img->sprite->border.IsZero(),
                      img->preserveAspect, {0, 0, 1, 1});
        break;
      }
      case DrawItem::Kind::RawImage: {
        const auto* raw = static_cast<const RawImage*>(it.source);
        if (!raw->texture)
          DrawSolid(it, list);
        else
          DrawPicture(it, list, raw->texture, false, false, raw->uvRect);
        break;
      }
      case DrawItem::Kind::Text:
        DrawText(it, list);
        break;
      case DrawItem::Kind::HitArea:
        break;
    }
  }
}

bool SdlRenderer::SavePng(const std::string& path, std::string& error) {
  const int w = width(), h = height();
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  // SDL does not keep the back buffer's contents once presented, so for a window this belongs
  // before End().
  if (!s || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                 s->pitch) != 0) {
    error = std::string("could not read the frame: ") + SDL_GetError();
    return false;
  }
  return WritePng(path, static_cast<const uint32_t*>(s->pixels), w, h, s->pitch, error);
}

// ------------------------------------------------------------ offscreen ----

std::unique_ptr<SdlOffscreenRenderer> SdlOffscreenRenderer::Create(int width, int height,
                                                                   std::string& error) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    error = "offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
            " is out of range";
    return nullptr;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = std::string("no memory for the offscreen picture: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    error = std::string("the software renderer could not start: ") + SDL_GetError();
    // The surface belongs to nobody yet, so it has to be freed by hand on this way out.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlOffscreenRenderer>(new SdlOffscreenRenderer(surface, r));
}

void SdlOffscreenRenderer::Begin(Color clear) {
  // The fill waits for the draw, which may keep the previous frame instead.
  BeginFrame();
  clear_ = clear;
  clearPending_ = true;
}

// Does the held-back fill once per Begin(). Clearing the flag first makes later calls in the same
// frame do nothing, so the fill cannot wipe what was drawn.
void SdlOffscreenRenderer::ApplyClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  Clear(clear_);
}

void SdlOffscreenRenderer::Draw(const DrawList& list) {
  layerStats_ = {};
  // When the layered way reports success, it must have dealt with the pending clear itself;
  // otherwise End() would fill over the finished frame.
  if (DrawLayered(list)) return;
  ApplyClear();
  SdlRenderer::Draw(list);
}

void SdlOffscreenRenderer::End() {
  // A frame in which nothing was drawn still gets its background here.
  ApplyClear();
  SdlRenderer::End();
  SDL_RenderFlush(renderer_);
}

bool SdlOffscreenRenderer::SavePng(const std::string& path, std::string& error) {
  // The file is written from the surface's memory, so both the pending clear and SDL's queue have
  // to reach it first.
  ApplyClear();
  SDL_RenderFlush(renderer_);
  return WritePng(path, static_cast<const uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                  surface_->pitch, error);
}

// Flushes SDL's queue but does not carry out a pending clear, so call it after Draw() or End();
// straight after Begin() it gives the previous frame.
Bitmap SdlOffscreenRenderer::Pixels() const {
  SDL_RenderFlush(renderer_);
  return ToBitmap(surface_);
}

// ------------------------------------------------------------ factories ----

}  // namespace engine
