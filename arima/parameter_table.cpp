// The parameter table and residual summary of a fit.
#include "arima/parameter_table.hpp"

#include <cmath>
#include <vector>

#include "arima/constant_term.hpp"
#include "arima/operator_stability.hpp"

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

}  // namespace orlenta::arima
