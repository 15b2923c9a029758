/*
 * Draws come from one 64-bit Mersenne Twister per process, or from a SeededRandom's own, through a
 * distribution built anew for each call, so only the engine carries state between draws.
 */
#include "engine/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen;
}
}  // namespace

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(Generator());
}

uint32_t Random::Bits32() {
  std::uniform_int_distribution<uint32_t> d;
  return d(Generator());
}

int SeededRandom::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(gen_);
}

void Random::Seed(uint64_t seed) {
  Generator().seed(seed);
}
void Random::Reseed() {
  Generator().seed(std::random_device{}());
}

}  // namespace engine
