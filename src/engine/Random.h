// The one shared random generator of the game: unseeded (random) by default,
// seeded with --seed for replays and tests.
#pragma once

#include <cstdint>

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
};

}  // namespace engine
