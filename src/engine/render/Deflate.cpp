#include "engine/render/Deflate.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// The bit stream of a deflate block: bits go in from the lowest.
class Bits {
 public:
  explicit Bits(std::string& out) : out_(out) {}
  void Put(uint32_t bits, int count) {
    acc_ |= static_cast<uint64_t>(bits) << n_;
    n_ += count;
    if (n_ >= 32) {
      const uint32_t w = static_cast<uint32_t>(acc_);
      char b[4] = {static_cast<char>(w), static_cast<char>(w >> 8), static_cast<char>(w >> 16),
                   static_cast<char>(w >> 24)};
      out_.append(b, 4);
      acc_ >>= 32;
      n_ -= 32;
    }
  }
  void Flush() {
    while (n_ > 0) {
      out_ += static_cast<char>(acc_ & 0xff);
      acc_ >>= 8;
      n_ -= 8;
    }
    n_ = 0;
    acc_ = 0;
  }

 private:
  std::string& out_;
  uint64_t acc_ = 0;
  int n_ = 0;
};

uint32_t Reverse(uint32_t code, int len) {
  uint32_t r = 0;
  for (int i = 0; i < len; ++i) r |= ((code >> i) & 1u) << (len - 1 - i);
  return r;
}

struct Code {
  uint32_t bits;  // reversed, with extra bits room
  uint8_t len;
};

struct Tables {
  Code lit[288];
  // For each match length 3..258: the length symbol's code with its extra bits folded in.
  Code length[259];
  // Distance codes: symbol and extra bits of each distance come from these.
  uint16_t distBase[30];
  uint8_t distExtra[30];
  Tables() {
    for (int s = 0; s < 288; ++s) {
      uint32_t code;
      int len;
      if (s < 144)
        code = 0x30 + s, len = 8;
      else if (s < 256)
        code = 0x190 + (s - 144), len = 9;
      else if (s < 280)
        code = s - 256, len = 7;
      else
        code = 0xC0 + (s - 280), len = 8;
      lit[s] = {Reverse(code, len), static_cast<uint8_t>(len)};
    }
    static const uint16_t lbase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint8_t lextra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int l = 3; l <= 258; ++l) {
      int s = 28;
      while (lbase[s] > l) --s;
      const Code c = lit[257 + s];
      length[l] = {c.bits | (static_cast<uint32_t>(l - lbase[s]) << c.len),
                   static_cast<uint8_t>(c.len + lextra[s])};
    }
    static const uint16_t dbase[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const uint8_t dextra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    std::memcpy(distBase, dbase, sizeof dbase);
    std::memcpy(distExtra, dextra, sizeof dextra);
  }
};

const Tables& T() {
  static const Tables t;
  return t;
}

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// How far the bytes at a and b agree, from the fourth on, up to max.
inline size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t max) {
  size_t len = 4;
  while (len + 8 <= max) {
    uint64_t x, y;
    std::memcpy(&x, a + len, 8);
    std::memcpy(&y, b + len, 8);
    if (x != y) return len + static_cast<size_t>(__builtin_ctzll(x ^ y)) / 8;
    len += 8;
  }
  while (len < max && a[len] == b[len]) ++len;
  return len;
}

inline int DistSymbol(uint32_t d) {
  // d >= 1; symbols 0..3 for 1..4, then two per power of two.
  if (d <= 4) return static_cast<int>(d - 1);
  const int top = 31 - __builtin_clz(d - 1);  // floor(log2(d - 1))
  return 2 * top + static_cast<int>(((d - 1) >> (top - 1)) & 1);
}

}  // namespace

void DeflateFast(const uint8_t* data, size_t n, std::string& out) {
  const Tables& t = T();
  Bits bits(out);
  bits.Put(1, 1);  // last block
  bits.Put(1, 2);  // fixed codes
  constexpr int kHashBits = 15;
  std::vector<uint32_t> head(size_t{1} << kHashBits, 0);  // position + 1, 0: none
  size_t i = 0;
  auto hash = [](uint32_t v) { return (v * 2654435761u) >> (32 - kHashBits); };
  while (i + 4 <= n) {
    const uint32_t v = Load32(data + i);
    const uint32_t h = hash(v);
    const uint32_t cand = head[h];
    head[h] = static_cast<uint32_t>(i + 1);
    size_t len = 0, dist = 0;
    // The byte before: runs of one value (the zeros of flat rows).
    if (i > 0 && data[i - 1] == data[i] && (v & 0xff) * 0x01010101u == v) {
      dist = 1;
    } else if (cand && i - (cand - 1) <= 32768 && Load32(data + cand - 1) == v) {
      dist = i - (cand - 1);
    }
    if (dist) {
      len = MatchLength(data + i, data + i - dist, std::min<size_t>(258, n - i));
      const Code& lc = t.length[len];
      bits.Put(lc.bits, lc.len);
      const int ds = DistSymbol(static_cast<uint32_t>(dist));
      bits.Put(Reverse(static_cast<uint32_t>(ds), 5) |
                   (static_cast<uint32_t>(dist - t.distBase[ds]) << 5),
               5 + t.distExtra[ds]);
      // A short match's positions go into the table (later matches start
      // there); of a long one only its end, to keep runs quick.
      if (len <= 32) {
        for (size_t k = i + 1; k < i + len && k + 4 <= n; ++k)
          head[hash(Load32(data + k))] = static_cast<uint32_t>(k + 1);
      } else if (i + len + 4 <= n) {
        head[hash(Load32(data + i + len - 1))] = static_cast<uint32_t>(i + len);
      }
      i += len;
      continue;
    }
    const Code& c = t.lit[data[i]];
    bits.Put(c.bits, c.len);
    ++i;
  }
  for (; i < n; ++i) {
    const Code& c = t.lit[data[i]];
    bits.Put(c.bits, c.len);
  }
  bits.Put(t.lit[256].bits, t.lit[256].len);
  bits.Flush();
}

}  // namespace engine
