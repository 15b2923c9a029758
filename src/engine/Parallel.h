// Splitting a large pixel job over the machine's cores: the pictures made
// when a screen first shows (a full-screen background, its resampling) take
// a fraction of the time on a few threads. The work must not touch shared
// state: each part writes only its own rows.
#pragma once

#include <functional>

namespace engine {

// Runs body(begin, end) over [0, count) in consecutive parts, at most one
// part per core (and at most 8), each part at least `minPerPart` long, on a
// few threads kept for it and the calling thread; body must not throw.
// Returns when every part is done. While another job has the threads (a
// second thread asking, or a part asking again), and without threads (one
// core, none could be started), the whole range runs on the calling thread.
void ParallelFor(int count, int minPerPart, const std::function<void(int, int)>& body);

}  // namespace engine
