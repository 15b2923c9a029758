// A sort that leaves equal elements in the same order with every standard
// library. std::sort may put equal elements in any order, and GCC's and
// LLVM's libraries do differ; the level generator picks the first of equally
// good choices, so the shipped level file depends on that order. This is the
// introsort GCC's library runs (median-of-three pivots, a heap sort past the
// depth limit, insertion sort over runs of up to 16), written out here so
// every build orders ties as the level file was made.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

namespace tools {

namespace fixed_sort {

inline constexpr std::ptrdiff_t kRun = 16;

template <class It, class Less>
void SiftDown(It first, std::ptrdiff_t hole, std::ptrdiff_t len,
              typename std::iterator_traits<It>::value_type value, Less& less) {
  const std::ptrdiff_t top = hole;
  std::ptrdiff_t child = hole;
  while (child < (len - 1) / 2) {
    child = 2 * (child + 1);
    if (less(first[child], first[child - 1])) --child;
    first[hole] = std::move(first[child]);
    hole = child;
  }
  if ((len & 1) == 0 && child == (len - 2) / 2) {
    child = 2 * (child + 1);
    first[hole] = std::move(first[child - 1]);
    hole = child - 1;
  }
  for (std::ptrdiff_t parent = (hole - 1) / 2; hole > top && less(first[parent], value);
       parent = (hole - 1) / 2) {
    first[hole] = std::move(first[parent]);
    hole = parent;
  }
  first[hole] = std::move(value);
}

template <class It, class Less>
void HeapSort(It first, It last, Less& less) {
  std::ptrdiff_t len = last - first;
  if (len < 2) return;
  for (std::ptrdiff_t parent = (len - 2) / 2;; --parent) {
    SiftDown(first, parent, len, std::move(first[parent]), less);
    if (parent == 0) break;
  }
  while (len > 1) {
    --len;
    auto value = std::move(first[len]);
    first[len] = std::move(*first);
    SiftDown(first, 0, len, std::move(value), less);
  }
}

// Moves the median of a, b and c to *to.
template <class It, class Less>
void MedianToFirst(It to, It a, It b, It c, Less& less) {
  using std::iter_swap;
  if (less(*a, *b)) {
    if (less(*b, *c))
      iter_swap(to, b);
    else if (less(*a, *c))
      iter_swap(to, c);
    else
      iter_swap(to, a);
  } else if (less(*a, *c)) {
    iter_swap(to, a);
  } else if (less(*b, *c)) {
    iter_swap(to, c);
  } else {
    iter_swap(to, b);
  }
}

// Partitions [first, last) around *pivot, which lies outside it and bounds both ends.
template <class It, class Less>
It Partition(It first, It last, It pivot, Less& less) {
  for (;;) {
    while (less(*first, *pivot)) ++first;
    --last;
    while (less(*pivot, *last)) --last;
    if (!(first < last)) return first;
    std::iter_swap(first, last);
    ++first;
  }
}

// Inserts *at into the sorted run before it; something before it is not greater.
template <class It, class Less>
void InsertBackward(It at, Less& less) {
  auto value = std::move(*at);
  It next = at;
  for (--next; less(value, *next); --next) {
    *at = std::move(*next);
    at = next;
  }
  *at = std::move(value);
}

template <class It, class Less>
void InsertionSort(It first, It last, Less& less) {
  if (first == last) return;
  for (It i = first + 1; i != last; ++i) {
    if (less(*i, *first)) {
      auto value = std::move(*i);
      std::move_backward(first, i, i + 1);
      *first = std::move(value);
    } else {
      InsertBackward(i, less);
    }
  }
}

template <class It, class Less>
void IntroLoop(It first, It last, int depth, Less& less) {
  while (last - first > kRun) {
    if (depth == 0) {
      HeapSort(first, last, less);
      return;
    }
    --depth;
    It mid = first + (last - first) / 2;
    MedianToFirst(first, first + 1, mid, last - 1, less);
    It cut = Partition(first + 1, last, first, less);
    IntroLoop(cut, last, depth, less);
    last = cut;
  }
}

// Twice the base-2 logarithm of n, rounded down.
inline int DepthLimit(std::ptrdiff_t n) {
  int log = 0;
  while (n > 1) n >>= 1, ++log;
  return 2 * log;
}

// The sort with a depth limit of one's own (the heap sort is reached at 0).
template <class It, class Less>
void Sort(It first, It last, Less less, int depth) {
  if (first == last) return;
  IntroLoop(first, last, depth, less);
  if (last - first > kRun) {
    InsertionSort(first, first + kRun, less);
    for (It i = first + kRun; i != last; ++i) InsertBackward(i, less);
  } else {
    InsertionSort(first, last, less);
  }
}

}  // namespace fixed_sort

template <class It, class Less>
void FixedOrderSort(It first, It last, Less less) {
  fixed_sort::Sort(first, last, less, fixed_sort::DepthLimit(last - first));
}

}  // namespace tools
