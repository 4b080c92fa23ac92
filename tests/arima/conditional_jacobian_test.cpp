#include "arima/conditional_jacobian.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "arima/residual_filter.hpp"
#include "tests/arima/test_series.hpp"

namespace orlenta::arima {
namespace {

using testing::logAirline;
using testing::preparedModel;

// -∂e/∂β by central differences, position by position.
std::vector<std::vector<double>> centralDifferences(ArimaModel& model) {
  const std::int32_t length = model.extLength;
  std::vector<std::vector<double>> rows;
  RealVector plus;
  RealVector minus;
  allocRealVector(plus, model.residuals.size());
  allocRealVector(minus, model.residuals.size());
  for (std::int32_t i = 1; i <= model.paramCount; ++i) {
    const double value = model.params[i].value;
    const double h = 1e-6 * std::max(1.0, std::fabs(value));
    model.params[i].value = value + h;
    filterResiduals(model, plus);
    model.params[i].value = value - h;
    filterResiduals(model, minus);
    model.params[i].value = value;
    std::vector<double> row;
    for (std::int32_t t = 1; t <= length; ++t) row.push_back((minus[t] - plus[t]) / (2 * h));
    rows.push_back(row);
  }
  filterResiduals(model, model.residuals);
  return rows;
}

TEST(ConditionalJacobian, MatchesCentralDifferencesOfTheFilter) {
  const RealVector y = logAirline();
  struct Case {
    ModelPanelTexts texts;
    std::vector<double> values;  // the parameters, in the model's order
  };
  const std::vector<Case> cases{
      {{.difText = "(1)(12)", .maText = "(1)(12)", .constant = false}, {0.4, 0.6}},
      {{.arText = "(1,2)(12)", .difText = "(1)(12)", .maText = "(1,2,3)(12)", .constant = false},
       {0.2, -0.3, 0.1, 0.5, 0.2, -0.1, 0.6}},
      {{.arText = "(1)", .difText = "(1)", .maText = "(1)", .constant = true}, {0.5, 0.3, 0.01}},
      {{.arText = "(2)(12)", .difText = "(1)", .constant = true}, {-0.2, 0.7, 0.002}},
      {{.maText = "(1,12)", .constant = true}, {-0.5, 0.3, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.arText + " " + c.texts.difText + " " + c.texts.maText);
    ArimaModel model = preparedModel(y, c.texts);
    ASSERT_EQ(static_cast<std::size_t>(model.paramCount), c.values.size());
    for (std::int32_t i = 1; i <= model.paramCount; ++i)
      model.params[i].value = c.values[static_cast<std::size_t>(i - 1)];
    filterResiduals(model, model.residuals);
    ASSERT_TRUE(hasConditionalJacobian(model));
    RealMatrix jacobian;
    allocRealMatrix(jacobian, model.paramCount, model.extLength);
    conditionalJacobian(model, jacobian);
    const auto reference = centralDifferences(model);
    for (std::int32_t i = 1; i <= model.paramCount; ++i) {
      double scale = 0.0;
      for (double v : reference[static_cast<std::size_t>(i - 1)]) scale = std::max(scale, std::fabs(v));
      for (std::int32_t t = 1; t <= model.extLength; ++t) {
        ASSERT_NEAR(jacobian(i, t), reference[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(t - 1)],
                    1e-7 * std::max(scale, 1.0))
            << "parameter " << i << " position " << t;
      }
    }
  }
}

TEST(ConditionalJacobian, NotForBackForecasts) {
  ArimaModel model =
      preparedModel(logAirline(), {.difText = "(1)(12)", .maText = "(1)(12)", .constant = false, .backcastText = "13"});
  EXPECT_FALSE(hasConditionalJacobian(model));
}

}  // namespace
}  // namespace orlenta::arima
