// The one shared random generator of the game: unseeded (random) by default,
// seeded with --seed for replays and tests.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Uniform float in [min, max].
  static float Range(float min, float max);
  static void Seed(uint64_t seed);
  // Seeds from the system's entropy source.
  static void Reseed();
  // A uniform 32-bit number: the seed of a generator of its own.
  static uint32_t Bits32();
};

// A generator of its own with a known seed, drawing as the shared one does:
// the draws of one deal, repeatable from its seed alone.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : gen_(seed) {}
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
