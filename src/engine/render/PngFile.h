// Writes frames as PNG files with libpng, tuned for speed: a screenshot of a
// 1080 x 1920 frame is written within a frame or two, at a size a little
// above what the strongest compression gives.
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
