#include "engine/render/PngFile.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Deflate.h"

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

void Put32(std::string& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 8), static_cast<char>(v)};
  out.append(b, 4);
}

// A chunk: length, type, data, and the CRC of type and data.
void Chunk(std::string& out, const char* type, const char* data, size_t n) {
  Put32(out, static_cast<uint32_t>(n));
  const size_t from = out.size();
  out.append(type, 4);
  out.append(data, n);
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(out.data() + from), static_cast<uInt>(n + 4));
  Put32(out, static_cast<uint32_t>(crc));
}

// The PNG file of the frame: the "up" filter on every row but the first
// (screen frames are mostly flat colour and gradients, which it turns into
// runs of zeros), our fast deflate, one IDAT chunk. `opaque`: RGB, else RGBA.
std::string Encode(const uint32_t* pixels, int w, int h, int pitchBytes, bool opaque) {
  const size_t channels = opaque ? 3 : 4;
  const size_t stride = 1 + channels * static_cast<size_t>(w);
  std::vector<uint8_t> rows(stride * static_cast<size_t>(h));
  const auto* base = reinterpret_cast<const uint8_t*>(pixels);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * pitchBytes);
    const auto* up =
        y > 0 ? reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y - 1) * pitchBytes)
              : nullptr;
    uint8_t* d = &rows[static_cast<size_t>(y) * stride];
    *d++ = up ? 2 : 0;  // filter: up, or none for the first row
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x], q = up ? up[x] : 0;
      d[0] = static_cast<uint8_t>((p >> 16) - (q >> 16));
      d[1] = static_cast<uint8_t>((p >> 8) - (q >> 8));
      d[2] = static_cast<uint8_t>(p - q);
      if (!opaque) d[3] = static_cast<uint8_t>((p >> 24) - (q >> 24));
      d += channels;
    }
  }
  std::string out("\x89PNG\r\n\x1a\n", 8);
  char ihdr[13];
  const uint32_t dims[2] = {static_cast<uint32_t>(w), static_cast<uint32_t>(h)};
  for (int k = 0; k < 2; ++k)
    for (int b = 0; b < 4; ++b) ihdr[k * 4 + b] = static_cast<char>(dims[k] >> (24 - 8 * b));
  ihdr[8] = 8;                         // bits per channel
  ihdr[9] = opaque ? 2 : 6;            // RGB or RGBA
  ihdr[10] = ihdr[11] = ihdr[12] = 0;  // deflate, adaptive filters, no interlace
  Chunk(out, "IHDR", ihdr, sizeof ihdr);
  // The zlib stream: its header (deflate, 32 KB window, fastest), the raw
  // deflate stream and the Adler-32 of the rows.
  std::string z("\x78\x01", 2);
  z.reserve(rows.size() / 6);
  DeflateFast(rows.data(), rows.size(), z);
  Put32(z, static_cast<uint32_t>(adler32(1, rows.data(), static_cast<uInt>(rows.size()))));
  Chunk(out, "IDAT", z.data(), z.size());
  Chunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int w, int h, int pitchBytes,
              std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "could not write " + path + ": " + std::strerror(errno);
    return false;
  }
  // A frame without transparency (every screen frame) is stored without its
  // alpha: a quarter less to filter and to deflate.
  const std::string png = Encode(pixels, w, h, pitchBytes, Opaque(pixels, w, h, pitchBytes));
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = "could not write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace engine
