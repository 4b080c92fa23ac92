// A fixed set of worker threads that runs batches of numbered tasks, with a tick on the caller's thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "numeric/machine_threads.hpp"

namespace orlenta::parallel {

// The number of workers for tasks: requested (0 means defaultThreads(): ORLENTA_THREADS, else the
// processors this process may use), at least 1 and at most one per task.
inline int workerCount(int requested, std::int64_t tasks) {
  std::int64_t n = requested > 0 ? requested : defaultThreads();
  n = std::clamp<std::int64_t>(n, 1, std::max<std::int64_t>(1, tasks));
  return static_cast<int>(n);
}

inline bool cancelled(const std::atomic<bool>* flag) {
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

// A fixed set of worker threads that runs batches of numbered tasks, handing them out in order. While
// batches run, the calling thread waits and calls tick() about every 50 ms, also across a series of
// short batches (progress reports belong on the caller's thread). Once cancel is set no further task of any batch
// starts. The first exception of a task ends the batch and is rethrown by run(), after every worker has stopped on it.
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
      if (done_.wait_until(lock, lastTick_ + tickPeriod, [&] { return busy_ == 0; })) break;
      callTick(lock);
    }
    // Batches shorter than the period tick between them, so that a run of many keeps reporting.
    if (std::chrono::steady_clock::now() - lastTick_ >= tickPeriod) callTick(lock);
    work_ = nullptr;
    if (error_) {
      std::exception_ptr error = error_;
      error_ = nullptr;
      failed_ = false;
      std::rethrow_exception(error);
    }
  }

 private:
  static constexpr std::chrono::milliseconds tickPeriod{50};

  // Called with the lock held; releases it around tick().
  void callTick(std::unique_lock<std::mutex>& lock) {
    lastTick_ = std::chrono::steady_clock::now();
    if (!tick_ || failed_) return;
    lock.unlock();
    try {
      tick_();
    } catch (...) {
      fail(std::current_exception());
    }
    lock.lock();
  }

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
  std::chrono::steady_clock::time_point lastTick_ = std::chrono::steady_clock::now();
  std::vector<std::thread> threads_;
};

// One batch on a pool of its own.
inline void runTasks(std::int64_t taskCount, int threads, const std::atomic<bool>* cancel,
                     const std::function<void(std::int64_t)>& work, const std::function<void()>& tick) {
  if (taskCount <= 0) return;
  TaskPool pool(workerCount(threads, taskCount), cancel, tick);
  pool.run(taskCount, work);
}

}  // namespace orlenta::parallel
