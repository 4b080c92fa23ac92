// Parameter table and residual summary lines.
#include "arima/parameter_table.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "arima/constant_term.hpp"
#include "arima/likelihood_report.hpp"
#include "arima/operator_stability.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {

namespace {

// gᵀ·C·g over rows and columns 1..k.
double quadraticForm(const RealMatrix& covariance, const std::vector<double>& g) {
  double sum = 0.0;
  const auto k = static_cast<std::int32_t>(g.size());
  for (std::int32_t i = 1; i <= k; ++i) {
    for (std::int32_t j = 1; j <= k; ++j) {
      sum += g[static_cast<std::size_t>(i - 1)] * covariance(i, j) * g[static_cast<std::size_t>(j - 1)];
    }
  }
  return sum;
}

}  // namespace

FitSummary summariseFit(const ArimaModel& model, const RealMatrix& covariance, FitStatus fitStatus,
                        std::int32_t observationCount) {
  FitSummary fit;
  fit.fitStatus = fitStatus;
  fit.hasConstant = model.hasConstant == 1;
  fit.rss = model.rss;
  fit.observationCount = observationCount;
  fit.obsCount = model.obsCount;
  fit.extLength = model.extLength;
  fit.iterations = model.iterationCount;
  fit.variance = model.rss / observationCount;
  fit.standardDeviation = std::sqrt(fit.variance);

  std::int32_t arNumber = 0;
  std::int32_t maNumber = 0;
  for (std::int32_t i = 1; i <= model.paramCount; ++i) {
    const ModelParam& param = model.params[i];
    ParameterEstimate row;
    row.value = param.value;
    row.stdErr = std::sqrt(covariance(i, i) * fit.variance);
    row.tStat = row.value / row.stdErr;
    if (i <= model.arParamCount) {
      row.kind = 'A';
      row.number = ++arNumber;
      row.factor = param.factor;
      row.lag = param.lag;
    } else if (i <= model.arParamCount + model.maParamCount) {
      row.kind = 'M';
      row.number = ++maNumber;
      row.factor = param.factor;
      row.lag = param.lag;
    }
    fit.parameters.push_back(row);
  }

  if (fit.hasConstant) {
    ParameterEstimate& c = fit.parameters.back();
    c.value = constantTerm(model);
    c.stdErr = std::sqrt(quadraticForm(covariance, constantTermGradient(model)) * fit.variance);
    c.tStat = c.value / c.stdErr;
    // The centre is the mean here: average = c' / (1 − Σφ) + mean.
    fit.average = model.params[model.paramCount].value / arOperatorAtOne(model) + model.centre;
  } else {
    fit.average = model.mean;
  }
  fit.arStationary = factorsOutsideUnitCircle(model.arFactors, model.arFactorCount);
  fit.maInvertible = factorsOutsideUnitCircle(model.maFactors, model.maFactorCount);
  return fit;
}

void appendParameterTable(ReportSink& report, const FitSummary& fit, std::string_view countLabel,
                          const text::LocaleSettings& locale) {
  report.appendLine("  MODEL                         APPROX.                  LAG ");
  report.appendLine("PARAMETER     ESTIMATE          STD/ERR        T-STAT   ORDER");
  report.appendLine("---------     --------          -------        ------   -----");
  if (fit.hasConstant) {
    const ParameterEstimate& c = fit.parameters.back();
    report.appendLine(
        text::formatText("CONSTANT      %8.5f        %8.4f       %8.4f", {c.value, c.stdErr, c.tStat}, locale));
  } else {
    report.appendLine("CONSTANT      NOEST");
  }
  for (const char kind : {'A', 'M'}) {
    const char* format = kind == 'A' ? "AR(%D)         %8.5f        %8.4f       %8.4f      %d"
                                     : "MA(%D)         %8.5f        %8.4f       %8.4f      %d";
    for (const ParameterEstimate& row : fit.parameters) {
      if (row.kind != kind) continue;
      report.appendLine(text::formatText(
          format, {std::int64_t{row.number}, row.value, row.stdErr, row.tStat, std::int64_t{row.lag}}, locale));
    }
  }
  report.appendLine("");
  report.appendLine("ESTIMATED AVERAGE OF THE SERIE          : " + text::formatText("%8.4f", {fit.average}, locale));
  report.appendLine("RESIDUALS SUM OF SQUARES (INC. BCKFCST) : " + text::formatText("%5.6f", {fit.rss}, locale));
  report.appendLine("RESIDUALS STANDARD DEVIATION            : " +
                    text::formatText("%5.6f", {fit.standardDeviation}, locale));
  report.appendLine("RESIDUALS VARIANCE                      : " + text::formatText("%7.6f", {fit.variance}, locale));
  report.appendLine(std::string(countLabel) + text::formatText("%6d", {std::int64_t{fit.observationCount}}, locale));
  appendLikelihoodLines(report, fit, locale);
  const std::string warning = rootWarningLine(fit);
  if (!warning.empty()) report.appendLine(warning);
}

std::string rootWarningLine(const FitSummary& fit) {
  if (fit.arStationary && fit.maInvertible) return {};
  std::string parts;
  if (!fit.arStationary) parts = "THE AR PART IS NOT STATIONARY";
  if (!fit.maInvertible) parts += parts.empty() ? "THE MA PART IS NOT INVERTIBLE" : ", THE MA PART NOT INVERTIBLE";
  return "WARNING : " + parts + " (A ROOT ON OR INSIDE THE UNIT CIRCLE).";
}

}  // namespace orlenta::arima
