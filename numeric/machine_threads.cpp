#include "numeric/machine_threads.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace orlenta::parallel {
namespace {

// The CPUs of the calling thread's affinity mask; nullopt where it cannot be read.
std::optional<int> affinityThreads() {
#if defined(__linux__)
  // Masks of machines with more than CPU_SETSIZE processors need a larger set.
  for (int size = CPU_SETSIZE; size <= (1 << 20); size *= 2) {
    cpu_set_t* set = CPU_ALLOC(static_cast<std::size_t>(size));
    if (set == nullptr) return std::nullopt;
    const std::size_t bytes = CPU_ALLOC_SIZE(static_cast<std::size_t>(size));
    CPU_ZERO_S(bytes, set);
    const bool read = ::sched_getaffinity(0, bytes, set) == 0;
    const int count = read ? CPU_COUNT_S(bytes, set) : 0;
    CPU_FREE(set);
    if (read) return count > 0 ? std::optional<int>(count) : std::nullopt;
    if (errno != EINVAL) return std::nullopt;
  }
#endif
  return std::nullopt;
}

std::optional<std::string> firstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  return line;
}

// The process's cgroup v2 folder below the root: "/a/b" from the line "0::/a/b".
std::filesystem::path ownCgroup() {
  std::ifstream in("/proc/self/cgroup");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("0::", 0) == 0) return std::filesystem::path(line.substr(3)).relative_path();
  }
  return {};
}

}  // namespace

std::optional<int> cpuMaxThreads(std::string_view cpuMax) {
  const std::size_t space = cpuMax.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view quotaText = cpuMax.substr(0, space);
  std::string_view periodText = cpuMax.substr(space + 1);
  while (!periodText.empty() && (periodText.back() == '\n' || periodText.back() == ' ')) periodText.remove_suffix(1);
  long long quota = 0;
  long long period = 0;
  const auto q = std::from_chars(quotaText.data(), quotaText.data() + quotaText.size(), quota);
  const auto p = std::from_chars(periodText.data(), periodText.data() + periodText.size(), period);
  if (q.ec != std::errc() || q.ptr != quotaText.data() + quotaText.size() || p.ec != std::errc() ||
      p.ptr != periodText.data() + periodText.size() || quota <= 0 || period <= 0)
    return std::nullopt;
  const long long whole = quota / period + (quota % period != 0 ? 1 : 0);
  return static_cast<int>(std::min<long long>(whole, 1 << 20));
}

std::optional<int> cgroupCpuLimit() {
  const std::filesystem::path root = "/sys/fs/cgroup";
  std::optional<int> limit;
  // The group's own quota and those of the groups above it: the smallest one holds.
  for (std::filesystem::path group = ownCgroup();; group = group.parent_path()) {
    if (const auto text = firstLine(root / group / "cpu.max")) {
      if (const auto threads = cpuMaxThreads(*text)) limit = std::min(limit.value_or(*threads), *threads);
    }
    if (group.empty()) break;
  }
  return limit;
}

int machineThreads() {
  int threads = affinityThreads().value_or(static_cast<int>(std::thread::hardware_concurrency()));
  if (const auto quota = cgroupCpuLimit()) threads = std::min(threads, *quota);
  return std::max(threads, 1);
}

std::optional<int> threadsFromText(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string_view view(text);
  int threads = 0;
  const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), threads);
  if (ec != std::errc() || end != view.data() + view.size() || threads <= 0) return std::nullopt;
  return threads;
}

std::optional<int> threadsFromEnvironment() { return threadsFromText(std::getenv(threadsVariable)); }

int defaultThreads() { return threadsFromEnvironment().value_or(machineThreads()); }

}  // namespace orlenta::parallel
