// Base64 decoding of whole level files. The decoder checks and converts 32
// characters at a time with AVX2 where the processor has it (the level file
// is about 3 MB of Base64, read at every start), and one quad at a time
// otherwise; both agree with OpenSSL's EVP_DecodeBlock on every text the
// strict checks let through. Other processors take the quads alone.
#if defined(__x86_64__) || defined(__i386__)
#define STACKMATCH_BASE64_AVX2 1
#include <immintrin.h>
#endif

#include <cstdint>
#include <cstring>

#include "engine/storage/Cipher.h"

namespace engine {

namespace {

// The value of each alphabet character, 0xFF for every other byte.
struct Base64Values {
  uint8_t v[256] = {};
  constexpr Base64Values() {
    for (int c = 0; c < 256; ++c) v[c] = 0xFF;
    for (int c = 0; c < 26; ++c) {
      v['A' + c] = static_cast<uint8_t>(c);
      v['a' + c] = static_cast<uint8_t>(26 + c);
    }
    for (int c = 0; c < 10; ++c) v['0' + c] = static_cast<uint8_t>(52 + c);
    v[static_cast<unsigned char>('+')] = 62;
    v[static_cast<unsigned char>('/')] = 63;
  }
};
constexpr Base64Values kValues;

// Decodes whole quads of alphabet characters; false at the first other byte.
bool DecodeQuadsScalar(const unsigned char* in, size_t quads, unsigned char* out) {
  for (size_t q = 0; q < quads; ++q, in += 4, out += 3) {
    const uint32_t a = kValues.v[in[0]], b = kValues.v[in[1]], c = kValues.v[in[2]],
                   d = kValues.v[in[3]];
    if ((a | b | c | d) & 0x80) return false;
    const uint32_t n = (a << 18) | (b << 12) | (c << 6) | d;
    out[0] = static_cast<unsigned char>(n >> 16);
    out[1] = static_cast<unsigned char>(n >> 8);
    out[2] = static_cast<unsigned char>(n);
  }
  return true;
}

#ifdef STACKMATCH_BASE64_AVX2
// 32 characters to 24 bytes per step, after Muła and Lemire's method: the
// nibbles of each character pick its class (invalid when the classes of its
// two nibbles share a bit) and the offset that turns it into its value.
// Writes 32 bytes per step, so `out` needs 8 bytes of room past the last
// step's 24. Returns the number of characters consumed (a multiple of 32);
// stops before a block with an invalid character.
__attribute__((target("avx2"))) size_t DecodeBlocksAvx2(const unsigned char* in, size_t blocks,
                                                        unsigned char* out) {
  const __m256i lutLo =
      _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B,
                       0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                       0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
  const __m256i lutHi =
      _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10,
                       0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10,
                       0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
  const __m256i lutRoll =
      _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4, -65,
                       -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i slash = _mm256_set1_epi8('/');
  const __m256i pack6 = _mm256_set1_epi32(0x01400140);
  const __m256i pack12 = _mm256_set1_epi32(0x00011000);
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2,
                                         1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
  size_t done = 0;
  for (; done < blocks; ++done, in += 32, out += 24) {
    const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi32(text, 4), nibble);
    const __m256i lo = _mm256_and_si256(text, nibble);
    const __m256i classLo = _mm256_shuffle_epi8(lutLo, lo);
    const __m256i classHi = _mm256_shuffle_epi8(lutHi, hi);
    if (!_mm256_testz_si256(classLo, classHi)) break;
    const __m256i isSlash = _mm256_cmpeq_epi8(text, slash);
    const __m256i roll = _mm256_shuffle_epi8(lutRoll, _mm256_add_epi8(isSlash, hi));
    const __m256i values = _mm256_add_epi8(text, roll);
    const __m256i pairs = _mm256_maddubs_epi16(values, pack6);
    const __m256i words = _mm256_madd_epi16(pairs, pack12);
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, order), lanes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
  }
  return done * 32;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Offset of the first byte of text[0, body) outside the alphabet.
size_t FirstBadCharacter(std::string_view text, size_t body) {
  for (size_t i = 0; i < body; ++i)
    if (kValues.v[static_cast<unsigned char>(text[i])] & 0x80) return i;
  return body;
}

[[noreturn]] void ThrowBadCharacter(size_t at) {
  throw CipherError("not Base64: unexpected character at offset " + std::to_string(at));
}

}  // namespace

std::string Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0)
    throw CipherError("not Base64: length " + std::to_string(text.size()) +
                      " is not a multiple of 4");
  size_t fill = 0;
  while (fill < 2 && fill < text.size() && text[text.size() - 1 - fill] == '=') ++fill;
  const size_t body = text.size() - fill;
  if (text.empty()) return {};
  // The slack also takes the vector stores' last 8 bytes.
  constexpr size_t kSlack = kDecodeSlack;
  const size_t decoded = 3 * (text.size() / 4);
  std::string out(decoded + kSlack, '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  // The last quad (which may hold the fill) is always decoded one by one.
  const size_t wholeQuads = text.size() / 4 - 1;
  size_t at = 0;
#ifdef STACKMATCH_BASE64_AVX2
  if (HasAvx2()) at = DecodeBlocksAvx2(in, wholeQuads / 8, o);
#endif
  if (!DecodeQuadsScalar(in + at, wholeQuads - at / 4, o + at / 4 * 3))
    ThrowBadCharacter(FirstBadCharacter(text, body));
  // The last quad: "=" only as fill; the fill's decoded bits are dropped,
  // as OpenSSL drops them.
  unsigned char last[4];
  for (size_t k = 0; k < 4; ++k) {
    const size_t i = text.size() - 4 + k;
    last[k] = i < body ? in[i] : static_cast<unsigned char>('A');
  }
  if (!DecodeQuadsScalar(last, 1, o + wholeQuads * 3))
    ThrowBadCharacter(FirstBadCharacter(text, body));
  out.resize(decoded - fill);  // the capacity keeps the slack
  return out;
}

}  // namespace engine
