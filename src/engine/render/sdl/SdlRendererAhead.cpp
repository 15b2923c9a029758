// The nine-slice frames and the texts of hidden panels and screens, made ahead.
//
// A panel's frame is its largest picture: stretching it to the panel's size
// in software takes a good part of a frame, and it would happen in the frame
// the panel first shows in. Here the scene's hidden objects are looked
// through (as if shown, where they are now: a panel slides in, its size
// stays), and every nine-slice picture not in the cache yet is stretched to
// that size on a thread of its own. The picture drawn is the same: the same
// stretch of the same pixels, only made sooner. Without threads nothing is
// made ahead and each frame is stretched when it first shows, as before.
// Their texts are drawn ahead the same way (the fonts draw one text at a
// time, so a frame that draws a new text meanwhile may wait for one).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Screen.h"
#include "engine/render/Pictures.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/TextRaster.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// The packed colour of an untinted picture, and the key mode of a nine-slice one.
constexpr uint32_t kUntinted = 0xffffffffu;
constexpr uint32_t kSlicedMode = 1u;
// Frames between two looks at the hidden objects at the same screen size
// (panels built later, a cached frame evicted since).
constexpr int64_t kLookEveryFrames = 300;
// At most this much made ahead and not shown yet, for the frames (largest
// first: a panel's own frame before its buttons') and for the texts (a
// text's box, which is more than the text drawn in it).
constexpr size_t kAheadFrameBytes = 32u << 20;
constexpr size_t kAheadTextBytes = 8u << 20;

}  // namespace

struct SdlRenderer::Ahead {
  struct Job {
    Key key;
    SpritePtr sprite;
    float pxPerDesign = 1;
    bool soft = false;    // made for the fast software path
    std::string textKey;  // a text instead, drawn so:
    TextRasterSpec spec;
    size_t bytes = 0;  // about what it will hold
  };
  struct Made {
    unsigned generation = 0;
    std::shared_ptr<SoftPicture> soft;
    std::shared_ptr<const Bitmap> bitmap;
    int w = 0, h = 0;
    size_t bytes() const { return static_cast<size_t>(w) * h * 4; }
  };

  std::mutex mutex;
  std::unordered_map<Key, Made, KeyHash> made;      // guarded by mutex
  std::unordered_map<std::string, Made> madeTexts;  // guarded by mutex
  std::atomic<bool> stop{false}, busy{false};
  std::thread thread;
  int width = -1, height = -1;
  int64_t lookedAt = 0;

  // Moves what was made for the key out of `from` (made or madeTexts).
  template <class Map, class K>
  bool Take(Map& from, const K& key, Made& out) {
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = from.find(key);
    if (it == from.end()) return false;
    out = std::move(it->second);
    from.erase(it);
    return true;
  }

  ~Ahead() {
    stop = true;
    if (thread.joinable()) thread.join();
  }

  void Run(const std::vector<Job>& jobs) {
    for (const Job& job : jobs) {
      if (stop) break;
      Made m;
      Bitmap b;
      if (job.sprite) {
        const Bitmap* src = job.sprite->pixels();
        if (!src) continue;
        m.generation = job.sprite->generation();
        b = StretchSliced(*job.sprite, *src, job.pxPerDesign, job.key.w, job.key.h);
      } else {
        b = RasterizeText(job.spec);
      }
      m.w = b.width;
      m.h = b.height;
      if (job.soft)
        m.soft = std::make_shared<SoftPicture>(MakeSoftPicture(b));
      else
        m.bitmap = std::make_shared<const Bitmap>(std::move(b));
      const std::lock_guard<std::mutex> lock(mutex);
      if (job.sprite)
        made.insert_or_assign(job.key, std::move(m));
      else
        madeTexts.insert_or_assign(job.textKey, std::move(m));
    }
#if defined(__GLIBC__)
    // The stretches' working rows came from this thread's own heap, which
    // would otherwise keep them.
    malloc_trim(0);
#endif
    busy = false;
  }
};

void SdlRenderer::GetReadyFor(const Scene& scene, const Screen& screen, const Camera& camera) {
  if (!Pictures::MakesAhead()) return;
  if (!ahead_) ahead_ = std::make_shared<Ahead>();
  Ahead& a = *ahead_;
  const bool resized = screen.width != a.width || screen.height != a.height;
  if ((!resized && frame_ - a.lookedAt < kLookEveryFrames) || a.busy) return;
  if (a.thread.joinable()) a.thread.join();
  a.width = screen.width;
  a.height = screen.height;
  a.lookedAt = frame_;

  DrawList all;
  all.BuildWithHidden(scene, screen, camera);
  const Bitmap none;
  std::vector<Ahead::Job> jobs;
  std::unordered_map<Key, bool, KeyHash> wanted;
  std::unordered_map<std::string, bool> wantedTexts;
  const bool soft = target_ && software_;
  for (const DrawItem& it : all.items) {
    // What is shown now is prepared by the frame that draws it; a cached
    // layer (the level map's thousands of cells) is drawn into strips of its
    // own as it shows, and would take more memory ahead than it saves.
    if (it.object->activeInHierarchy() || it.cached >= 0) continue;
    if (it.kind == DrawItem::Kind::Text) {
      const Placement p = PlaceOnScreen(it, all);
      float wrapW = 0;
      std::string key = TextKey(it, p, wrapW);
      if (key.empty() || !wantedTexts.emplace(key, true).second || texts_.count(key)) continue;
      {
        const std::lock_guard<std::mutex> lock(a.mutex);
        if (a.madeTexts.count(key)) continue;
      }
      Ahead::Job job;
      job.soft = soft;
      job.spec = TextSpecOf(*static_cast<const Text*>(it.source), p.sy, wrapW, it.color);
      job.textKey = std::move(key);
      job.bytes = static_cast<size_t>(std::max(1.f, it.rect.width * p.sx)) *
                  static_cast<size_t>(std::max(1.f, it.rect.height * p.sy)) * 4;
      jobs.push_back(std::move(job));
      continue;
    }
    if (it.kind != DrawItem::Kind::Image) continue;
    const auto* img = static_cast<const Image*>(it.source);
    if (!img->sprite || img->type != Image::Type::Sliced || img->sprite->border.IsZero() ||
        img->sprite->width <= 0 || img->sprite->height <= 0)
      continue;
    // Placed as a draw would place it; where it is now (off the screen, for
    // a panel about to slide in) does not matter, only its size.
    PicturePlace pp;
    PlacePicture(it, all, *img->sprite, none, true, img->preserveAspect, pp);
    if (pp.W < 0.5f || pp.H < 0.5f) continue;
    const int w = std::max(1, static_cast<int>(std::lround(pp.W))),
              h = std::max(1, static_cast<int>(std::lround(pp.H)));
    // Far larger than the screen is drawn otherwise (see DrawPicture).
    if (w > 4 * screen.width + 256 || h > 4 * screen.height + 256) continue;
    const Key key{img->sprite.get(), w, h, kUntinted, kSlicedMode};
    if (!wanted.emplace(key, true).second) continue;
    if (Find(key, *img->sprite) != pictures_.end()) continue;
    {
      const std::lock_guard<std::mutex> lock(a.mutex);
      if (a.made.count(key)) continue;
    }
    Ahead::Job job;
    job.key = key;
    job.sprite = img->sprite;
    job.pxPerDesign = std::min(pp.p.sx, pp.p.sy);
    job.soft = soft;
    job.bytes = static_cast<size_t>(w) * h * 4;
    jobs.push_back(std::move(job));
  }
  {
    // What the scene would no longer draw at this size goes.
    const std::lock_guard<std::mutex> lock(a.mutex);
    for (auto it = a.made.begin(); it != a.made.end();)
      it = wanted.count(it->first) ? std::next(it) : a.made.erase(it);
    for (auto it = a.madeTexts.begin(); it != a.madeTexts.end();)
      it = wantedTexts.count(it->first) ? std::next(it) : a.madeTexts.erase(it);
  }
  size_t heldFrames = 0, heldTexts = 0;
  {
    const std::lock_guard<std::mutex> lock(a.mutex);
    for (const auto& [key, m] : a.made) heldFrames += m.bytes();
    for (const auto& [key, m] : a.madeTexts) heldTexts += m.bytes();
  }
  std::stable_sort(jobs.begin(), jobs.end(), [](const Ahead::Job& x, const Ahead::Job& y) {
    if (!x.sprite != !y.sprite) return !x.sprite;
    return x.sprite && x.bytes > y.bytes;
  });
  std::vector<Ahead::Job> kept;
  for (Ahead::Job& job : jobs) {
    size_t& held = job.sprite ? heldFrames : heldTexts;
    if (held + job.bytes <= (job.sprite ? kAheadFrameBytes : kAheadTextBytes)) {
      held += job.bytes;
      kept.push_back(std::move(job));
    }
  }
  jobs = std::move(kept);
  if (jobs.empty()) return;
  a.busy = true;
  try {
    a.thread = std::thread([&a, jobs = std::move(jobs)] { a.Run(jobs); });
  } catch (const std::system_error&) {
    a.busy = false;  // no thread: each frame is stretched when it first shows
  }
}

SdlRenderer::Entry SdlRenderer::MadeEntry(std::shared_ptr<SoftPicture> soft,
                                          const std::shared_ptr<const Bitmap>& bitmap, int w,
                                          int h) {
  Entry e;
  if (target_ && software_) {
    e.soft = soft ? std::move(soft) : std::make_shared<SoftPicture>(MakeSoftPicture(*bitmap));
    e.bytes = e.soft->bytes();
  } else {
    e.texture = Upload(bitmap ? *bitmap : StraightPixels(*soft));
    e.bytes = static_cast<size_t>(w) * h * 4;
  }
  e.w = w;
  e.h = h;
  return e;
}

void SdlRenderer::WaitMadeAhead() {
  if (ahead_ && ahead_->thread.joinable()) ahead_->thread.join();
}

SdlRenderer::Entry* SdlRenderer::TakeMadeAhead(const Key& key, const SpritePtr& sprite) {
  if (!ahead_) return nullptr;
  Ahead::Made m;
  if (!ahead_->Take(ahead_->made, key, m)) return nullptr;
  if (m.generation != sprite->generation()) return nullptr;
  Entry e = MadeEntry(m.soft, m.bitmap, m.w, m.h);
  e.owner = sprite;
  e.generation = sprite->generation();
  e.lastUsed = frame_;
  stats_.cacheBytes += e.bytes;
  return &pictures_.emplace(key, std::move(e)).first->second;
}

bool SdlRenderer::TakeTextMadeAhead(const std::string& key) {
  if (!ahead_) return false;
  Ahead::Made m;
  if (!ahead_->Take(ahead_->madeTexts, key, m)) return false;
  Entry e = MadeEntry(m.soft, m.bitmap, m.w, m.h);
  e.lastUsed = frame_;
  stats_.cacheBytes += e.bytes;
  texts_.emplace(key, std::move(e));
  return true;
}

}  // namespace engine
