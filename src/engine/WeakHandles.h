// Registries of objects they do not own (colliders, animations) hold weak
// handles. A handle to an object made with make_shared keeps the object's
// whole block allocated, so such a list drops its expired handles whenever it
// has doubled since the last time: over a long session it stays as large as
// what is alive, whether or not anything walks it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// The size below which a list of weak handles is never pruned.
constexpr size_t kWeakHandlesPruneAt = 64;

// Appends a handle; `pruneAt` (start it at kWeakHandlesPruneAt) is the list's
// size at which the expired handles go next.
template <class T>
void AddWeakHandle(std::vector<std::weak_ptr<T>>& list, std::weak_ptr<T> handle, size_t& pruneAt) {
  if (list.size() >= pruneAt) {
    std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
    pruneAt = std::max(kWeakHandlesPruneAt, 2 * list.size());
  }
  list.push_back(std::move(handle));
}

}  // namespace engine
