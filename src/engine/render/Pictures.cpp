/*
 * Keeps the program's named sprites and hands them out as shared pointers. Get looks among the
 * added pictures first, then among those it made earlier, and otherwise makes an emoji pictogram
 * or a placeholder and remembers it. Pixels come later, from each sprite's generator, either on
 * demand or on a Maker's thread. The maps have no lock, so calls that touch them belong on one
 * thread.
 */
#include "engine/render/Pictures.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "engine/Log.h"
#include "engine/render/Emoji.h"

namespace engine {

namespace {

// Only stores the generator. It may later run on a Maker's thread, so what it captures must stay
// valid there.
SpritePtr Make(const std::string& name, int w, int h, Insets pad, Insets border,
               std::function<Bitmap()> gen) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->width = w;
  s->height = h;
  s->pad = pad;
  s->border = border;
  s->generator = std::move(gen);
  return s;
}

// The added pictures, the emoji pictograms made so far, and the placeholders
// handed out for unknown names (kept apart, so a later Add still wins).
std::map<std::string, SpritePtr>& Added() {
  static std::map<std::string, SpritePtr> added;
  return added;
}
std::map<std::string, SpritePtr>& Made() {
  static std::map<std::string, SpritePtr> made;
  return made;
}

// The rest of the name must be a whole hex number up to the last Unicode code point: emoji_1f600
// passes, while emoji_12g and a bare emoji_ do not.
bool IsEmojiName(const std::string& name) {
  if (name.rfind("emoji_", 0) != 0) return false;
  char* end = nullptr;
  const unsigned long cp = std::strtoul(name.c_str() + 6, &end, 16);
  return end && *end == 0 && cp > 0 && cp <= 0x10FFFF;
}

SpritePtr Placeholder(const std::string& name) {
  static std::set<std::string> reported;
  if (reported.insert(name).second)
    Log::Error("no picture is named \"" + name + "\"; showing a placeholder");
  return Make(name, 128, 128, {}, {}, [] {
    Bitmap b(32, 32);
    // Squares of 8 pixels: (8, 0) gives 1, magenta, and (8, 8) gives 2, dark.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) b.at(x, y) = ((x / 8 + y / 8) & 1) ? 0xffff00ff : 0xff202020;
    return b;
  });
}

// Set by the first MakeAhead.
std::atomic<bool>& MadeAhead() {
  static std::atomic<bool> made{false};
  return made;
}

}  // namespace

void Pictures::Add(const std::string& name, int width, int height, Insets pad, Insets border,
                   std::function<Bitmap()> generator) {
  // Replacing a picture affects later Get calls only; sprites already handed out keep the old one.
  Added()[name] = Make(name, width, height, pad, border, std::move(generator));
}

bool Pictures::Has(const std::string& name) {
  // Stays false for a name that has only been given a placeholder.
  return Added().count(name) || IsEmojiName(name);
}

std::vector<std::string> Pictures::Names() {
  std::vector<std::string> out;
  for (auto& [n, s] : Added()) out.push_back(n);
  return out;
}

bool Pictures::MakesAhead() {
  return MadeAhead();
}

std::unique_ptr<Pictures::Maker> Pictures::MakeAhead(const std::vector<std::string>& names) {
  MadeAhead() = true;
  std::vector<SpritePtr> sprites;
  sprites.reserve(names.size());
  // Looks the names up on the calling thread, so the worker never touches the maps.
  for (const std::string& name : names) sprites.push_back(Get(name));
  return std::make_unique<Maker>(std::move(sprites));
}

Pictures::Maker::Maker(std::vector<SpritePtr> sprites) {
  try {
    thread_ = std::thread([this, sprites = std::move(sprites)] {
      for (const SpritePtr& s : sprites) {
        // Checked between pictures only; when stopped early, done_ stays false.
        if (stop_) return;
        s->pixels();
      }
      done_ = true;
    });
  } catch (const std::system_error&) {
    done_ = true;  // no thread: each picture is made when it first shows
  }
}

Pictures::Maker::~Maker() {
  // Set before the join, or the destructor would wait for the whole list.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

SpritePtr Pictures::Get(const std::string& name) {
  // Searched first, so a picture added after its name got a placeholder takes over.
  if (auto it = Added().find(name); it != Added().end()) return it->second;
  auto& made = Made();
  if (auto it = made.find(name); it != made.end()) return it->second;
  SpritePtr s;
  if (IsEmojiName(name)) {
    const auto cp = static_cast<char32_t>(std::strtoul(name.c_str() + 6, nullptr, 16));
    s = Make(name, 128, 128, {}, {}, [cp] { return EmojiPicture(cp, 128); });
  } else {
    s = Placeholder(name);
  }
  made[name] = s;
  return s;
}

}  // namespace engine
