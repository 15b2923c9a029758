// Splitting work over the cores: every index is done once, by one part, in
// parts no shorter than asked for (but the whole range when it is shorter),
// also when two threads and a part itself ask at once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Parallel.h"

namespace {

TEST(ParallelFor, EveryIndexIsDoneOnceInPartsOfTheLengthAskedFor) {
  struct Case {
    int count, minPerPart;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{7, 100}, Case{1000, 1}, Case{1000, 300},
                       Case{1920, 32}, Case{5, 0}}) {
    SCOPED_TRACE(std::to_string(c.count) + " by " + std::to_string(c.minPerPart));
    std::vector<std::atomic<int>> done(static_cast<size_t>(std::max(c.count, 0)));
    std::mutex mutex;
    std::vector<std::pair<int, int>> parts;
    engine::ParallelFor(c.count, c.minPerPart, [&](int begin, int end) {
      for (int i = begin; i < end; ++i) ++done[static_cast<size_t>(i)];
      const std::lock_guard<std::mutex> lock(mutex);
      parts.emplace_back(begin, end);
    });
    for (const auto& d : done) EXPECT_EQ(d, 1);
    EXPECT_LE(parts.size(), 8u);
    for (const auto& [begin, end] : parts)
      EXPECT_TRUE(parts.size() == 1 || end - begin >= c.minPerPart) << begin << ".." << end;
  }
}

TEST(ParallelFor, JobsAskedForAtOnceAndFromInsideAPartAllFinish) {
  constexpr int kRows = 4000;
  std::vector<std::atomic<int>> a(kRows), b(kRows);
  const auto job = [](std::vector<std::atomic<int>>& rows) {
    engine::ParallelFor(kRows, 100, [&](int begin, int end) {
      // A part that splits its own rows again runs them where it is.
      engine::ParallelFor(end - begin, 10, [&](int from, int to) {
        for (int i = begin + from; i < begin + to; ++i) ++rows[static_cast<size_t>(i)];
      });
    });
  };
  for (int round = 0; round < 20; ++round) {
    std::thread other([&] { job(b); });
    job(a);
    other.join();
  }
  for (int i = 0; i < kRows; ++i) {
    ASSERT_EQ(a[static_cast<size_t>(i)], 20) << i;
    ASSERT_EQ(b[static_cast<size_t>(i)], 20) << i;
  }
}

}  // namespace
