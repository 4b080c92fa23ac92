// How many threads this process should run at once: the machine query behind the task pool's
// default. The query of the processor affinity mask is the one non-standard call of the core; it
// sits in machine_threads.cpp alone, behind this interface, with a portable fallback.
#pragma once

#include <optional>
#include <string_view>

namespace orlenta::parallel {

// The variable that sets the number of worker threads for every search of the process.
inline constexpr const char* threadsVariable = "ORLENTA_THREADS";

// The processors this process may run on: the CPUs of its affinity mask, capped by the CPU quota
// of its cgroup (cpu.max, cgroup v2) when one is set. Where neither can be read (another
// system), the hardware's thread count. Always at least 1.
[[nodiscard]] int machineThreads();

// The CPU quota of its cgroup and of the groups above it, in whole processors rounded up
// (cpu.max "150000 100000" allows 2); nullopt when no group sets one or it cannot be read.
[[nodiscard]] std::optional<int> cgroupCpuLimit();

// The processors a cpu.max text allows, "QUOTA PERIOD" rounded up; nullopt for "max ..." (no
// limit) and for text that is not a quota.
[[nodiscard]] std::optional<int> cpuMaxThreads(std::string_view cpuMax);

// A thread count as ORLENTA_THREADS gives it: a positive whole number, else nullopt (unset,
// empty, zero or not a number: the machine decides).
[[nodiscard]] std::optional<int> threadsFromText(const char* text);
// ORLENTA_THREADS of this process, read as threadsFromText does.
[[nodiscard]] std::optional<int> threadsFromEnvironment();

// The threads a search runs on when its caller asks for none in particular: ORLENTA_THREADS
// when set, else machineThreads().
[[nodiscard]] int defaultThreads();

}  // namespace orlenta::parallel
