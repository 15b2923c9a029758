// The recording services (sounds played, analytics events sent) keep what
// happened for tests and the headless snapshot; over a long session they keep
// only the recent part, so that memory stays flat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The most recent entries a recorder keeps: once it holds twice this many,
// the older half goes.
constexpr size_t kRecentEntriesKept = 1024;

// Appends to a recording and drops its oldest entries when it has grown past
// the limit; `dropped` counts every entry dropped so far, so that
// dropped + entries.size() is the number ever recorded.
template <class T>
void RecordRecent(std::vector<T>& entries, uint64_t& dropped, T entry,
                  size_t kept = kRecentEntriesKept) {
  entries.push_back(std::move(entry));
  if (entries.size() >= 2 * kept) {
    const size_t drop = entries.size() - kept;
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped += drop;
  }
}

// The entries recorded after the first `seen` ever recorded, as far as they
// are still kept; `seen` becomes the number ever recorded.
template <class T, class F>
void ForEachRecordedSince(const std::vector<T>& entries, uint64_t dropped, uint64_t& seen, F&& f) {
  const uint64_t total = dropped + entries.size();
  if (seen > total) seen = total;  // the recording was cleared
  for (uint64_t i = seen > dropped ? seen : dropped; i < total; ++i)
    f(entries[static_cast<size_t>(i - dropped)]);
  seen = total;
}

}  // namespace engine
