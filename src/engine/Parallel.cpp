#include "engine/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

namespace {

// Threads kept for the parts of one job at a time: starting threads for each
// picture would cost more than a small picture's whole resampling.
class Pool {
 public:
  static Pool& Get() {
    static Pool pool;
    return pool;
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  int threads() const { return static_cast<int>(threads_.size()); }

  // Runs part(i) for i in [0, parts) on the pool and the calling thread;
  // false (nothing run) while another job has the pool.
  bool TryRun(int parts, const std::function<void(int)>& part) {
    bool idle = false;
    if (!busy_.compare_exchange_strong(idle, true)) return false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      part_ = &part;
      parts_ = parts;
      next_ = 0;
      done_ = 0;
      ++generation_;
    }
    wake_.notify_all();
    RunParts();
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return done_ == parts_ && active_ == 0; });
    part_ = nullptr;
    busy_ = false;
    return true;
  }

 private:
  Pool() {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < std::min(cores, 8); ++i) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads, or none: the calling thread does the rest
      }
    }
  }
  ~Pool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Work() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        if (!part_) continue;
        ++active_;
      }
      RunParts();
      const std::lock_guard<std::mutex> lock(mutex_);
      if (--active_ == 0) finished_.notify_all();
    }
  }

  // Takes parts of the current job until none is left.
  void RunParts() {
    for (int i = next_++; i < parts_; i = next_++) {
      (*part_)(i);
      const std::lock_guard<std::mutex> lock(mutex_);
      if (++done_ == parts_) finished_.notify_all();
    }
  }

  std::atomic<bool> busy_{false};  // a job is under way
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* part_ = nullptr;
  int parts_ = 0, done_ = 0, active_ = 0;
  std::atomic<int> next_{0};
  uint64_t generation_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

void ParallelFor(int count, int minPerPart, const std::function<void(int, int)>& body) {
  if (count <= 0) return;
  Pool& pool = Pool::Get();
  const int parts = std::clamp(count / std::max(1, minPerPart), 1, pool.threads() + 1);
  if (parts > 1) {
    const std::function<void(int)> part = [&](int i) {
      body(static_cast<int>(static_cast<long long>(count) * i / parts),
           static_cast<int>(static_cast<long long>(count) * (i + 1) / parts));
    };
    if (pool.TryRun(parts, part)) return;
  }
  body(0, count);  // one part, or the pool is busy with another job
}

}  // namespace engine
