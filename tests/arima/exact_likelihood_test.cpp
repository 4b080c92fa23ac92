// The exact likelihood, its maximum, the standard errors and the Kalman forecasts against R's
// arima and predict on real series (exact_likelihood_references.hpp, made by
// reference/exact_likelihood.R), and the stationary state they start from.
#include "arima/exact_likelihood.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "arima/constant_term.hpp"
#include "arima/exact_forecast.hpp"
#include "arima/lag_polynomial.hpp"
#include "arima/likelihood_report.hpp"
#include "arima/ma_inversion.hpp"
#include "arima/ml_fit.hpp"
#include "arima/reports/model_tables.hpp"
#include "arima/order_selection.hpp"
#include "arima/series_preparation.hpp"
#include "arima/state_space.hpp"
#include "tests/arima/exact_likelihood_references.hpp"
#include "tests/arima/exact_selection_references.hpp"
#include "tests/arima/test_series.hpp"

namespace orlenta::arima {
namespace {

using reference::ExactReference;
using reference::exactReferences;

// Restates a reference case as panel texts and switches, the form that both preparedFor and the
// estimation table test need. Fields not set here, backcastText among them, keep their defaults.
ModelPanelTexts panelOf(const ExactReference& r) {
  ModelPanelTexts panel;
  panel.arText = std::string(r.ar);
  panel.difText = std::string(r.dif);
  panel.maText = std::string(r.ma);
  panel.constant = r.constant;
  panel.logarithm = r.logarithm;
  return panel;
}

// The shift is added to the raw observations before the model is prepared. On a logged model it
// would change the shape of the series and not only its level, so the level test leaves those
// cases out.
ArimaModel preparedFor(const ExactReference& r, double shift = 0.0) {
  std::vector<double> values = r.series;
  for (double& v : values) v += shift;
  return testing::preparedModel(testing::toVector(values), panelOf(r));
}

// The model's parameters at R's estimates: the constant parameter is that of the centred series.
void setCoefficients(ArimaModel& model, const std::vector<double>& estimates) {
  // params counts from 1 and estimates from 0: with two ARMA coefficients, estimates[0] and
  // estimates[1] go to params[1] and params[2]. A constant, when there is one, sits at index
  // paramCount.
  const std::int32_t arma = model.arParamCount + model.maParamCount;
  for (std::int32_t i = 1; i <= arma; ++i) model.params[i].value = estimates[static_cast<std::size_t>(i - 1)];
  // The polynomials must follow the new coefficients before the constant is worked out below,
  // because that step evaluates the AR operator of the model.
  buildArmaPolynomials(model);
  if (model.hasConstant == 1) {
    // R's last estimate is the mean, not the constant of the recursion, so it is converted by c =
    // (mean − centre)·φ(1). With φ = 0.5, mean 2.4 and centre 2.0, c is 0.4 · 0.5 = 0.2. Without a
    // constant the last estimate is an ordinary coefficient and must not be read as a mean.
    model.params[model.paramCount].value = (estimates.back() - model.centre) * arOperatorAtOne(model);
  }
}

// expected must not be zero: the quotient would be infinite or NaN, and an EXPECT_LT on it fails.
double relative(double value, double expected) { return std::fabs(value - expected) / std::fabs(expected); }

// No optimiser runs here. The likelihood is evaluated at R's own estimates, so a difference comes
// from the recursion itself, and the tolerance can be 1e-10 where the maximum test below allows
// 1e-6.
TEST(ExactLikelihood, EqualsRsAtFixedCoefficients) {
  for (const ExactReference& r : exactReferences()) {
    SCOPED_TRACE(std::string(r.name));
    ArimaModel model = preparedFor(r);
    setCoefficients(model, r.estimates);
    const LikelihoodValue value = exactLikelihoodAt(model);
    ASSERT_TRUE(value.defined);
    EXPECT_EQ(value.count, model.obsCount);
    EXPECT_LT(relative(value.logLikelihood, r.fixedLogLikelihood), 1e-10) << value.logLikelihood;
  }
}

TEST(ExactLikelihood, MaximumMatchesRsArimaByBothStarts) {
  for (const ExactReference& r : exactReferences()) {
    for (const FitMethod method : {FitMethod::cssMl, FitMethod::ml}) {
      SCOPED_TRACE(std::string(r.name) + " " + std::string(fitMethodName(method)));
      // Each method gets a newly prepared model, because the fit takes the model by reference and
      // one run's estimates could otherwise become the other's start.
      ArimaModel model = preparedFor(r);
      SilentReportSink report;
      const FitSummary fit = fitByExactLikelihood(model, method, false, report);
      ASSERT_EQ(fit.fitStatus, FitStatus::ok);
      EXPECT_EQ(fit.method, method);
      const std::int32_t arma = model.arParamCount + model.maParamCount;
      for (std::int32_t i = 0; i < arma; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Coefficients are held to an absolute difference and standard errors to a relative one.
        EXPECT_NEAR(fit.parameters[k].value, r.estimates[k], 1e-4) << "coefficient " << i + 1;
        EXPECT_LT(relative(fit.parameters[k].stdErr, r.stdErrs[k]), 1e-3) << "standard error " << i + 1;
      }
      if (r.constant) {
        // The tolerance works out to a tenth of the mean's standard error: with a standard error
        // of 0.15 it is 1e-4 · 0.15 / 1e-3 = 0.015.
        EXPECT_NEAR(fit.average, r.estimates.back(), 1e-4 * r.stdErrs.back() / 1e-3) << "mean";
        // The mean's own standard error, from the same covariance.
        ArimaModel again = preparedFor(r);
        // For cssMl the second model first goes through the whole fit, so the direct ml call below
        // works on the state that fit leaves. For ml it works on a model that was only prepared.
        if (method == FitMethod::cssMl) {
          fitByExactLikelihood(again, method, false, report);
        }
        const ExactFit exact = fitExactLikelihood(again, FitMethod::ml, false, report);
        const auto k = static_cast<std::size_t>(again.paramCount);
        // The covariance is a k × k matrix in one flat array, so its last element, k·k − 1, is the
        // variance of the last parameter, the mean. With k = 2 that is index 3.
        EXPECT_LT(relative(std::sqrt(exact.covariance[k * k - 1]), r.stdErrs.back()), 1e-3) << "mean's standard error";
        EXPECT_NEAR(exact.mean, fit.average, 1e-6 * std::fabs(fit.average) + 1e-9);
      }
      EXPECT_LT(relative(fit.logLikelihood, r.logLikelihood), 1e-6);
      EXPECT_NEAR(fit.aic, r.aic, 1e-6 * std::fabs(r.aic) + 1e-6);
      EXPECT_NEAR(fit.bic, r.bic, 1e-6 * std::fabs(r.bic) + 1e-6);
      // The variance divides by the number of observations, with no deduction for estimated
      // parameters. The tolerance leaves room for rounding only.
      EXPECT_NEAR(fit.variance, fit.rss / model.obsCount, 1e-15 * fit.variance);
    }
  }
}

// Coefficients, mean and innovation variance are all R's, so only the forecast recursion and its
// error variances are compared, without the spread of two optimisers.
TEST(ExactForecast, EqualsRsPredictForTheSameCoefficients) {
  for (const ExactReference& r : exactReferences()) {
    SCOPED_TRACE(std::string(r.name));
    ArimaModel model = preparedFor(r);
    setCoefficients(model, r.estimates);
    // setCoefficients does not build this polynomial, so it has to be built after the coefficients
    // are in place.
    buildForecastPolynomial(model);
    // Without a constant R has no mean estimate, and the level is the centre found when the series
    // was prepared.
    const double mean = r.constant ? r.estimates.back() : model.centre;
    const RealVector series = testing::toVector(r.series);
    const ForecastPath path = exactForecastPath(model, mean, series, model.obsCount, 12, r.sigma2);
    ASSERT_EQ(path.forecast.size(), 12u);
    for (std::size_t h = 0; h < 12; ++h) {
      EXPECT_LT(relative(path.forecast[h], r.forecasts[h]), 1e-8) << "lead " << h + 1;
      EXPECT_LT(relative(path.stdErr[h], r.forecastStdErrs[h]), 1e-8) << "lead " << h + 1;
    }
  }
}

TEST(ExactLikelihood, EstimatesDoNotDependOnTheLevel) {
  for (const ExactReference& r : exactReferences()) {
    // Only undifferenced, unlogged models with a constant qualify. Without a constant no parameter
    // can take up the shift, differencing removes it, and a logarithm turns it into a different
    // series.
    if (!r.constant || !r.dif.empty() || r.logarithm) continue;
    SCOPED_TRACE(std::string(r.name));
    SilentReportSink report;
    ArimaModel base = preparedFor(r);
    const FitSummary reference = fitByExactLikelihood(base, FitMethod::cssMl, false, report);
    for (const double shift : {1e4, 1e6}) {
      ArimaModel shifted = preparedFor(r, shift);
      const FitSummary fit = fitByExactLikelihood(shifted, FitMethod::cssMl, false, report);
      ASSERT_EQ(fit.fitStatus, FitStatus::ok);
      // The loop stops before the last parameter, the constant, whose level is compared through
      // the average below.
      for (std::size_t i = 0; i + 1 < fit.parameters.size(); ++i) {
        EXPECT_NEAR(fit.parameters[i].value, reference.parameters[i].value, 1e-6) << "shift " << shift;
        EXPECT_NEAR(fit.parameters[i].stdErr, reference.parameters[i].stdErr, 1e-5) << "shift " << shift;
      }
      // The allowance grows with the shift: 1e-8 · 1e6 = 0.01 at the larger one, on top of a small
      // fraction of the standard error.
      EXPECT_NEAR(fit.average - shift, reference.average, 1e-6 * reference.parameters.back().stdErr + 1e-8 * shift);
      EXPECT_NEAR(fit.logLikelihood, reference.logLikelihood, 1e-7 * std::fabs(reference.logLikelihood));
    }
  }
}

TEST(ExactLikelihood, RefusesANonStationaryStartAndNonStationaryCoefficients) {
  const ExactReference& r = exactReferences().front();  // lh, AR (1), constant
  ArimaModel model = preparedFor(r);
  // φ = 1.2 puts the root of 1 − 1.2z at about 0.83, inside the unit circle, so no stationary
  // starting state exists. The second value is the mean.
  setCoefficients(model, {1.2, 2.4});
  EXPECT_FALSE(exactLikelihoodAt(model).defined);
  RecordingReportSink report;
  // fitExactLikelihood starts from the parameters already in the model, even for cssMl, so the bad
  // start set above reaches it.
  const ExactFit fit = fitExactLikelihood(model, FitMethod::cssMl, false, report);
  EXPECT_EQ(fit.status, FitStatus::notStationaryStart);
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(report.lines[0].text, fitFailedLine);
  EXPECT_EQ(report.lines[1].text, notStationaryStartLine);
  // A refused fit leaves the caller's coefficient as it was.
  EXPECT_DOUBLE_EQ(model.params[1].value, 1.2);
}

// (1 − 2z)(1 − 0.5z) = 1 − 2.5z + z² has the root 0.5 inside the unit circle: its twin is
// (1 − 0.5z)², 1 − z + 0.25z²; one lag: θ becomes 1/θ; an invertible operator stays.
TEST(MaInversion, MovesRootsInsideTheUnitCircleToTheirReciprocals) {
  // The vector holds θ of 1 − θ₁z − θ₂z², so {2.5, −1.0} stands for 1 − 2.5z + z². The result
  // replaces it in place, and the return value tells whether a root was moved.
  std::vector<double> theta{2.5, -1.0};
  ASSERT_TRUE(invertOperatorRoots(theta));
  EXPECT_NEAR(theta[0], 1.0, 1e-12);
  EXPECT_NEAR(theta[1], -0.25, 1e-12);
  std::vector<double> one{-1.25};
  ASSERT_TRUE(invertOperatorRoots(one));
  EXPECT_DOUBLE_EQ(one[0], -0.8);
  std::vector<double> invertible{0.4, 0.2, 0.0};
  EXPECT_FALSE(invertOperatorRoots(invertible));
  // Exact equality: an operator that needs no change is not rewritten, and its trailing zero is
  // kept.
  EXPECT_EQ(invertible, (std::vector<double>{0.4, 0.2, 0.0}));
  // Complex roots: 1 − 0.6z + 1.25z² has |roots| = 1/√1.25 < 1, its twin 1 − 0.48z + 0.8z².
  std::vector<double> pair{0.6, -1.25};
  ASSERT_TRUE(invertOperatorRoots(pair));
  // The twin reverses the coefficients and divides by 1.25: 0.6 / 1.25 = 0.48 and 1 / 1.25 = 0.8,
  // stored as −0.8 under the sign convention above.
  EXPECT_NEAR(pair[0], 0.48, 1e-12);
  EXPECT_NEAR(pair[1], -0.8, 1e-12);
}

// P = T·P·Tᵀ + R·Rᵀ for the stationary covariance of a seasonal ARMA model.
TEST(StationaryState, SolvesTheLyapunovEquation) {
  ArmaCoefficients arma;
  arma.phi = {0.5, -0.2, 0.0, 0.3};
  // Here θ enters with a plus sign, as the vector R below shows, unlike the operator 1 − θz of the
  // inversion test.
  arma.theta = {0.4, 0.0, -0.25};
  StationaryStateWork work;
  std::vector<double> P;
  ASSERT_TRUE(stationaryCovariance(arma, work, P));
  const std::int32_t r = stateDimension(arma);
  // The state needs max(p, q + 1) elements: with p = 4 and q = 3 both give 4.
  ASSERT_EQ(r, 4);
  const auto at = [&](std::int32_t i, std::int32_t j) { return P[static_cast<std::size_t>(i * r + j)]; };
  const auto phi = [&](std::int32_t i) { return i < 4 ? arma.phi[static_cast<std::size_t>(i)] : 0.0; };
  const std::vector<double> R{1.0, 0.4, 0.0, -0.25};
  for (std::int32_t i = 0; i < r; ++i) {
    for (std::int32_t j = 0; j < r; ++j) {
      // (T·P·Tᵀ)[i][j] = φ_iφ_jP00 + φ_iP[0][j+1] + φ_jP[i+1][0] + P[i+1][j+1].
      double tpt = phi(i) * phi(j) * at(0, 0);
      // The shifted index runs off the end in the last row or column, where the transition matrix
      // has only its φ entry, so the term is dropped.
      if (j + 1 < r) tpt += phi(i) * at(0, j + 1);
      if (i + 1 < r) tpt += phi(j) * at(i + 1, 0);
      if (i + 1 < r && j + 1 < r) tpt += at(i + 1, j + 1);
      EXPECT_NEAR(at(i, j), tpt + R[static_cast<std::size_t>(i)] * R[static_cast<std::size_t>(j)], 1e-13);
    }
  }
  // 1 − 0.5z − 0.6z² is 1 at z = 0 and −0.1 at z = 1, so it crosses zero in between.
  arma.phi = {0.5, 0.6};  // a root inside the unit circle
  EXPECT_FALSE(stationaryCovariance(arma, work, P));
}

TEST(ExactLikelihood, MethodLinesAndLikelihoodLines) {
  EXPECT_EQ(methodLine(FitMethod::css), "");
  EXPECT_EQ(methodLine(FitMethod::ml), "EXACT MAXIMUM LIKELIHOOD.\n");
  FitSummary fit;
  EXPECT_TRUE(likelihoodLines(fit, {}).empty());
  fit.method = FitMethod::ml;
  fit.logLikelihood = 244.696487;
  // The figures fit together for K = 2 and N = 131: −2 · 244.696487 + 2 · 3 = −483.392974, and
  // with 3 · ln 131 in place of 6 the BIC is −474.767382.
  fit.aic = -483.392974;
  fit.bic = -474.767382;
  const std::vector<std::string> lines = likelihoodLines(fit, {});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "LOG-LIKELIHOOD                          : 244.696487");
  EXPECT_EQ(lines[1], "AIC = -2 LOG L + 2(K + 1)               : -483.392974");
  EXPECT_EQ(lines[2], "BIC = -2 LOG L + (K + 1) LN(N)          : -474.767382");
}

// Results to Excel: the estimation table of an exact fit names the method and carries the
// log-likelihood, AIC and BIC beside the other summary figures.
TEST(ExactLikelihood, EstimationTableCarriesTheLikelihood) {
  const ExactReference& r = exactReferences()[9];  // the log airline model
  // The case is picked by position, so its name is checked in case the reference list is
  // reordered.
  ASSERT_EQ(r.name, "logAirline");
  const RealVector y = testing::toVector(r.series);
  EstimationPanelValues panel;
  panel.model = panelOf(r);
  panel.method = FitMethod::ml;
  panel.residualLagsText = "3";
  RecordingMessageSink messages;
  const ResultsTable table =
      buildEstimationTable(panel, SeriesInput{y, static_cast<std::int32_t>(r.series.size()), "A1:A144"}, messages);
  ASSERT_EQ(table.status, CommandStatus::completed);
  // Finds the first cell whose text equals the label and returns the value of the next cell in
  // storage order, or nullptr if there is none. This relies on each figure being stored directly
  // after its label.
  const auto valueRight = [&](const std::string& label) -> const CellValue* {
    for (std::size_t i = 0; i + 1 < table.cells.size(); ++i) {
      const auto* text = std::get_if<std::string>(&table.cells[i].value);
      if (text != nullptr && *text == label) return &table.cells[i + 1].value;
    }
    return nullptr;
  };
  const CellValue* method = valueRight("METHOD");
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(std::get<std::string>(*method), "ml");
  const CellValue* logLik = valueRight("LOG-LIKELIHOOD");
  ASSERT_NE(logLik, nullptr);
  EXPECT_NEAR(std::get<double>(*logLik), r.logLikelihood, 1e-6 * std::fabs(r.logLikelihood));
  const CellValue* aic = valueRight("AIC");
  ASSERT_NE(aic, nullptr);
  EXPECT_NEAR(std::get<double>(*aic), r.aic, 1e-5);
  EXPECT_NE(valueRight("BIC"), nullptr);
}

// The default grid on the log airline series with the exact likelihood: every fitted model's AIC
// and BIC equal R's arima "ML" fit of it (exact_selection.R), and the ranking follows the AIC. The
// models whose MA roots end on the unit circle are left out as not invertible, as in the
// conditional selection (R ranks them).
TEST(ExactSelection, EveryModelsCriteriaEqualRsAndTheRankingFollowsThem) {
  const RealVector y = testing::toVector(testing::readDataColumn("airline-passengers.csv", 1));
  SelectionRequest request;
  request.dif = {{1}, {12}};
  request.logarithm = true;
  request.constant = false;
  request.method = FitMethod::ml;
  const SelectionResult result = selectModels(SeriesInput{y, static_cast<std::int32_t>(y.size()), ""}, request);
  ASSERT_EQ(result.models.size(), 64u);
  std::size_t compared = 0;
  for (const reference::ExactSelectionReference& r : reference::exactSelectionReferences()) {
    for (const CandidateModel& m : result.models) {
      // Models are paired by their orders, so the comparison does not depend on the sequence of
      // either list.
      if (m.orders != ModelOrders{r.ar, r.ma, r.seasonalAr, r.seasonalMa}) continue;
      SCOPED_TRACE(m.arText + " " + m.maText);
      ASSERT_TRUE(m.fitted);
      EXPECT_NEAR(m.aic, r.aic, 1e-5);
      EXPECT_NEAR(m.bic, r.bic, 1e-5);
      EXPECT_TRUE(m.verdict == ModelVerdict::ranked || m.verdict == ModelVerdict::notInvertible);
      ++compared;
    }
  }
  // A reference with no matching model would pass the loop unnoticed; the count exposes it.
  EXPECT_EQ(compared, 64u);
  for (std::size_t i = 1; i < result.ranking.size(); ++i) {
    // ranking holds indices into models, not the models themselves, and equal AICs may stand in
    // either order.
    EXPECT_LE(result.models[static_cast<std::size_t>(result.ranking[i - 1])].aic,
              result.models[static_cast<std::size_t>(result.ranking[i])].aic);
  }
  const CandidateModel& best = result.models[static_cast<std::size_t>(result.ranking.front())];
  EXPECT_EQ(best.arText, "(1,2)");
  EXPECT_EQ(best.maText, "(1,2,3)(12)");
}

}  // namespace
}  // namespace orlenta::arima
