// One model by the multi-start scheme, on real series where a single start is not enough. The
// sums of squares are R's conditional least squares (tests/arima/reference/selection_grids.csv).
#include <gtest/gtest.h>

#include <string>

#include "arima/lag_parser.hpp"
#include "arima/nested_start_fit.hpp"
#include "arima/series_preparation.hpp"
#include "test_series.hpp"

namespace orlenta::arima {
namespace {

struct SchemeCase {
  const char* what;
  const char* file;
  const char* ar;
  const char* dif;
  const char* ma;
  // What the scheme must give: R's best sum of squares (0 where the fit is checked otherwise), ...
  double rss;
  bool constant;
  bool logarithm;
  // ... whether it is stationary and invertible, and whether it stalled.
  bool admissible;
  bool stalled;
};

TEST(MultiStartScheme, FindsTheMinimaOneStartMisses) {
  const SchemeCase cases[] = {
      // R finds 883.67 from its own start; 0.1 and the nested fits end at 902.2: the MA part
      // fitted alone, the AR part at 0, leads to R's basin.
      {"internet usage, a start from the MA part alone", "internet-usage.csv", "(1,2,3)", "(1)", "(1,2)", 883.669918069,
       false, false, true, false},
      // Every start runs out of iterations creeping towards an MA root near 1; carried on, the
      // lowest settles where R's fit is.
      {"temperatures, a crept fit carried on", "nottingham-temperatures.csv", "(1,2)(12)", "(12)", "(1)", 1301.31621593,
       false, false, true, false},
      // Settled after 0.1 at 8.36250; the last refinement follows the flat valley to R's minimum.
      {"hormone, the last refinement", "luteinizing-hormone.csv", "(1,2)", "", "(1,2,3)", 8.36126071734, true, false,
       true, false},
      // The lowest sum of squares (R's 6.71e6) has an MA root inside the unit circle; the model
      // is fitted at its best invertible fit instead of being excluded.
      {"deaths, an admissible fit before a lower one", "us-accidental-deaths.csv", "(1,2)", "(1)(12)", "(1,2)", 0.0,
       false, false, true, false},
      // Its Gauss-Newton step still promises a decrease where the iterations settle: R, from our
      // estimates, goes on from 0.180 to 0.152.
      {"airline, a fit stalled on a ridge", "airline-passengers.csv", "(1,2,3)", "(1)(12)", "(1,2)(12)", 0.0, false,
       true, true, true},
  };
  for (const SchemeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RealVector y = testing::toVector(testing::readDataColumn(c.file, 1));
    const ModelDefinition definition{parseLagGroups(c.ar, LagTextKind::coefficients, arBoxName),
                                     parseLagGroups(c.dif, LagTextKind::differencing, difBoxName),
                                     parseLagGroups(c.ma, LagTextKind::coefficients, maBoxName),
                                     c.constant,
                                     c.logarithm,
                                     0};
    ArimaModel model = testing::preparedFromDefinition(y, definition);
    RealMatrix covariance;
    allocRealMatrix(covariance, model.paramCount, model.paramCount);
    const MultiStartOutcome outcome =
        fitWithNestedStarts(model, covariance, {y, static_cast<std::int32_t>(y.size()), ""}, definition);
    EXPECT_EQ(outcome.status, FitStatus::ok);
    EXPECT_EQ(outcome.admissible, c.admissible);
    EXPECT_EQ(outcome.stalled, c.stalled);
    if (c.rss > 0.0) {
      EXPECT_NEAR(model.rss / c.rss, 1.0, 1e-4) << model.rss;
    }
  }
}

}  // namespace
}  // namespace orlenta::arima
