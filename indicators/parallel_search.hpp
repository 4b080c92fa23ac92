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

// The progress reports and the outcome of a fast search over a grid of total tests: passes merge their
// best and their count as they finish; a report adds the share of the pass now running.
template <class Combination>
class SearchProgress {
 public:
  SearchProgress(const SearchControl<Combination>& control, std::int64_t total) : control_(control), total_(total) {}

  [[nodiscard]] std::int64_t total() const { return total_; }
  void merge(const BestSoFar<Combination>& local, std::int64_t tests) { shared_.merge(local, tests); }
  // Tests done so far in the pass now running (tests side by side count by the share covered).
  void setPartial(std::int64_t tests) { partialTests_.store(tests, std::memory_order_relaxed); }

  // A progress report, on the caller's thread (the task pool's tick).
  void report() {
    if (!control_.progress) return;
    auto outcome = shared_.snapshot(total_, false);
    outcome.testsRun += partialTests_.load(std::memory_order_relaxed);
    control_.progress(outcome);
  }
  // The outcome of the passes merged, also given to a last progress report.
  SearchOutcome<Combination> finish() {
    SearchOutcome<Combination> outcome = shared_.snapshot(total_, false);
    outcome.cancelled = outcome.testsRun < total_;
    if (control_.progress) control_.progress(outcome);
    return outcome;
  }

 private:
  const SearchControl<Combination>& control_;
  std::int64_t total_;
  SharedBest<Combination> shared_;
  std::atomic<std::int64_t> partialTests_{0};
};

// The part of ..to that starts at from and holds at most step values.
inline IntRange part(std::int64_t from, std::int64_t step, std::int32_t to) {
  return {static_cast<std::int32_t>(from), static_cast<std::int32_t>(std::min<std::int64_t>(from + step - 1, to))};
}

inline int workerCount(int requested, std::int64_t tasks) {
  std::int64_t n = requested > 0 ? requested : static_cast<std::int64_t>(std::thread::hardware_concurrency());
  n = std::clamp<std::int64_t>(n, 1, std::max<std::int64_t>(1, tasks));
  return static_cast<int>(n);
}

inline bool cancelled(const std::atomic<bool>* flag) {
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

// A fixed set of worker threads that runs batches of numbered tasks, handing them out in order. While
// a batch runs, the calling thread waits and calls tick() about every 50 ms (progress reports belong on
// the caller's thread). Once cancel is set no further task of any batch starts. The first exception of
// a task ends the batch and is rethrown by run(), after every worker has stopped on it.
class TaskPool {
 public:
  TaskPool(int threads, const std::atomic<bool>* cancel, std::function<void()> tick)
      : cancel_(cancel), tick_(std::move(tick)) {
    threads_.reserve(static_cast<std::size_t>(threads));
    try {
      for (int w = 0; w < threads; ++w) threads_.emplace_back([this] { workerLoop(); });
    } catch (...) {
      if (threads_.empty()) throw;  // with some workers started the pool just has fewer
    }
  }
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  void run(std::int64_t count, const std::function<void(std::int64_t)>& work) {
    if (count <= 0) return;
    {
      std::lock_guard lock(mutex_);
      work_ = &work;
      count_ = count;
      next_ = 0;
      busy_ = static_cast<int>(threads_.size());
      ++generation_;
    }
    wake_.notify_all();
    std::unique_lock lock(mutex_);
    while (busy_ > 0) {
      if (done_.wait_for(lock, std::chrono::milliseconds(50), [&] { return busy_ == 0; }) || !tick_ || failed_)
        continue;
      lock.unlock();
      try {
        tick_();
      } catch (...) {
        fail(std::current_exception());
      }
      lock.lock();
    }
    work_ = nullptr;
    if (error_) {
      std::exception_ptr error = error_;
      error_ = nullptr;
      failed_ = false;
      std::rethrow_exception(error);
    }
  }

 private:
  void fail(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    if (!error_) error_ = error;
    failed_ = true;
  }

  void workerLoop() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      const auto& work = *work_;
      const std::int64_t count = count_;
      lock.unlock();
      try {
        for (;;) {
          if (failed_.load(std::memory_order_relaxed) || cancelled(cancel_)) break;
          const std::int64_t task = next_.fetch_add(1, std::memory_order_relaxed);
          if (task >= count) break;
          work(task);
        }
      } catch (...) {
        fail(std::current_exception());
      }
      lock.lock();
      if (--busy_ == 0) done_.notify_all();
    }
  }

  const std::atomic<bool>* cancel_;
  std::function<void()> tick_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(std::int64_t)>* work_ = nullptr;
  std::int64_t count_ = 0;
  std::atomic<std::int64_t> next_{0};
  std::uint64_t generation_ = 0;
  int busy_ = 0;
  bool stopping_ = false;
  std::atomic<bool> failed_{false};
  std::exception_ptr error_;
  std::vector<std::thread> threads_;
};

// One batch on a pool of its own.
inline void runTasks(std::int64_t taskCount, int threads, const std::atomic<bool>* cancel,
                     const std::function<void(std::int64_t)>& work, const std::function<void()>& tick) {
  if (taskCount <= 0) return;
  TaskPool pool(workerCount(threads, taskCount), cancel, tick);
  pool.run(taskCount, work);
}

}  // namespace orlenta::search
