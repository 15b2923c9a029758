// Writes frames as PNG files, tuned for speed: rows filtered "up" and packed
// by our fast deflate (Deflate.h), so a 1080 x 1920 screenshot is written in
// a few milliseconds, a little larger than zlib's fastest level makes it.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Writes w x h pixels of 0xAARRGGBB (rows `pitchBytes` apart, top row first)
// as an 8-bit PNG, RGB when every pixel is opaque, else RGBA; false with the
// reason in error.
bool WritePng(const std::string& path, const uint32_t* pixels, int w, int h, int pitchBytes,
              std::string& error);

}  // namespace engine
