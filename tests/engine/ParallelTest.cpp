// Splitting work over the cores: every index is done once, by one part, in
// parts no shorter than asked for (but the whole range when it is shorter).
#include <gtest/gtest.h>

#include <algorithm>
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
    std::vector<std::thread::id> threads;
    engine::ParallelFor(c.count, c.minPerPart, [&](int begin, int end) {
      for (int i = begin; i < end; ++i) ++done[static_cast<size_t>(i)];
      const std::lock_guard<std::mutex> lock(mutex);
      parts.emplace_back(begin, end);
      threads.push_back(std::this_thread::get_id());
    });
    for (const auto& d : done) EXPECT_EQ(d, 1);
    EXPECT_LE(parts.size(), 8u);
    if (c.count > 0) {
      EXPECT_NE(std::find(threads.begin(), threads.end(), std::this_thread::get_id()),
                threads.end());  // one part ran on the calling thread
    }
    for (const auto& [begin, end] : parts)
      EXPECT_TRUE(parts.size() == 1 || end - begin >= c.minPerPart) << begin << ".." << end;
  }
}

}  // namespace
