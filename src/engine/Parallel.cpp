#include "engine/Parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

void ParallelFor(int count, int minPerPart, const std::function<void(int, int)>& body) {
  if (count <= 0) return;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int parts = std::clamp(count / std::max(1, minPerPart), 1, std::min(cores, 8));
  std::vector<std::thread> threads;
  int begin = count;  // what the calling thread runs: [0, begin)
  for (int i = parts - 1; i > 0; --i) {
    const int from = static_cast<int>(static_cast<long long>(count) * i / parts);
    try {
      threads.emplace_back(body, from, begin);
    } catch (const std::system_error&) {
      break;  // no more threads: the rest runs here
    }
    begin = from;
  }
  body(0, begin);
  for (std::thread& t : threads) t.join();
}

}  // namespace engine
