// The screenshot's deflate read back by zlib, and its PNG files by libpng's
// own decoder: every byte and pixel as written, whatever the data (empty,
// runs longer than a match, repeats at the far end of the window, noise).
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Deflate.h"
#include "engine/render/PngFile.h"

namespace {

std::vector<uint8_t> Inflate(const std::string& z, size_t size, int& rc) {
  std::vector<uint8_t> out(size + 1);
  z_stream s{};
  inflateInit2(&s, -15);
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.data()));
  s.avail_in = static_cast<uInt>(z.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  rc = inflate(&s, Z_FINISH);
  out.resize(s.total_out);
  inflateEnd(&s);
  return out;
}

TEST(Deflate, EveryKindOfDataInflatesBackExactly) {
  std::mt19937 rng(3);
  auto noise = [&](size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<Case> cases;
  cases.push_back({"nothing", {}});
  cases.push_back({"one byte", {42}});
  cases.push_back({"three bytes alike", {7, 7, 7}});
  cases.push_back({"a long run", std::vector<uint8_t>(100000, 0)});
  cases.push_back({"noise", noise(70000)});
  {
    // A block of noise repeated at the far end of the window and just past it.
    std::vector<uint8_t> v = noise(1000);
    const std::vector<uint8_t> gap = noise(32768 - 1000);
    v.insert(v.end(), gap.begin(), gap.end());
    v.insert(v.end(), v.begin(), v.begin() + 1000);
    const std::vector<uint8_t> gap2 = noise(1);
    v.insert(v.end(), gap2.begin(), gap2.end());
    v.insert(v.end(), v.begin(), v.begin() + 1000);
    cases.push_back({"repeats 32768 back and beyond", v});
  }
  {
    // Rows as a filtered frame has them: runs, short repeats, small values.
    std::vector<uint8_t> v;
    for (int row = 0; row < 300; ++row) {
      v.push_back(2);
      for (int x = 0; x < 3 * 500; ++x)
        v.push_back(x % 97 < 60 ? 0 : static_cast<uint8_t>((x * row) % 5));
    }
    cases.push_back({"filtered rows", v});
  }
  for (const Case& c : cases) {
    std::string z;
    engine::DeflateFast(c.data.data(), c.data.size(), z);
    int rc = 0;
    const std::vector<uint8_t> back = Inflate(z, c.data.size(), rc);
    EXPECT_EQ(rc, Z_STREAM_END) << c.what;
    EXPECT_TRUE(back == c.data) << c.what;
  }
  std::string z;
  const std::vector<uint8_t> zeros(1 << 20, 0);
  engine::DeflateFast(zeros.data(), zeros.size(), z);
  EXPECT_LT(z.size(), zeros.size() / 100) << "runs pack tightly";
}

TEST(Deflate, AFrameWrittenAsPngReadsBackThroughLibpng) {
  // A frame-like picture: flat areas, gradients, noise and a translucent patch.
  constexpr int w = 301, h = 173;
  std::mt19937 rng(8);
  for (const bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque" : "translucent");
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t p = 0xff000000u | (x < 100 ? 0x336699u : static_cast<uint32_t>(x * 3 + y) << 8);
        if (x > 200 && y > 100) p = static_cast<uint32_t>(rng()) | 0xff000000u;
        if (!opaque && x > 50 && x < 90 && y < 60)
          p = (p & 0x00ffffffu) | (static_cast<uint32_t>(x + y) << 24);
        pixels[static_cast<size_t>(y) * w + x] = p;
      }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("stackmatch_deflate_test_" + std::to_string(getpid()) + ".png"))
                                 .string();
    std::string error;
    ASSERT_TRUE(engine::WritePng(path, pixels.data(), w, h, w * 4, error)) << error;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str())) << img.message;
    EXPECT_EQ((img.format & PNG_FORMAT_FLAG_ALPHA) != 0, !opaque);
    img.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in memory on this machine
    std::vector<uint32_t> back(static_cast<size_t>(w) * h);
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, back.data(), 0, nullptr)) << img.message;
    EXPECT_TRUE(back == pixels);
    std::filesystem::remove(path);
  }
}

}  // namespace
