// Report lines and the summary of exact-likelihood fits.
#include "arima/likelihood_report.hpp"

#include <cmath>

#include "arima/constant_term.hpp"
#include "arima/lag_polynomial.hpp"
#include "arima/operator_stability.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {

std::string methodLine(FitMethod method) {
  switch (method) {
    case FitMethod::css:
      return {};
    case FitMethod::ml:
      return "EXACT MAXIMUM LIKELIHOOD.\n";
    case FitMethod::cssMl:
      return "EXACT MAXIMUM LIKELIHOOD, STARTED FROM CONDITIONAL LEAST SQUARES.\n";
  }
  return {};
}

void appendMethodLine(ReportSink& report, FitMethod method) {
  const std::string line = methodLine(method);
  if (!line.empty()) report.appendLine(line);
}

std::vector<std::string> likelihoodLines(const FitSummary& fit, const text::LocaleSettings& locale) {
  if (!isExactMethod(fit.method)) return {};
  return {"LOG-LIKELIHOOD                          : " + text::formatText("%5.6f", {fit.logLikelihood}, locale),
          "AIC = -2 LOG L + 2(K + 1)               : " + text::formatText("%5.6f", {fit.aic}, locale),
          "BIC = -2 LOG L + (K + 1) LN(N)          : " + text::formatText("%5.6f", {fit.bic}, locale)};
}

void appendLikelihoodLines(ReportSink& report, const FitSummary& fit, const text::LocaleSettings& locale) {
  for (const std::string& line : likelihoodLines(fit, locale)) report.appendLine(line);
}

FitSummary summariseExactFit(const ArimaModel& model, const ExactFit& fit, FitMethod method) {
  FitSummary summary;
  const std::int32_t k = model.paramCount;
  const std::int32_t n = model.obsCount;
  summary.fitStatus = fit.status;
  summary.method = method;
  summary.hasConstant = model.hasConstant == 1;
  summary.rss = fit.likelihood.sumSquares;
  summary.observationCount = n;
  summary.obsCount = n;
  summary.extLength = n;
  summary.iterations = fit.iterations;
  summary.variance = fit.likelihood.sigma2;
  summary.standardDeviation = std::sqrt(summary.variance);
  summary.logLikelihood = fit.likelihood.defined ? fit.likelihood.logLikelihood : std::nan("");
  summary.aic = -2.0 * summary.logLikelihood + 2.0 * (k + 1);
  summary.bic = -2.0 * summary.logLikelihood + (k + 1) * std::log(static_cast<double>(n));

  const bool haveCovariance = fit.covariance.size() == static_cast<std::size_t>(k) * static_cast<std::size_t>(k);
  const auto covariance = [&](std::int32_t i, std::int32_t j) {
    return haveCovariance ? fit.covariance[static_cast<std::size_t>((i - 1) * k + (j - 1))] : std::nan("");
  };
  std::int32_t arNumber = 0;
  std::int32_t maNumber = 0;
  for (std::int32_t i = 1; i <= k; ++i) {
    const ModelParam& param = model.params[i];
    ParameterEstimate row;
    row.value = param.value;
    row.stdErr = std::sqrt(covariance(i, i));
    row.tStat = row.value / row.stdErr;
    if (i <= model.arParamCount) {
      row.kind = 'A';
      row.number = ++arNumber;
    } else if (i <= model.arParamCount + model.maParamCount) {
      row.kind = 'M';
      row.number = ++maNumber;
    }
    if (row.kind != 'C') {
      row.factor = param.factor;
      row.lag = param.lag;
    }
    summary.parameters.push_back(row);
  }
  if (summary.hasConstant) {
    // The constant (1 − Σφ)·μ: ∂/∂μ = 1 − Σφ, ∂/∂φ of group g = −μ·Π over the other groups.
    std::vector<double> gradient(static_cast<std::size_t>(k), 0.0);
    for (std::int32_t i = 1; i <= model.arParamCount; ++i) {
      double others = 1.0;
      for (std::int32_t g = 1; g <= model.arFactorCount; ++g) {
        if (g != model.params[i].factor) others *= arGroupAtOne(model, g);
      }
      gradient[static_cast<std::size_t>(i - 1)] = -fit.mean * others;
    }
    gradient.back() = arOperatorAtOne(model);
    double variance = 0.0;
    for (std::int32_t i = 1; i <= k; ++i) {
      for (std::int32_t j = 1; j <= k; ++j) {
        variance +=
            gradient[static_cast<std::size_t>(i - 1)] * covariance(i, j) * gradient[static_cast<std::size_t>(j - 1)];
      }
    }
    ParameterEstimate& c = summary.parameters.back();
    c.value = constantTerm(model);
    c.stdErr = std::sqrt(variance);
    c.tStat = c.value / c.stdErr;
  }
  summary.average = summary.hasConstant ? fit.mean : model.mean;
  summary.arStationary = factorsOutsideUnitCircle(model.arFactors, model.arFactorCount);
  summary.maInvertible = factorsOutsideUnitCircle(model.maFactors, model.maFactorCount);
  return summary;
}

FitSummary fitByExactLikelihood(ArimaModel& model, FitMethod method, bool printIterations, ReportSink& report,
                                const text::LocaleSettings& locale) {
  if (method == FitMethod::cssMl && model.paramCount > 0) {
    RealMatrix covariance;
    allocRealMatrix(covariance, model.paramCount, model.paramCount);
    if (printIterations) {
      report.appendLine("STARTING NON-LINEAR ITERATIONS...\n");
      report.appendLine("ITER#         OLD RSS          NEW RSS         LAMBDA\n");
    }
    marquardtFit(model, covariance, printIterations, report, locale);
  }
  if (printIterations) {
    if (method == FitMethod::ml) report.appendLine("STARTING NON-LINEAR ITERATIONS...\n");
    report.appendLine("EXACT LIKELIHOOD ITERATIONS...\n");
    report.appendLine("ITER#      OLD LOG-LIK      NEW LOG-LIK           STEP\n");
  }
  const ExactFit fit = fitExactLikelihood(model, method, printIterations, report, locale);
  return summariseExactFit(model, fit, method);
}

}  // namespace orlenta::arima
