// The named pictures. The engine draws none of its own: the game adds its
// pictures by name at start-up, each with its size and the generator of its
// pixels, which runs on first use, so a headless run pays nothing.
// emoji_<hex> names any emoji code point as a 128 x 128 pictogram.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class Pictures {
 public:
  // The picture of that name. An unknown name gives a visible placeholder
  // (and a message once), never nullptr.
  static SpritePtr Get(const std::string& name);
  static bool Has(const std::string& name);
  // Every added name (emoji_<hex> excluded), sorted.
  static std::vector<std::string> Names();

  // Adds the picture `name`, or replaces the one of that name: a footprint of
  // width x height design units, the padding around it, its nine-slice
  // borders, and the generator of its pixels.
  static void Add(const std::string& name, int width, int height, Insets pad, Insets border,
                  std::function<Bitmap()> generator);

  class Maker;
  // Starts making the pixels of the named pictures, in order, on a thread of
  // their own, so that no screen has to make them in the frame it first
  // shows in. A picture asked for meanwhile is made (or waited for) as
  // usual. Ending the maker waits for the picture under way only.
  static std::unique_ptr<Maker> MakeAhead(const std::vector<std::string>& names);
  // Whether this run has made pictures ahead: a run that draws (a window's)
  // does from its first frame; one that never draws has no need to.
  static bool MakesAhead();
};

class Pictures::Maker {
 public:
  explicit Maker(std::vector<SpritePtr> sprites);
  ~Maker();
  Maker(const Maker&) = delete;
  Maker& operator=(const Maker&) = delete;
  // Whether every picture has been made.
  bool done() const { return done_; }

 private:
  std::atomic<bool> stop_{false}, done_{false};
  std::thread thread_;
};

}  // namespace engine
