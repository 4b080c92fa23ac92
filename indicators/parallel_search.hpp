// The machinery shared by the fast searches: the first-best-in-loop-order reduction and a task pool.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "indicators/search_types.hpp"

namespace orlenta::search {

// A tested combination: it beats another on a strictly higher profit, or on an equal profit when it
// comes first in loop order. Taking the best under this rule in any grouping gives what the single
// loop with "profit > best" gives.
template <class Combination>
struct Candidate {
  double profit;
  Combination combination;
};

template <class Combination>
class BestSoFar {
 public:
  // Offers one tested combination; profits not above searchStartProfit (or NaN) are never kept.
  void offer(double profit, const Combination& combination) {
    if (!(profit > searchStartProfit)) return;
    if (!best_ || profit > best_->profit || (profit == best_->profit && combination < best_->combination))
      best_ = Candidate<Combination>{profit, combination};
  }
  void merge(const BestSoFar& other) {
    if (other.best_) offer(other.best_->profit, other.best_->combination);
  }
  void writeTo(SearchOutcome<Combination>& outcome) const {
    outcome.best.reset();
    outcome.bestProfit = searchStartProfit;
    if (best_) {
      outcome.best = best_->combination;
      outcome.bestProfit = best_->profit;
    }
  }

 private:
  std::optional<Candidate<Combination>> best_;
};

// What the workers share: the merged best and the count of tests done.
template <class Combination>
class SharedBest {
 public:
  void merge(const BestSoFar<Combination>& local, std::int64_t tests) {
    std::lock_guard lock(mutex_);
    best_.merge(local);
    tests_ += tests;
  }
  SearchOutcome<Combination> snapshot(std::int64_t announced, bool cancelled) {
    std::lock_guard lock(mutex_);
    SearchOutcome<Combination> outcome;
    best_.writeTo(outcome);
    outcome.testsRun = tests_;
    outcome.announcedTotal = announced;
    outcome.cancelled = cancelled;
    return outcome;
  }

 private:
  std::mutex mutex_;
  BestSoFar<Combination> best_;
  std::int64_t tests_ = 0;
};

inline int workerCount(int requested, std::int64_t tasks) {
  std::int64_t n = requested > 0 ? requested : static_cast<std::int64_t>(std::thread::hardware_concurrency());
  n = std::clamp<std::int64_t>(n, 1, std::max<std::int64_t>(1, tasks));
  return static_cast<int>(n);
}

inline bool cancelled(const std::atomic<bool>* flag) {
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

// Runs work(task) for task = 0..taskCount-1 on up to `threads` workers, handing out tasks in order.
// The calling thread waits and calls tick() about every 50 ms. Stops handing out tasks once cancel
// is set. The first exception of a worker is rethrown here after all workers have stopped.
inline void runTasks(std::int64_t taskCount, int threads, const std::atomic<bool>* cancel,
                     const std::function<void(std::int64_t)>& work, const std::function<void()>& tick) {
  if (taskCount <= 0) return;
  const int workers = workerCount(threads, taskCount);
  std::atomic<std::int64_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::condition_variable finished;
  int running = workers;
  std::exception_ptr error;

  auto body = [&] {
    try {
      for (;;) {
        if (failed.load(std::memory_order_relaxed) || cancelled(cancel)) break;
        const std::int64_t task = next.fetch_add(1, std::memory_order_relaxed);
        if (task >= taskCount) break;
        work(task);
      }
    } catch (...) {
      std::lock_guard lock(mutex);
      if (!error) error = std::current_exception();
      failed = true;
    }
    std::lock_guard lock(mutex);
    if (--running == 0) finished.notify_all();
  };

  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(workers));
  try {
    for (int w = 0; w < workers; ++w) pool.emplace_back(body);
  } catch (...) {
    // Threads that could not start count as finished; those running end on the failure flag.
    failed = true;
    std::lock_guard lock(mutex);
    running -= workers - static_cast<int>(pool.size());
    if (!error) error = std::current_exception();
  }
  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      if (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; }) && tick && !failed) {
        lock.unlock();
        try {
          tick();
        } catch (...) {
          std::lock_guard errorLock(mutex);
          if (!error) error = std::current_exception();
          failed = true;
        }
        lock.lock();
      }
    }
  }
  for (auto& t : pool) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace orlenta::search
