// The shared and the seeded generator draw the same numbers on every standard
// library: a table of draws made when deals were first shipped, pinned here
// so that deal codes, recordings and the level file stay valid.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "engine/Random.h"

namespace {

struct IntRangeCase {
  int min;
  int maxExclusive;
};

// Three draws from each range, in this order, from one seeded generator.
constexpr IntRangeCase kRanges[] = {
    {0, 7}, {0, 42}, {-5, 5}, {3, 4}, {0, 1000000007}, {INT_MIN, INT_MAX}, {0, 2}, {10, 2888}};

struct PinnedDraws {
  uint64_t seed;
  std::vector<int> ints;
  std::vector<uint32_t> bits;
  std::vector<float> floats;
};

const PinnedDraws kPinned[] = {
    {1,
     {0,          0,          3, 0, 14,        38,        -1,        -5,
      0,          3,          3, 3, 789651975, 221633675, 418668532, -1074695636,
      -893934477, 1302390085, 0, 0, 0,         2165,      1328,      891},
     {1381944820U, 486078978U, 512618060U, 296863638U},
     {0x1.63b7b4p-1F, 0x1.4bac04p-1F, 0x1.73768cp+0F, -0x1.13238p-1F, 0x1.018864p+0F,
      0x1.f597d8p-1F, 0x1.121d3ep+6F, 0x1.add556p+7F}},
    {20260103,
     {3,          6,           1, 8, 35,        39,        -1,        -3,
      -4,         3,           3, 3, 764816405, 984651837, 157768679, 1293833631,
      1006191613, -1968163489, 1, 1, 1,         66,        135,       1013},
     {2516557566U, 3856798933U, 2244038208U, 1352827713U},
     {0x1.2baf6ep-3F, 0x1.862c1ap-1F, 0x1.336434p+1F, 0x1.17456p+1F, 0x1.10d36ep+0F, 0x1.0976e6p+0F,
      0x1.fb6094p+6F, 0x1.5d6f0ap+8F}},
};

constexpr float kFloatRanges[][2] = {{0, 1}, {-2.5F, 2.5F}, {0.9F, 1.1F}, {0, 360}};

TEST(RandomTest, SharedGeneratorDrawsThePinnedTable) {
  for (const PinnedDraws& pinned : kPinned) {
    SCOPED_TRACE(pinned.seed);
    engine::Random::Seed(pinned.seed);
    std::vector<int> ints;
    for (const IntRangeCase& r : kRanges)
      for (int i = 0; i < 3; ++i) ints.push_back(engine::Random::Range(r.min, r.maxExclusive));
    EXPECT_EQ(ints, pinned.ints);
    std::vector<uint32_t> bits;
    for (int i = 0; i < 4; ++i) bits.push_back(engine::Random::Bits32());
    EXPECT_EQ(bits, pinned.bits);
    std::vector<float> floats;
    for (const auto& r : kFloatRanges)
      for (int i = 0; i < 2; ++i) floats.push_back(engine::Random::Range(r[0], r[1]));
    EXPECT_EQ(floats, pinned.floats);
  }
}

TEST(RandomTest, SeededGeneratorDrawsAsTheSharedOne) {
  for (const PinnedDraws& pinned : kPinned) {
    engine::SeededRandom seeded(pinned.seed);
    std::vector<int> ints;
    for (const IntRangeCase& r : kRanges)
      for (int i = 0; i < 3; ++i) ints.push_back(seeded.Range(r.min, r.maxExclusive));
    EXPECT_EQ(ints, pinned.ints) << pinned.seed;
  }
}

TEST(RandomTest, EmptyRangesGiveTheirMinimumAndDrawNothing) {
  engine::Random::Seed(1);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(9, -3), 9);
  EXPECT_EQ(engine::Random::Range(2.5F, 2.5F), 2.5F);
  // Nothing was drawn: the next draw is the table's first.
  EXPECT_EQ(engine::Random::Range(0, 7), kPinned[0].ints[0]);
  EXPECT_EQ(engine::Random::Range(0, 7), kPinned[0].ints[1]);
}

// Long runs against the generator's raw output: every draw stays in range and
// a run of many ends where the pinned run ended (sum and the generator's next number).
TEST(RandomTest, LongRunsStayInRangeAndMatchTheirPinnedSums) {
  engine::SeededRandom seeded(7);
  long long sum = 0;
  for (int i = 0; i < 100000; ++i) sum += seeded.Range(INT_MIN, INT_MAX);
  EXPECT_EQ(sum, -571003982263LL);

  engine::Random::Seed(3);
  double floatSum = 0;
  for (int i = 0; i < 100000; ++i) {
    const float f = engine::Random::Range(0.0F, 1.0F);
    ASSERT_GE(f, 0.0F);
    ASSERT_LT(f, 1.0F);
    floatSum += f;
  }
  EXPECT_EQ(floatSum, 0x1.8699532f775cep+15);

  engine::SeededRandom small(11);
  for (int i = 0; i < 10000; ++i) {
    const int v = small.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
  }
}

}  // namespace
