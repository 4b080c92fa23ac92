#include "arima/unit_roots.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/arima/test_series.hpp"

namespace orlenta::arima {
namespace {

TEST(UnitRoots, StepDownDecidesRootsOutsideTheUnitCircle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<double> coefs;  // 1 − c1·z − c2·z² − …
    bool outside;
  };
  std::vector<double> seasonal(12, 0.0);
  seasonal[11] = 0.9;
  std::vector<double> seasonalUnit(12, 0.0);
  seasonalUnit[11] = 1.0;
  const std::vector<Case> cases{
      {{0.5}, true},         {{-0.99}, true},      {{1.0}, false},
      {{-1.2}, false},       {{1.2, -0.5}, true},  {{0.5, 0.5}, false},  // 1 − 0.5z − 0.5z² has the root z = 1
      {{0.3, 0.8}, false},   {{-0.5, -0.9}, true}, {seasonal, true},
      {seasonalUnit, false}, {{5.78}, false},      {{nan}, false},
  };
  for (const Case& c : cases) {
    const RealVector v = testing::toVector(c.coefs);
    EXPECT_EQ(rootsOutsideUnitCircle(v, static_cast<std::int32_t>(c.coefs.size())), c.outside)
        << c.coefs.front() << " degree " << c.coefs.size();
  }
  EXPECT_TRUE(rootsOutsideUnitCircle(RealVector{}, 0));
}

}  // namespace
}  // namespace orlenta::arima
