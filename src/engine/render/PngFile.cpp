#include "engine/render/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Whether every pixel is opaque (0xAARRGGBB with AA = FF).
bool Opaque(const uint32_t* pixels, int w, int h, int pitchBytes) {
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(pixels) +
                                                        static_cast<size_t>(y) * pitchBytes);
    uint32_t all = 0xFF000000u;
    for (int x = 0; x < w; ++x) all &= row[x];
    if (all < 0xFF000000u) return false;
  }
  return true;
}

// libpng reports its errors by a long jump back to here, so this function
// holds no object with a destructor. `opaque`: the alpha is left out.
bool Encode(std::FILE* file, const uint32_t* pixels, int w, int h, int pitchBytes, bool opaque,
            char (&why)[200]) {
  png_structp png = png_create_write_struct(
      PNG_LIBPNG_VER_STRING, why,
      [](png_structp p, png_const_charp message) {
        std::snprintf(static_cast<char*>(png_get_error_ptr(p)), 200, "%s", message);
        png_longjmp(p, 1);
      },
      [](png_structp, png_const_charp) {});
  if (!png) {
    std::snprintf(why, sizeof why, "libpng could not start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // The fastest deflate with the "up" filter: screen frames are mostly flat
  // colour and gradients, which it turns into runs of zeros.
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // 0xAARRGGBB in memory is B, G, R, A on a little-endian machine, A, R, G, B
  // on a big one; an opaque frame leaves the A out.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    if (opaque)
      png_set_filler(png, 0, PNG_FILLER_BEFORE);
    else
      png_set_swap_alpha(png);
  }
  for (int y = 0; y < h; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(pixels) +
                           static_cast<size_t>(y) * static_cast<size_t>(pitchBytes));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int w, int h, int pitchBytes,
              std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "could not write " + path + ": " + std::strerror(errno);
    return false;
  }
  char why[200] = "";
  // A frame without transparency (every screen frame) is stored without its
  // alpha: a quarter less to filter and to deflate.
  const bool encoded =
      Encode(file, pixels, w, h, pitchBytes, Opaque(pixels, w, h, pitchBytes), why);
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !closed) {
    error = "could not write " + path + ": " + (encoded ? std::strerror(errno) : why);
    return false;
  }
  return true;
}

}  // namespace engine
