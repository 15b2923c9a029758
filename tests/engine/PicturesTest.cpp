// The named pictures: what is added is what Get gives, pixels are made once
// on first use, unknown names get a placeholder that a later Add replaces,
// and emoji_<hex> names any code point; pictures made ahead on a thread of
// their own are made once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Pictures.h"

using namespace engine;

namespace {

TEST(PictureRegistry, AddedPictureKeepsItsMeasuresAndMakesPixelsOnceOnFirstUse) {
  int made = 0;
  Pictures::Add("test_registry_box", 40, 30, {1, 2, 3, 4}, {5, 6, 7, 8}, [&made] {
    ++made;
    return Bitmap(4, 3, 0xff00ff00);
  });
  const SpritePtr s = Pictures::Get("test_registry_box");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name, "test_registry_box");
  EXPECT_EQ(s->width, 40);
  EXPECT_EQ(s->height, 30);
  EXPECT_EQ(s->pad.left, 1);
  EXPECT_EQ(s->pad.top, 4);
  EXPECT_EQ(s->border.bottom, 6);
  EXPECT_EQ(s->border.right, 7);
  EXPECT_EQ(made, 0);  // nothing drawn until the pixels are asked for
  ASSERT_NE(s->pixels(), nullptr);
  EXPECT_EQ(s->pixels()->at(3, 2), 0xff00ff00u);
  EXPECT_EQ(Pictures::Get("test_registry_box"), s);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(Pictures::Has("test_registry_box"));
  const auto names = Pictures::Names();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), "test_registry_box"), names.end());
}

TEST(PictureRegistry, UnknownNameGivesAPlaceholderUntilThePictureIsAdded) {
  const std::string name = "test_registry_late";
  EXPECT_FALSE(Pictures::Has(name));
  const SpritePtr stand = Pictures::Get(name);
  ASSERT_NE(stand, nullptr);
  ASSERT_NE(stand->pixels(), nullptr);
  EXPECT_TRUE(stand->pixels()->IsOpaque());
  EXPECT_EQ(Pictures::Get(name), stand);  // one placeholder per name

  Pictures::Add(name, 10, 10, {}, {}, [] { return Bitmap(2, 2, 0xff0000ff); });
  const SpritePtr added = Pictures::Get(name);
  EXPECT_NE(added, stand);
  EXPECT_EQ(added->width, 10);
  EXPECT_TRUE(Pictures::Has(name));

  // Adding again replaces the picture for later lookups.
  Pictures::Add(name, 20, 10, {}, {}, [] { return Bitmap(2, 2, 0xffff0000); });
  EXPECT_EQ(Pictures::Get(name)->width, 20);
  EXPECT_EQ(Pictures::Get(name)->pixels()->at(0, 0), 0xffff0000u);
}

TEST(PictureRegistry, EmojiNamesTakeAnyValidCodePoint) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"emoji_1F34E", true}, {"emoji_10FFFF", true},  {"emoji_2b50", true},
      {"emoji_", false},     {"emoji_0", false},      {"emoji_110000", false},
      {"emoji_zz", false},   {"emoji_1F34Ex", false}, {"emoji", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pictures::Has(c.name), c.valid) << c.name;
    if (!c.valid) continue;
    const SpritePtr s = Pictures::Get(c.name);
    EXPECT_EQ(s->width, 128) << c.name;
    EXPECT_EQ(s->height, 128) << c.name;
    const auto names = Pictures::Names();
    EXPECT_EQ(std::find(names.begin(), names.end(), c.name), names.end()) << c.name;
  }
}

// Pictures made ahead on the maker's thread: each once, in order, whether the
// maker or a first use gets to it first; a maker ended early stops after the
// picture under way and leaves the rest to their first use.
TEST(PictureRegistry, PicturesMadeAheadAreMadeOnceWhoeverAsksFirst) {
  std::atomic<int> made[4] = {0, 0, 0, 0};
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    names.push_back("test_ahead_" + std::to_string(i));
    Pictures::Add(names.back(), 8, 8, {}, {}, [&made, i, released] {
      if (i == 1) released.wait();  // held until the test has asked for picture 2
      ++made[i];
      return Bitmap(2, 2, 0xff000000u | static_cast<uint32_t>(i));
    });
  }
  {
    const auto maker = Pictures::MakeAhead(names);
    // Picture 2 asked for while the maker waits on picture 1: made here.
    EXPECT_EQ(Pictures::Get(names[2])->pixels()->at(1, 1), 0xff000002u);
    release.set_value();
    // Picture 1 is under way on the maker's thread: its first use waits for it.
    EXPECT_EQ(Pictures::Get(names[1])->pixels()->at(0, 0), 0xff000001u);
    for (int i = 0; i < 500 && !maker->done(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(maker->done());
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(made[i], 1) << names[i];

  // Ended before it gets past the first: the others wait for their first use.
  std::promise<void> go;
  const std::shared_future<void> going = go.get_future().share();
  std::atomic<int> started{0};
  for (int i = 0; i < 4; ++i)
    Pictures::Add(names[i], 8, 8, {}, {}, [&made, &started, i, going] {
      ++started;
      if (i == 0) going.wait();
      ++made[i];
      return Bitmap(2, 2);
    });
  std::thread letGo;
  {
    const auto maker = Pictures::MakeAhead(names);
    while (started == 0) std::this_thread::yield();
    letGo = std::thread([&go] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      go.set_value();
    });
  }  // ending waits for picture 0 only
  letGo.join();
  EXPECT_EQ(made[0], 2);
  EXPECT_EQ(started, 1);
  EXPECT_NE(Pictures::Get(names[3])->pixels(), nullptr);
  EXPECT_EQ(made[3], 2);
}

}  // namespace
