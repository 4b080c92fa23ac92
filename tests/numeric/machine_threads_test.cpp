// The task pool's default size: the affinity mask, the cgroup's CPU quota and ORLENTA_THREADS.
#include "numeric/machine_threads.hpp"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "numeric/task_pool.hpp"

namespace orlenta::parallel {
namespace {

// Narrows the calling thread's affinity mask to its first `count` CPUs, and restores it.
class NarrowedAffinity {
 public:
  explicit NarrowedAffinity(int count) {
    CPU_ZERO(&saved_);
    ok_ = ::sched_getaffinity(0, sizeof saved_, &saved_) == 0;
    if (!ok_) return;
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &narrowed);
        ++taken;
      }
    }
    ok_ = taken == count && ::sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
  }
  ~NarrowedAffinity() { ::sched_setaffinity(0, sizeof saved_, &saved_); }
  NarrowedAffinity(const NarrowedAffinity&) = delete;
  NarrowedAffinity& operator=(const NarrowedAffinity&) = delete;
  [[nodiscard]] bool ok() const { return ok_; }

 private:
  cpu_set_t saved_;
  bool ok_ = false;
};

int currentMaskSize() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// Whatever the quota of the machine running the test allows.
int withQuota(int threads) { return std::min(threads, cgroupCpuLimit().value_or(threads)); }

TEST(MachineThreads, FollowTheAffinityMask) {
  const int all = currentMaskSize();
  ASSERT_GT(all, 0);
  EXPECT_EQ(machineThreads(), withQuota(all));
  for (const int count : {1, 2, 3}) {
    if (count > all) break;
    SCOPED_TRACE(count);
    const NarrowedAffinity narrowed(count);
    ASSERT_TRUE(narrowed.ok());
    EXPECT_EQ(machineThreads(), withQuota(count));
    ::unsetenv(threadsVariable);
    EXPECT_EQ(workerCount(0, 1000), withQuota(count));
    EXPECT_EQ(workerCount(5, 1000), 5);  // asked for: as many as asked
  }
  EXPECT_EQ(machineThreads(), withQuota(all));
}

TEST(MachineThreads, TheVariableOverridesTheMachine) {
  ::setenv(threadsVariable, "3", 1);
  EXPECT_EQ(defaultThreads(), 3);
  EXPECT_EQ(workerCount(0, 1000), 3);
  EXPECT_EQ(workerCount(0, 2), 2);  // never more than one per task
  EXPECT_EQ(workerCount(7, 1000), 7);
  for (const char* ignored : {"", "0", "-2", "two", "3x", " 3"}) {
    SCOPED_TRACE(ignored);
    ::setenv(threadsVariable, ignored, 1);
    EXPECT_EQ(defaultThreads(), machineThreads());
  }
  ::unsetenv(threadsVariable);
  EXPECT_EQ(defaultThreads(), machineThreads());
}

TEST(MachineThreads, ReadCpuMaxAsWholeProcessorsRoundedUp) {
  const std::vector<std::pair<const char*, std::optional<int>>> cases = {
      {"max 100000", std::nullopt}, {"400000 100000", 4},         {"150000 100000", 2},        {"50000 100000\n", 1},
      {"100000 100000", 1},         {"0 100000", std::nullopt},   {"-1 100000", std::nullopt}, {"400000", std::nullopt},
      {"", std::nullopt},           {"400000 abc", std::nullopt}, {"1 0", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(cpuMaxThreads(text), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace orlenta::parallel
