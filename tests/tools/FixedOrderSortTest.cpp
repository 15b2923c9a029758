// The generator's sort: it sorts, keeps every element, and leaves equal
// elements in the order GCC's std::sort leaves them, on every library.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "FixedOrderSort.h"

namespace {

struct Item {
  int key;
  int id;
};

bool ByKey(const Item& a, const Item& b) {
  return a.key < b.key;
}

std::vector<int> Ids(const std::vector<Item>& items) {
  std::vector<int> ids;
  for (const auto& item : items) ids.push_back(item.id);
  return ids;
}

// n items with keys drawn from [0, keys): few keys give many ties.
std::vector<Item> Drawn(int n, int keys, std::uint32_t seed) {
  std::mt19937 engine(seed);  // only the raw numbers, the same on every library
  std::vector<Item> items;
  for (int i = 0; i < n; ++i) items.push_back({static_cast<int>(engine() % keys), i});
  return items;
}

struct Case {
  int n;
  int keys;
};

// Around the insertion-sort run (16), with all equal, few and all different keys.
const Case kCases[] = {{0, 1},  {1, 1},  {2, 1},   {5, 2},   {16, 3},  {17, 3},
                       {17, 1}, {33, 4}, {64, 64}, {100, 2}, {500, 7}, {1000, 1000}};

TEST(FixedOrderSort, SortsAndKeepsEveryElement) {
  for (const Case& c : kCases)
    for (int depth : {-1, 0, 2}) {  // -1: the usual limit; 0 and 2 reach the heap sort
      SCOPED_TRACE("n " + std::to_string(c.n) + " keys " + std::to_string(c.keys) + " depth " +
                   std::to_string(depth));
      auto items = Drawn(c.n, c.keys, 7u + c.n);
      if (depth < 0)
        tools::FixedOrderSort(items.begin(), items.end(), ByKey);
      else
        tools::fixed_sort::Sort(items.begin(), items.end(), ByKey, depth);
      EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), ByKey));
      auto ids = Ids(items);
      std::sort(ids.begin(), ids.end());
      for (int i = 0; i < c.n; ++i) ASSERT_EQ(ids[i], i);
    }
}

TEST(FixedOrderSort, EqualElementsEndInGccsOrder) {
  // 24 items with four keys; the orders std::sort and std::partial_sort of
  // GCC's library give them (the latter is the heap sort past the depth limit).
  std::vector<Item> items;
  for (int i = 0; i < 24; ++i) items.push_back({(i * 7) % 4, i});
  auto sorted = items;
  tools::FixedOrderSort(sorted.begin(), sorted.end(), ByKey);
  EXPECT_EQ(Ids(sorted), (std::vector<int>{0,  20, 4, 16, 12, 8,  23, 19, 15, 11, 7,  3,
                                           10, 14, 6, 18, 2,  22, 9,  13, 5,  17, 21, 1}));
  auto heaped = items;
  tools::fixed_sort::Sort(heaped.begin(), heaped.end(), ByKey, 0);
  EXPECT_EQ(Ids(heaped), (std::vector<int>{4,  20, 8,  12, 16, 0,  15, 3, 7, 19, 11, 23,
                                           18, 10, 22, 6,  2,  14, 17, 1, 9, 21, 5,  13}));
#ifdef __GLIBCXX__
  // Where GCC's library is the one linked, on every case of the table too.
  for (const Case& c : kCases) {
    auto ours = Drawn(c.n, c.keys, 11u + c.n);
    auto theirs = ours;
    tools::FixedOrderSort(ours.begin(), ours.end(), ByKey);
    std::sort(theirs.begin(), theirs.end(), ByKey);
    EXPECT_EQ(Ids(ours), Ids(theirs)) << "n " << c.n << " keys " << c.keys;
    auto heapedOurs = Drawn(c.n, c.keys, 13u + c.n);
    auto heapedTheirs = heapedOurs;
    tools::fixed_sort::Sort(heapedOurs.begin(), heapedOurs.end(), ByKey, 0);
    std::partial_sort(heapedTheirs.begin(), heapedTheirs.end(), heapedTheirs.end(), ByKey);
    if (c.n > tools::fixed_sort::kRun) {  // shorter runs never reach the heap sort
      EXPECT_EQ(Ids(heapedOurs), Ids(heapedTheirs)) << "n " << c.n << " keys " << c.keys;
    }
  }
#endif
}

}  // namespace
