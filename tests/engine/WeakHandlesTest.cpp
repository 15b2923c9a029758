// Lists of weak handles (the scene's colliders, the tween manager's
// animations) give back the blocks of destroyed objects even when nothing
// walks them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/WeakHandles.h"

namespace {

// Counts the blocks allocate_shared holds: a weak handle keeps its object's
// block until the handle goes.
int liveBlocks = 0;
template <class T>
struct CountingAllocator {
  using value_type = T;
  CountingAllocator() = default;
  template <class U>
  CountingAllocator(const CountingAllocator<U>&) {}
  T* allocate(size_t n) {
    ++liveBlocks;
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) {
    --liveBlocks;
    std::allocator<T>().deallocate(p, n);
  }
  bool operator==(const CountingAllocator&) const { return true; }
};

TEST(WeakHandles, DestroyedObjectsAreGivenBackWhileTheLiveOnesStay) {
  std::vector<std::weak_ptr<int>> list;
  size_t pruneAt = engine::kWeakHandlesPruneAt;
  std::vector<std::shared_ptr<int>> alive;
  for (int i = 0; i < 10000; ++i) {
    auto p = std::allocate_shared<int>(CountingAllocator<int>(), i);
    engine::AddWeakHandle(list, std::weak_ptr<int>(p), pruneAt);
    if (i % 100 == 0) alive.push_back(p);  // one in a hundred lives on
  }
  // What is held is what lives, within the doubling: not all 10000.
  EXPECT_LE(list.size(), 2 * (alive.size() + engine::kWeakHandlesPruneAt));
  EXPECT_LE(liveBlocks, static_cast<int>(list.size()));
  size_t live = 0;
  for (const auto& w : list) live += !w.expired();
  EXPECT_EQ(live, alive.size());
  list.clear();
  alive.clear();
  EXPECT_EQ(liveBlocks, 0);
}

}  // namespace
