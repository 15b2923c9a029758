#include "engine/Random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen;
}

// The engine's 64 bits are defined by the language; how a library's
// distributions map them to a range is not (libstdc++ and libc++ differ).
// The mappings below are ours, chosen so that deals, recordings and the
// shipped level file made with libstdc++'s distributions stay as they were:
// Lemire's nearly divisionless multiply-and-shift for integers, one draw
// scaled by 2^-64 for floats.

// The full 128-bit product of two 64-bit numbers, without __int128.
struct Product128 {
  uint64_t high;
  uint64_t low;
};

Product128 Multiply(uint64_t a, uint64_t b) {
  const uint64_t aLow = a & 0xffffffffU, aHigh = a >> 32;
  const uint64_t bLow = b & 0xffffffffU, bHigh = b >> 32;
  const uint64_t lowLow = aLow * bLow;
  const uint64_t highLow = aHigh * bLow;
  const uint64_t lowHigh = aLow * bHigh;
  const uint64_t highHigh = aHigh * bHigh;
  const uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffU) + (lowHigh & 0xffffffffU);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xffffffffU)};
}

// Uniform in [0, span) for 1 <= span <= 2^32, unbiased: a draw times span,
// redrawn while its low half falls in the short first stretch.
uint64_t Below(std::mt19937_64& gen, uint64_t span) {
  Product128 product = Multiply(gen(), span);
  if (product.low < span) {
    const uint64_t threshold = (0 - span) % span;
    while (product.low < threshold) product = Multiply(gen(), span);
  }
  return product.high;
}

int IntRange(std::mt19937_64& gen, int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The span of two ints, in unsigned arithmetic so INT_MIN..INT_MAX fits.
  const uint64_t span =
      static_cast<uint64_t>(static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(min));
  return static_cast<int>(static_cast<uint32_t>(min) + static_cast<uint32_t>(Below(gen, span)));
}

// A float in [0, 1): the draw rounded to a float, times 2^-64, kept below 1.
float Canonical(std::mt19937_64& gen) {
  const float unit = static_cast<float>(gen()) / 18446744073709551616.0F;
  return unit >= 1.0F ? std::nextafter(1.0F, 0.0F) : unit;
}
}  // namespace

int Random::Range(int min, int maxExclusive) {
  return IntRange(Generator(), min, maxExclusive);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Kept apart from the addition, so no fused multiply-add rounds it
  // differently on machines that have one.
  volatile float scaled = Canonical(Generator()) * (max - min);
  return scaled + min;
}

uint32_t Random::Bits32() {
  return static_cast<uint32_t>(Below(Generator(), uint64_t{1} << 32));
}

int SeededRandom::Range(int min, int maxExclusive) {
  return IntRange(gen_, min, maxExclusive);
}

void Random::Seed(uint64_t seed) {
  Generator().seed(seed);
}
void Random::Reseed() {
  Generator().seed(std::random_device{}());
}

}  // namespace engine
