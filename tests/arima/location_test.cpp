// The fit does not depend on the level of the series: the same φ, θ, standard errors and sum of
// squares at levels 0 to 1e9, with and without back-forecasting, and R's numbers at level 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arima/constant_term.hpp"
#include "arima/lag_polynomial.hpp"
#include "arima/marquardt.hpp"
#include "arima/parameter_table.hpp"
#include "tests/arima/reference_numbers.hpp"
#include "tests/arima/test_series.hpp"

namespace orlenta::arima {
namespace {

using testing::readDataColumn;
using testing::toVector;

struct Fitted {
  FitStatus status = FitStatus::ok;
  FitSummary summary;
  std::string lastLine;
};

Fitted fitAt(const std::vector<double>& values, double level, const ModelPanelTexts& panel) {
  std::vector<double> shifted = values;
  for (double& v : shifted) v += level;
  ArimaModel model = testing::preparedModel(toVector(shifted), panel);
  RealMatrix covariance;
  allocRealMatrix(covariance, model.paramCount, model.paramCount);
  RecordingReportSink report;
  Fitted f;
  f.status = marquardtFit(model, covariance, false, report);
  buildArmaPolynomials(model);
  f.summary = summariseFit(model, covariance, f.status, model.obsCount);
  f.lastLine = report.lines.empty() ? std::string() : report.lines.back().text;
  return f;
}

void expectRelativelyNear(double actual, double expected, double tolerance, const std::string& what) {
  EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

TEST(LocationInvariance, SameFitAtEveryLevel) {
  const std::vector<double> ar = readDataColumn("simulated-ar-arma.csv", 1);
  const std::vector<double> arma = readDataColumn("simulated-ar-arma.csv", 2);
  const std::vector<double> huron = readDataColumn("lake-huron.csv", 1);
  struct Case {
    const char* name;
    const std::vector<double>& values;
    ModelPanelTexts panel;
    std::vector<double> levels;
  };
  const std::vector<double> levels{1e4, 1e5, 1e8, 1e9};
  const std::vector<Case> cases{
      {"AR(1)", ar, {.arText = "(1)"}, levels},
      {"AR(1) back-forecast 13", ar, {.arText = "(1)", .backcastText = "13"}, levels},
      {"ARMA(1,1)", arma, {.arText = "(1)", .maText = "(1)"}, levels},
      {"ARMA(1,1) back-forecast 13", arma, {.arText = "(1)", .maText = "(1)", .backcastText = "13"}, levels},
      // A lake level near 580, raised by 1e4 (two decimals stored, exact to 1e-12 at that level).
      {"lake ARMA(1,1) back-forecast 13", huron, {.arText = "(1)", .maText = "(1)", .backcastText = "13"}, {1e4}},
  };
  const double tolerance = reference::levelRelativeTolerance;
  for (const Case& c : cases) {
    const Fitted base = fitAt(c.values, 0.0, c.panel);
    ASSERT_EQ(base.status, FitStatus::ok) << c.name;
    for (const double level : c.levels) {
      const std::string what = std::string(c.name) + " at level " + std::to_string(level);
      const Fitted f = fitAt(c.values, level, c.panel);
      EXPECT_EQ(f.status, FitStatus::ok) << what;
      EXPECT_EQ(f.lastLine, base.lastLine) << what;
      // AR and MA rows first, the constant last.
      for (std::size_t i = 0; i + 1 < f.summary.parameters.size(); ++i) {
        const ParameterEstimate& p = f.summary.parameters[i];
        const ParameterEstimate& q = base.summary.parameters[i];
        expectRelativelyNear(p.value, q.value, tolerance, what + " value " + std::to_string(i));
        expectRelativelyNear(p.stdErr, q.stdErr, tolerance, what + " stderr " + std::to_string(i));
      }
      expectRelativelyNear(f.summary.rss, base.summary.rss, tolerance, what + " rss");
      EXPECT_NEAR(f.summary.average - level, base.summary.average, 1e-5) << what;
      // The constant is that of the shifted series: c(level) = c(0) + level·(1 − φ).
      const double phi = f.summary.parameters[0].value;
      expectRelativelyNear(f.summary.parameters.back().value, base.summary.parameters.back().value + level * (1 - phi),
                           tolerance, what + " constant");
    }
  }
}

TEST(LocationInvariance, ConditionalFitsAgreeWithR) {
  const std::vector<double> ar = readDataColumn("simulated-ar-arma.csv", 1);
  const std::vector<double> arma = readDataColumn("simulated-ar-arma.csv", 2);
  const double coef = reference::coefficientTolerance;
  for (const double level : {0.0, 1e9}) {
    const Fitted a = fitAt(ar, level, {.arText = "(1)"});
    EXPECT_NEAR(a.summary.parameters[0].value, reference::simulatedArPhi, coef) << level;
    expectRelativelyNear(a.summary.parameters[0].stdErr, reference::simulatedArPhiStdErr,
                         reference::arStdErrRelativeTolerance, "AR(1) stderr");
    EXPECT_NEAR(a.summary.rss, reference::simulatedArRss, coef) << level;
    const Fitted m = fitAt(arma, level, {.arText = "(1)", .maText = "(1)"});
    EXPECT_NEAR(m.summary.parameters[0].value, reference::simulatedArmaPhi, coef) << level;
    EXPECT_NEAR(m.summary.parameters[1].value, reference::simulatedArmaTheta, coef) << level;
    EXPECT_NEAR(m.summary.rss, reference::simulatedArmaRss, coef) << level;
  }
}

}  // namespace
}  // namespace orlenta::arima
