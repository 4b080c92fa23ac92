// Order selection over a grid: the airline choice, R's conditional least-squares figures, the
// agreement with one-by-one fits, thread-count independence, refusals, cancel and progress.
#include "arima/order_selection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "arima/lag_parser.hpp"
#include "arima/lag_polynomial.hpp"
#include "arima/marquardt.hpp"
#include "arima/model_error.hpp"
#include "arima/nested_start_fit.hpp"
#include "arima/parameter_table.hpp"
#include "arima/series_preparation.hpp"
#include "test_series.hpp"
#include "toolkit/text/conversion.hpp"
#include "transform/logarithm.hpp"

namespace orlenta::arima {
namespace {

RealVector airline() { return testing::toVector(testing::readDataColumn("airline-passengers.csv", 1)); }

// The log airline series, differenced at lags 1 and 12, no constant, no back-forecasting.
SelectionRequest airlineRequest() {
  SelectionRequest request;
  request.dif = {{1}, {12}};
  request.logarithm = true;
  request.constant = false;
  return request;
}

SelectionResult select(const RealVector& y, const SelectionRequest& request, const SelectionControl& control = {}) {
  return selectModels({y, static_cast<std::int32_t>(y.size()), "$A$1"}, request, control);
}

const CandidateModel& modelOf(const SelectionResult& result, ModelOrders orders) {
  const auto it = std::find_if(result.models.begin(), result.models.end(),
                               [&](const CandidateModel& m) { return m.orders == orders; });
  EXPECT_NE(it, result.models.end());
  return *it;
}

const CandidateModel& best(const SelectionResult& result) {
  return result.models[static_cast<std::size_t>(result.ranking.front())];
}

// A stationary ARMA(1,1) around 5 with a constant, n = 300.
RealVector armaSeries() {
  std::mt19937_64 engine(16);
  std::normal_distribution<double> noise;
  std::vector<double> y(300);
  double previous = 5.0;
  double shock = 0.0;
  for (double& v : y) {
    const double e = noise(engine);
    v = 5.0 + 0.6 * (previous - 5.0) + e - 0.3 * shock;
    previous = v;
    shock = e;
  }
  return testing::toVector(y);
}

TEST(SelectModels, AirlineChoosesTheModelOfTheLiteratureByBothCriteria) {
  const RealVector y = airline();
  SelectionRequest request = airlineRequest();
  const SelectionResult byAic = select(y, request);
  ASSERT_EQ(byAic.models.size(), 64u);
  EXPECT_EQ(byAic.grid.period, 12);
  EXPECT_FALSE(byAic.cancelled);
  ASSERT_FALSE(byAic.ranking.empty());
  EXPECT_EQ(best(byAic).arText, "");
  EXPECT_EQ(best(byAic).maText, "(1)(12)");
  EXPECT_EQ(best(byAic).effectiveCount, 131);
  EXPECT_EQ(best(byAic).parameterCount, 2);

  request.criterion = SelectionCriterion::bic;
  const SelectionResult byBic = select(y, request);
  EXPECT_EQ(best(byBic).orders, (ModelOrders{0, 1, 0, 1}));

  // Nothing is dropped: every model is ranked or listed with its reason, in grid order.
  EXPECT_EQ(byAic.ranking.size() + byAic.excluded.size(), 64u);
  EXPECT_TRUE(std::is_sorted(byAic.excluded.begin(), byAic.excluded.end()));
  for (std::int32_t index : byAic.excluded) {
    const CandidateModel& m = byAic.models[static_cast<std::size_t>(index)];
    EXPECT_NE(m.verdict, ModelVerdict::ranked);
    EXPECT_TRUE(m.fitted);
    if (m.verdict == ModelVerdict::fitFailed) {
      EXPECT_NE(m.fit.fitStatus, FitStatus::ok);
    }
    if (m.verdict == ModelVerdict::notStationary) {
      EXPECT_FALSE(m.stationary);
    }
    if (m.verdict == ModelVerdict::notInvertible) {
      EXPECT_FALSE(m.invertible);
    }
  }
  for (std::size_t i = 1; i < byAic.ranking.size(); ++i) {
    EXPECT_LE(byAic.models[static_cast<std::size_t>(byAic.ranking[i - 1])].aic,
              byAic.models[static_cast<std::size_t>(byAic.ranking[i])].aic);
  }
}

// R 4.2's arima(log airline, (p,1,q)(P,1,Q)[12], method = "CSS"), tests/arima/reference/
// order_selection.R: AIC from R's residual sum of squares with n = R's residuals after the
// conditioning positions (R's file counts k parameters, ours k + 1 with the residual variance:
// 2 more in AIC, ln n in BIC), Ljung-Box at lag 24 with 24 - k degrees of freedom. The models without
// both non-seasonal AR and MA terms, whose sums of squares have a single clear minimum. Tolerances:
// 1e-3 in AIC (a relative 4e-6 in RSS; the two optimisers stop at slightly different points),
// 0.03 in Q and 0.005 in its p-value (Q moves faster with the estimates than the RSS does).
TEST(SelectModels, AirlineGridAgreesWithRConditionalSumsOfSquares) {
  struct Row {
    ModelOrders orders;
    double aic;
    double q;
    double pValue;
  };
  const Row rows[] = {
      {{0, 0, 0, 0}, -808.59186, 74.265182, 4.8522078e-07}, {{0, 0, 0, 1}, -843.64348, 40.837516, 1.2359043e-02},
      {{0, 0, 1, 0}, -754.36666, 63.276915, 1.2662627e-05}, {{0, 0, 1, 1}, -753.82023, 56.444264, 7.3825359e-05},
      {{0, 1, 0, 0}, -823.76841, 53.266424, 3.3717943e-04}, {{0, 1, 0, 1}, -857.89502, 22.815503, 4.1220948e-01},
      {{0, 1, 1, 0}, -777.03994, 25.286987, 2.8354849e-01}, {{0, 1, 1, 1}, -775.46853, 24.221520, 2.8244949e-01},
      {{0, 2, 0, 0}, -821.87518, 52.292839, 2.8478446e-04}, {{0, 2, 0, 1}, -855.96956, 22.257362, 3.8481145e-01},
      {{0, 2, 1, 0}, -775.04502, 25.346321, 2.3247639e-01}, {{0, 2, 1, 1}, -773.49993, 24.260026, 2.3121820e-01},
      {{0, 3, 0, 0}, -824.83326, 41.968091, 4.2467730e-03}, {{0, 3, 0, 1}, -856.59866, 23.766899, 2.5272284e-01},
      {{0, 3, 1, 0}, -776.23719, 28.966415, 8.8422770e-02}, {{0, 3, 1, 1}, -774.58343, 28.563356, 7.3170735e-02},
      {{1, 0, 0, 0}, -816.33799, 56.760980, 1.1071087e-04}, {{1, 0, 0, 1}, -848.07444, 26.770756, 2.2006304e-01},
      {{1, 0, 1, 0}, -768.20421, 31.537098, 8.5637612e-02}, {{1, 0, 1, 1}, -766.59806, 32.143614, 5.6618584e-02},
      {{2, 0, 0, 0}, -807.17554, 56.934754, 6.2732688e-05}, {{2, 0, 0, 1}, -839.42296, 25.791254, 2.1452057e-01},
      {{2, 0, 1, 0}, -760.50931, 30.842989, 7.6311015e-02}, {{2, 0, 1, 1}, -758.55406, 30.607449, 6.0590681e-02},
      {{3, 0, 0, 0}, -802.98378, 42.532665, 3.6043620e-03}, {{3, 0, 0, 1}, -831.82747, 22.945351, 2.9148586e-01},
      {{3, 0, 1, 0}, -753.39847, 31.084957, 5.4078822e-02}, {{3, 0, 1, 1}, -751.45380, 30.671776, 4.3847435e-02},
  };
  const RealVector y = airline();
  const SelectionResult result = select(y, airlineRequest());
  for (const Row& row : rows) {
    const CandidateModel& m = modelOf(result, row.orders);
    SCOPED_TRACE("AR " + m.arText + " MA " + m.maText);
    EXPECT_EQ(m.verdict, ModelVerdict::ranked);
    EXPECT_NEAR(m.aic, row.aic + 2.0, 1e-3);
    EXPECT_EQ(m.ljungBoxLag, 24);
    EXPECT_NEAR(m.ljungBoxQ, row.q, 0.03);
    EXPECT_NEAR(m.ljungBoxPValue, row.pValue, 0.005);
  }
  // R's five best by AIC and by BIC among its converged, stationary and invertible fits.
  const ModelOrders aicOrder[] = {{0, 1, 0, 1}, {0, 3, 0, 1}, {0, 2, 0, 1}, {1, 2, 0, 1}, {1, 1, 0, 1}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(result.models[static_cast<std::size_t>(result.ranking[i])].orders, aicOrder[i]) << "rank " << i;
  }
  EXPECT_NEAR(modelOf(result, {1, 2, 0, 1}).aic, -849.95629 + 2.0, 1e-3);
  EXPECT_NEAR(modelOf(result, {1, 1, 0, 1}).aic, -849.16594 + 2.0, 1e-3);
  SelectionRequest request = airlineRequest();
  request.criterion = SelectionCriterion::bic;
  const SelectionResult byBic = select(y, request);
  const ModelOrders bicOrder[] = {{0, 1, 0, 1}, {0, 2, 0, 1}, {0, 3, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(byBic.models[static_cast<std::size_t>(byBic.ranking[i])].orders, bicOrder[i]) << "rank " << i;
  }
  EXPECT_NEAR(best(byBic).bic, -852.14462 + std::log(131.0), 1e-3);
}

// Each candidate is what the estimate command's automatic start gives for its texts alone, bit
// for bit, and never above the estimate command's own fit from 0.1 when that one converged.
void expectOneByOneFits(const RealVector& y, const SelectionRequest& request) {
  const SelectionResult result = select(y, request);
  for (const CandidateModel& m : result.models) {
    SCOPED_TRACE("AR " + m.arText + " MA " + m.maText);
    const ModelDefinition definition{parseLagGroups(m.arText, LagTextKind::coefficients, arBoxName),
                                     request.dif,
                                     parseLagGroups(m.maText, LagTextKind::coefficients, maBoxName),
                                     request.constant,
                                     request.logarithm,
                                     request.backcastLength};
    ArimaModel model = testing::preparedFromDefinition(y, definition);
    EXPECT_EQ(m.parameterCount, model.paramCount);
    if (model.paramCount == 0) continue;
    RealMatrix covariance;
    allocRealMatrix(covariance, model.paramCount, model.paramCount);
    const MultiStartOutcome outcome =
        fitWithNestedStarts(model, covariance, {y, static_cast<std::int32_t>(y.size()), ""}, definition);
    EXPECT_EQ(m.fit.fitStatus, outcome.status);
    EXPECT_EQ(m.rss, model.rss);
    EXPECT_EQ(m.start, outcome.winnerKind);
    buildArmaPolynomials(model);
    const FitSummary alone = summariseFit(model, covariance, outcome.status, model.obsCount);
    ASSERT_EQ(m.fit.parameters.size(), alone.parameters.size());
    for (std::size_t i = 0; i < alone.parameters.size(); ++i) {
      EXPECT_EQ(m.fit.parameters[i].value, alone.parameters[i].value);
      EXPECT_EQ(m.fit.parameters[i].stdErr, alone.parameters[i].stdErr);
    }

    ArimaModel fixed = testing::preparedFromDefinition(y, definition);
    RecordingReportSink report;
    if (marquardtFit(fixed, covariance, false, report) == FitStatus::ok) {
      EXPECT_EQ(m.fit.fitStatus, FitStatus::ok);
      EXPECT_LE(m.rss, fixed.rss);
    }
  }
}

TEST(SelectModels, CandidatesAreTheAutomaticStartFitsAndNoWorseThanTheFixedStart) {
  expectOneByOneFits(airline(), airlineRequest());
  SelectionRequest arma;
  arma.backcastLength = 10;
  arma.grid.maxAr = 2;
  arma.grid.maxMa = 2;
  expectOneByOneFits(armaSeries(), arma);
}

TEST(SelectModels, ResultDoesNotDependOnTheThreadCount) {
  const RealVector y = airline();
  SelectionControl control;
  control.threads = 1;
  const SelectionResult reference = select(y, airlineRequest(), control);
  for (int threads : {2, 5, 16}) {
    control.threads = threads;
    const SelectionResult other = select(y, airlineRequest(), control);
    EXPECT_EQ(other.ranking, reference.ranking) << threads << " threads";
    EXPECT_EQ(other.excluded, reference.excluded);
    for (std::size_t i = 0; i < reference.models.size(); ++i) {
      const CandidateModel& a = reference.models[i];
      const CandidateModel& b = other.models[i];
      EXPECT_EQ(a.rss, b.rss);
      EXPECT_EQ(a.aic, b.aic);
      EXPECT_EQ(a.bic, b.bic);
      EXPECT_TRUE(a.ljungBoxQ == b.ljungBoxQ || (std::isnan(a.ljungBoxQ) && std::isnan(b.ljungBoxQ)));
      EXPECT_EQ(a.verdict, b.verdict);
    }
  }
}

TEST(SelectModels, EffectiveObservationsAndParameterCount) {
  const RealVector y = airline();
  SelectionRequest request = airlineRequest();
  request.constant = true;
  const SelectionResult conditional = select(y, request);
  // AR (1,2)(12) conditions on its first 14 residuals of 131; k counts the constant.
  const CandidateModel& ar = modelOf(conditional, {2, 0, 1, 0});
  EXPECT_EQ(ar.arText, "(1,2)(12)");
  EXPECT_EQ(ar.maText, "");
  EXPECT_EQ(ar.effectiveCount, 117);
  EXPECT_EQ(ar.parameterCount, 4);
  EXPECT_EQ(ar.ljungBoxLag, 24);
  EXPECT_EQ(ar.ljungBoxDegrees, 20);
  // The residual variance counts as one more parameter: k + 1 = 5.
  EXPECT_DOUBLE_EQ(ar.aic, 117 * std::log(ar.rss / 117) + 10);
  EXPECT_DOUBLE_EQ(ar.bic, 117 * std::log(ar.rss / 117) + 5 * std::log(117.0));
  EXPECT_EQ(modelOf(conditional, {0, 3, 0, 1}).maText, "(1,2,3)(12)");
  EXPECT_EQ(modelOf(conditional, {0, 0, 0, 0}).parameterCount, 1);

  request.backcastLength = 12;
  const SelectionResult backcast = select(y, request);
  EXPECT_EQ(modelOf(backcast, {2, 0, 1, 0}).effectiveCount, 131);

  // Without any parameter the series is its own residual: RSS is its sum of squares.
  request.constant = false;
  request.backcastLength = 0;
  request.dif = {{1}};
  const SelectionResult plain = select(y, request);
  EXPECT_EQ(plain.models.size(), 16u);
  EXPECT_EQ(plain.grid.period, 0);
  const CandidateModel& none = modelOf(plain, {0, 0, 0, 0});
  EXPECT_EQ(none.parameterCount, 0);
  EXPECT_EQ(none.verdict, ModelVerdict::ranked);
  double squares = 0.0;  // the differenced log series, not centred: no constant
  for (std::int64_t t = 2; t <= 144; ++t) squares += std::pow(std::log(y[t]) - std::log(y[t - 1]), 2);
  EXPECT_NEAR(none.rss, squares, 1e-12 * squares);
  // Only the residual variance is counted: k + 1 = 1.
  EXPECT_DOUBLE_EQ(none.aic, 143 * std::log(none.rss / 143) + 2.0);
  EXPECT_DOUBLE_EQ(none.bic, 143 * std::log(none.rss / 143) + std::log(143.0));
  // The Ljung-Box lag of a short series: n / 4.
  request.dif = {};
  const RealVector shortSeries = testing::toVector({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4});
  request.grid.maxAr = 1;
  request.grid.maxMa = 1;
  EXPECT_EQ(modelOf(select(shortSeries, request), {1, 0, 0, 0}).ljungBoxLag, 19 / 4);
}

TEST(SelectModels, DefaultsFollowTheDifferencing) {
  const RealVector y = airline();
  SelectionRequest request = airlineRequest();
  request.dif = {{1, 12}};
  EXPECT_EQ(select(y, request).models.size(), 64u);
  request.dif = {{1}};
  request.grid.period = 4;
  const SelectionResult quarterly = select(y, request);
  EXPECT_EQ(quarterly.models.size(), 64u);
  EXPECT_EQ(modelOf(quarterly, {2, 1, 1, 1}).arText, "(1,2)(4)");
  request.grid.maxSeasonalAr = 2;
  request.grid.maxSeasonalMa = 0;
  EXPECT_EQ(modelOf(select(y, request), {0, 0, 2, 0}).arText, "(4,8)");
}

TEST(SelectModels, RefusesBeforeAnyFit) {
  const RealVector y = airline();
  struct Case {
    SelectionRequest request;
    std::int32_t nobs;
    const char* message;  // a part of the refusal's text
  };
  auto with = [](auto change) {
    SelectionRequest request = airlineRequest();
    change(request);
    return request;
  };
  const Case cases[] = {
      {with([](SelectionRequest& r) {
         r.grid = {12, 12, 12, 12, 2};
       }),
       144, "Model selection : the grid holds 28561 models; at most 10000 can be fitted"},
      {with([](SelectionRequest& r) { r.grid.maxAr = -1; }), 144, "the largest AR order must be between 0 and 12"},
      {with([](SelectionRequest& r) { r.grid.maxMa = 13; }), 144, "the largest MA order must be between 0 and 12"},
      {with([](SelectionRequest& r) {
         r.dif = {{1}};
         r.grid.maxSeasonalAr = 1;
       }),
       144, "seasonal orders need a seasonal period"},
      {with([](SelectionRequest& r) { r.grid.period = 1; }), 144, "the seasonal period must be at least 2"},
      {with([](SelectionRequest& r) {
         r.grid = {0, 0, 0, 0, 12};
       }),
       144, noParameterMessage},
      {with([](SelectionRequest& r) {
         r.dif = {{1}, {12}, {12}};
       }),
       25, "Box DIF : the differencing leaves fewer than 2 observations"},
      {with([](SelectionRequest& r) { r.grid.maxAr = 3; }), 28, "Box AR : the AR order (15) must be below"},
      {with([](SelectionRequest& r) {
         r.grid.maxAr = 2;
         r.grid.maxMa = 1;
       }),
       28, "the largest AR order leaves 1 effective observation; at least 2 are needed"},
      {with([](SelectionRequest& r) { r.backcastLength = 100001; }), 144, "Box BckFrcst"},
      {with([](SelectionRequest& r) { r.dif = {{1}}; }), 8, orlenta::logFailureMessage},
      {with([](SelectionRequest& r) { r.ljungBoxLag = 0; }), 144, "the Ljung-Box lag must be between 1 and 115"},
      {with([](SelectionRequest& r) { r.ljungBoxLag = 116; }), 144, "the Ljung-Box lag must be between 1 and 115"},
      {airlineRequest(), 0, noSeriesMessage},
      {airlineRequest(), 145, noSeriesMessage},
  };
  RealVector withZero = airline();
  withZero[3] = 0.0;
  for (const Case& c : cases) {
    int progressCalls = 0;
    SelectionControl control;
    control.progress = [&](const SelectionProgress&) { ++progressCalls; };
    try {
      selectModels({c.nobs == 8 ? withZero : y, c.nobs, ""}, c.request, control);
      ADD_FAILURE() << "not refused: " << c.message;
    } catch (const ModelError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_EQ(progressCalls, 0) << c.message;
  }
  // A back-forecast length the boxes cannot give (they take the absolute value).
  EXPECT_THROW(select(y, with([](SelectionRequest& r) { r.backcastLength = -1; })), ModelError);
}

TEST(SelectModels, CancelListsTheModelsNotFittedAndProgressEndsAtTheTotal) {
  const RealVector y = airline();
  std::atomic<bool> cancel{true};
  std::vector<SelectionProgress> reports;
  SelectionControl control;
  control.cancel = &cancel;
  control.progress = [&](const SelectionProgress& p) { reports.push_back(p); };
  const SelectionResult stopped = select(y, airlineRequest(), control);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(stopped.modelsFitted, 0);
  EXPECT_TRUE(stopped.ranking.empty());
  EXPECT_EQ(stopped.excluded.size(), 64u);
  EXPECT_EQ(stopped.models.front().verdict, ModelVerdict::notFitted);
  EXPECT_EQ(verdictText(ModelVerdict::notFitted), "cancelled");
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().modelsFitted, 0);
  EXPECT_EQ(reports.back().modelCount, 64);

  // A stop that arrives once every model is fitted still stops the run.
  cancel = false;
  SelectionControl late;
  late.cancel = &cancel;
  late.progress = [&](const SelectionProgress& p) {
    if (p.modelsFitted == p.modelCount) cancel = true;
  };
  const SelectionResult stoppedLate = select(y, airlineRequest(), late);
  EXPECT_EQ(stoppedLate.modelsFitted, 64);
  EXPECT_TRUE(stoppedLate.cancelled);

  cancel = false;
  reports.clear();
  const SelectionResult complete = select(y, airlineRequest(), control);
  EXPECT_FALSE(complete.cancelled);
  EXPECT_EQ(complete.modelsFitted, 64);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().modelsFitted, 64);
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i - 1].modelsFitted, reports[i].modelsFitted);
}

}  // namespace
}  // namespace orlenta::arima
