// The PNG writer: every pixel (colour and alpha) read back as written, rows
// taken at their pitch, and a clear reason when the file cannot be written.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"

namespace {

TEST(PngFile, PixelsReadBackExactly) {
  constexpr int w = 37, h = 23, pitchPixels = 41;  // rows padded past the width
  // A frame with transparency is stored as RGBA; an opaque one as RGB (its
  // padding, transparent here, is not part of the picture).
  struct Case {
    const char* name;
    bool opaque;
    int colourType;  // in the file's header: 6 RGBA, 2 RGB
  };
  for (const Case c : {Case{"transparent", false, 6}, Case{"opaque", true, 2}}) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(5);
    std::vector<uint32_t> pixels(static_cast<size_t>(pitchPixels) * h);
    for (size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = static_cast<uint32_t>(rng());
      if (c.opaque && static_cast<int>(i % pitchPixels) < w) pixels[i] |= 0xFF000000u;
    }
    for (int x = 0; x < w; ++x) pixels[x] = 0xFF000000u | static_cast<uint32_t>(x * 0x010203);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("stackmatch_png_test_" + std::to_string(getpid()) + ".png"))
                                 .string();
    std::string error;
    ASSERT_TRUE(engine::WritePng(path, pixels.data(), w, h, pitchPixels * 4, error)) << error;
    std::ifstream file(path, std::ios::binary);
    std::string header(26, '\0');
    file.read(header.data(), 26);
    EXPECT_EQ(header[25], c.colourType);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(argb, nullptr);
    ASSERT_EQ(argb->w, w);
    ASSERT_EQ(argb->h, h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t got = static_cast<const uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x];
        wrong += got != pixels[static_cast<size_t>(y) * pitchPixels + x];
      }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(argb);
    std::filesystem::remove(path);
  }
}

TEST(PngFile, AnUnwritablePathIsNamed) {
  const uint32_t pixel = 0xFF102030u;
  std::string error;
  EXPECT_FALSE(engine::WritePng("/nonexistent-folder/x.png", &pixel, 1, 1, 4, error));
  EXPECT_EQ(error, "could not write /nonexistent-folder/x.png: No such file or directory");
}

}  // namespace
