// The game's pictures: every name has visible pixels, the tile kinds and the
// skins look apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/art/Art.h"
#include "engine/render/Pictures.h"
#include "game/GameConstants.h"

using namespace engine;

namespace {

// Draws the game's named pictures and inspects their pixels. Each test registers the pictures
// first and then looks them up by name. The first test needs one visible pixel per picture, and
// the second compares tiles pairwise through NearColor, which lets each of the four colour bytes
// differ by up to tol, so that slight shading differences do not count.
bool NearColor(uint32_t a, uint32_t b, int tol) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff)) > tol)
      return false;
  return true;
}

TEST(Pictures, EveryNamedPictureHasPixels) {
  app::art::AddGamePictures();
  for (const std::string& name : Pictures::Names()) {
    // Of the big skins only "skin_0" is drawn here; "skin_1" is skipped, while "skin_icon_1"
    // contains "icon" and stays in.
    if (name.rfind("skin_", 0) == 0 && name.find("icon") == std::string::npos && name != "skin_0")
      continue;  // big; one is enough
    const Bitmap* b = Pictures::Get(name)->pixels();
    ASSERT_NE(b, nullptr) << name;
    bool visible = false;
    // The top byte is alpha, so one pixel that is not fully transparent is enough.
    for (uint32_t p : b->pixels) visible = visible || (p >> 24) > 0;
    EXPECT_TRUE(visible) << name;
  }
  // Unknown names: a visible stand-in, never nothing.
  EXPECT_FALSE(Pictures::Has("no_such_picture"));
  ASSERT_NE(Pictures::Get("no_such_picture"), nullptr);
  EXPECT_NE(Pictures::Get("no_such_picture")->pixels(), nullptr);
  EXPECT_TRUE(Pictures::Has("emoji_1F34E"));
  EXPECT_FALSE(Pictures::Has("emoji_zz"));
  EXPECT_EQ(Pictures::Get("tile_3"), Pictures::Get("tile_3"));  // made once
}

TEST(Pictures, TileKindsAreDistinctAndSkinsDiffer) {
  app::art::AddGamePictures();
  std::vector<const Bitmap*> tiles;
  for (int k = 0; k < game::kTilePictureCount; ++k)
    tiles.push_back(Pictures::Get("tile_" + std::to_string(k))->pixels());
  for (int a = 0; a < game::kTilePictureCount; ++a)
    for (int b = a + 1; b < game::kTilePictureCount; ++b) {
      // The loop below indexes both bitmaps by the first one's size, so a mismatch has to stop the
      // test.
      ASSERT_EQ(tiles[a]->pixels.size(), tiles[b]->pixels.size());
      int diff = 0;
      for (size_t i = 0; i < tiles[a]->pixels.size(); ++i)
        diff += !NearColor(tiles[a]->pixels[i], tiles[b]->pixels[i], 24);
      // More than a twentieth must differ: of 10000 pixels, at least 501.
      EXPECT_GT(diff, static_cast<int>(tiles[a]->pixels.size() / 20))
          << "tiles " << a << " and " << b << " look alike";
    }
  // Skin previews: twelve different looks.
  for (int a = 0; a < game::kSkinCount; ++a)
    for (int b = a + 1; b < game::kSkinCount; ++b) {
      const Bitmap* pa = Pictures::Get("skin_icon_" + std::to_string(a))->pixels();
      const Bitmap* pb = Pictures::Get("skin_icon_" + std::to_string(b))->pixels();
      // Whole pixel arrays are compared, so a single different pixel passes, a looser demand than
      // the one on tiles.
      EXPECT_NE(pa->pixels, pb->pixels) << a << " " << b;
    }
}

}  // namespace
