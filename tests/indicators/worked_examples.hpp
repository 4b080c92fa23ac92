// Tables of worked examples (a routine on a short input, every position of its output checked) and of
// refusals (a routine called out of range must throw before writing anything).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "numeric/arrays.hpp"
#include "numeric/invalid_argument.hpp"
#include "tests/indicators/series_helpers.hpp"

namespace orlenta::testing {

// A routine of the form routine(input, n, output).
using Routine = std::function<void(const RealVector&, std::int32_t, RealVector&)>;

struct WorkedExample {
  const char* name;
  std::vector<double> input;
  Routine routine;
  std::vector<double> expected;  // every position of an output that started at -7
};

// Runs each example into n + 1 points of -7: the first n must match, the last must stay untouched.
inline void expectWorkedExamples(const std::vector<WorkedExample>& examples) {
  for (const auto& e : examples) {
    SCOPED_TRACE(e.name);
    const auto n = static_cast<std::int32_t>(e.input.size());
    RealVector out = filled(n + 1, -7.0);
    e.routine(vectorOf(e.input), n, out);
    EXPECT_THAT(listOf(out, n), ::testing::Pointwise(::testing::DoubleNear(1e-12), e.expected));
    EXPECT_EQ(out[n + 1], -7.0) << "wrote beyond the count";
  }
}

struct RefusalCase {
  const char* name;
  std::function<void(const RealVector&, RealVector&)> call;  // on the input 1, 2, 3, 4 and 6 points of -7
  const char* message;                                       // a part of the refusal's text
};

// Each call must throw InvalidArgument with its message and leave every output point at -7.
inline void expectRefusals(const std::vector<RefusalCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RealVector x = vectorOf({1, 2, 3, 4});
    RealVector y = filled(6, -7.0);
    try {
      c.call(x, y);
      ADD_FAILURE() << "not refused";
    } catch (const InvalidArgument& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
    }
    EXPECT_THAT(listOf(y, 6), ::testing::Each(-7.0));
  }
}

// A call that must be refused, with a part of the refusal's text.
struct CallRefusal {
  const char* name;
  std::function<void()> call;
  const char* message;
};

// Each call must throw InvalidArgument with its message.
inline void expectCallRefusals(std::span<const CallRefusal> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "not refused";
    } catch (const InvalidArgument& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
    }
  }
}

}  // namespace orlenta::testing
