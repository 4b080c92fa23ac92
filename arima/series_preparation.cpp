// Preparing a model: reversal, logarithms, differencing, centring, parameter table.
#include "arima/series_preparation.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "arima/lag_parser.hpp"
#include "arima/model_error.hpp"
#include "transform/logarithm.hpp"

namespace orlenta::arima {
namespace {

[[noreturn]] void refuse(std::string_view boxName, const std::string& reason) {
  throw ModelError("Box " + std::string(boxName) + " : " + reason);
}

void reverseRange(RealVector& v, std::int32_t n) {
  if (n >= 2) std::reverse(v.data(), v.data() + n);
}

// Degrees of AR or MA groups (largest lag) and their sum, refused at or above obsCount.
std::int32_t layOutDegrees(LagList& factors, std::int32_t count, std::int32_t obsCount, std::string_view boxName,
                           std::string_view orderName) {
  std::int64_t order = 0;
  for (std::int32_t k = 1; k <= count; ++k) {
    LagFactor& factor = factors[k];
    std::int32_t degree = noLagDegree;
    for (std::int32_t i = 1; i <= factor.lagCount; ++i) degree = std::max(degree, factor.lags[i]);
    factor.degree = degree;
    order += degree;
  }
  if (order >= obsCount) {
    refuse(boxName, "the " + std::string(orderName) + " order (" + std::to_string(order) +
                        ") must be below the number of observations after differencing (" + std::to_string(obsCount) +
                        ")");
  }
  return static_cast<std::int32_t>(order);
}

std::int32_t countLags(const LagList& factors, std::int32_t count) {
  std::int32_t lags = 0;
  for (std::int32_t k = 1; k <= count; ++k) lags += factors[k].lagCount;
  return lags;
}

// The next records of the table for the groups' lags; returns the next index.
std::int32_t fillParams(ParamTable& params, std::int32_t next, const LagList& factors, std::int32_t count, char kind) {
  for (std::int32_t k = 1; k <= count; ++k) {
    const LagFactor& factor = factors[k];
    for (std::int32_t i = 1; i <= factor.lagCount; ++i) {
      ModelParam& param = params[next++];
      param.factor = k;
      param.kind = kind;
      param.lag = factor.lags[i];
      param.value = startingParamValue;
    }
  }
  return next;
}

// Lags 1..order that appear in the product of the groups' operators, ascending.
std::int32_t productTerms(const LagList& factors, std::int32_t count, std::int32_t order, IntVector& terms) {
  std::vector<char> present(static_cast<std::size_t>(order) + 1, 0);
  present[0] = 1;
  std::int32_t reach = 0;
  for (std::int32_t k = 1; k <= count; ++k) {
    const LagFactor& factor = factors[k];
    for (std::int32_t p = reach; p >= 0; --p) {
      if (!present[static_cast<std::size_t>(p)]) continue;
      for (std::int32_t i = 1; i <= factor.lagCount; ++i) present[static_cast<std::size_t>(p + factor.lags[i])] = 1;
    }
    reach += factor.degree;
  }
  std::int32_t termCount = 0;
  for (std::int32_t p = 1; p <= order; ++p) termCount += present[static_cast<std::size_t>(p)];
  allocIntVector(terms, termCount);
  std::int32_t next = 0;
  for (std::int32_t p = 1; p <= order; ++p) {
    if (present[static_cast<std::size_t>(p)]) terms[++next] = p;
  }
  return termCount;
}

enum class SeriesOrder { oldestFirst, newestFirst };

// One difference at lag d (the newer value minus the older) of y[1..n] in place; the result
// fills y[1..n - d].
void differenceOnce(RealVector& y, std::int32_t n, std::int32_t d, SeriesOrder order) {
  if (order == SeriesOrder::oldestFirst) {
    for (std::int32_t j = 1; j <= n - d; ++j) y[j] = y[j + d] - y[j];
  } else {
    for (std::int32_t j = 1; j <= n - d; ++j) y[j] = y[j] - y[j + d];
  }
}

}  // namespace

void checkLogarithms(const RealVector& y, std::int32_t n) {
  for (std::int32_t i = 1; i <= n; ++i) {
    if (!(y[i] > 0.0)) throw ModelError(logFailureMessage);
  }
}

void takeLogarithms(RealVector& y, std::int32_t n) {
  checkLogarithms(y, n);
  for (std::int32_t i = 1; i <= n; ++i) y[i] = std::log(y[i]);
}

std::int64_t differencingLagSum(const LagList& list, std::int32_t groupCount) {
  std::int64_t sum = 0;
  for (std::int32_t k = 1; k <= groupCount; ++k) {
    const LagFactor& factor = list[k];
    for (std::int32_t i = 1; i <= factor.lagCount; ++i) sum += factor.lags[i];
  }
  return sum;
}

void checkBackcastLength(std::int64_t length) {
  if (length < 0) refuse(backcastBoxName, "the back-forecast length must not be negative");
  if (length > maxBackcastLength) {
    refuse(backcastBoxName, "the back-forecast length must not exceed " + std::to_string(maxBackcastLength));
  }
}

std::int64_t differencingLagSum(const LagGroups& groups) {
  std::int64_t sum = 0;
  for (const std::vector<std::int32_t>& group : groups) {
    for (const std::int32_t lag : group) sum += lag;
  }
  return sum;
}

void checkDifferencingLength(const LagGroups& dif, std::int32_t n) {
  if (differencingLagSum(dif) > std::int64_t{n} - 2) {
    refuse(difBoxName, "the differencing leaves fewer than 2 observations of the " + std::to_string(n));
  }
}

std::int32_t differenceChronological(RealVector& y, std::int32_t n, const LagList& list, std::int32_t groupCount) {
  for (std::int32_t k = 1; k <= groupCount; ++k) {
    const LagFactor& factor = list[k];
    for (std::int32_t i = 1; i <= factor.lagCount; ++i) {
      const std::int32_t d = factor.lags[i];
      if (d == 0 || n - d <= 0) continue;
      differenceOnce(y, n, d, SeriesOrder::oldestFirst);
      n -= d;
    }
  }
  return n;
}

void prepareArimaModel(ArimaModel& model, const ModelDefinition& definition) {
  if (model.obsCount < 1 || model.source.size() < model.obsCount) {
    throw ModelError("No observations to estimate the model on");
  }
  reverseRange(model.source, model.obsCount);

  model.difFactors = makeDifferencingLagList();
  model.arFactors = makeCoefficientLagList();
  model.maFactors = makeCoefficientLagList();

  model.paramCount = 0;
  model.rss = 0.0;
  checkBackcastLength(definition.backcastLength);
  model.backcastLength = static_cast<std::int32_t>(definition.backcastLength);

  model.hasConstant = definition.constant ? 1 : 0;
  model.paramCount = model.hasConstant;

  model.logTransform = definition.logarithm ? 1 : 0;
  if (definition.logarithm) takeLogarithms(model.source, model.obsCount);

  model.difFactorCount = fillLagList(definition.dif, model.difFactors, LagTextKind::differencing, difBoxName);
  checkDifferencingLength(definition.dif, model.obsCount);
  model.difOrder = 0;
  for (std::int32_t k = 1; k <= model.difFactorCount; ++k) {
    LagFactor& factor = model.difFactors[k];
    std::int32_t degree = 0;
    for (std::int32_t i = 1; i <= factor.lagCount; ++i) {
      const std::int32_t lag = factor.lags[i];
      if (lag == 0) continue;
      factor.coefs[i] = 1.0;
      differenceOnce(model.source, model.obsCount, lag, SeriesOrder::newestFirst);
      model.obsCount -= lag;
      degree += lag;
    }
    factor.degree = degree > 0 ? degree : noLagDegree;
    model.difOrder += degree;
  }

  const std::int32_t n = model.obsCount;
  model.extLength = n + model.backcastLength;
  allocRealVector(model.backResiduals, model.extLength);
  allocRealVector(model.series, model.extLength);
  allocRealVector(model.residuals, model.extLength);
  copyVector(model.series, model.source, 1, n);

  double sum = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) sum += model.series[i];
  model.mean = sum / n;
  // Centred, the constant is nearly orthogonal to the AR terms and the fit does not depend on the
  // level. Without a constant a differenced series is fitted as it is: no drift.
  model.centre = (model.hasConstant == 1 || model.difOrder == 0) ? model.mean : 0.0;
  for (std::int32_t i = 1; i <= n; ++i) model.series[i] -= model.centre;

  model.arFactorCount = fillLagList(definition.ar, model.arFactors, LagTextKind::coefficients, arBoxName);
  model.maFactorCount = fillLagList(definition.ma, model.maFactors, LagTextKind::coefficients, maBoxName);
  model.arOrder = layOutDegrees(model.arFactors, model.arFactorCount, n, arBoxName, "AR");
  model.maOrder = layOutDegrees(model.maFactors, model.maFactorCount, n, maBoxName, "MA");

  model.arParamCount = countLags(model.arFactors, model.arFactorCount);
  model.maParamCount = countLags(model.maFactors, model.maFactorCount);
  model.paramCount = model.hasConstant + model.arParamCount + model.maParamCount;

  allocParamTable(model.params, model.paramCount);
  std::int32_t next = fillParams(model.params, 1, model.arFactors, model.arFactorCount, 'A');
  fillParams(model.params, next, model.maFactors, model.maFactorCount, 'M');
  if (model.hasConstant == 1) model.params[model.paramCount].value = startingParamValue;

  allocRealVector(model.armaPoly, static_cast<std::int64_t>(model.arOrder) + model.maOrder);
  const std::int32_t scratch = std::max(model.arOrder, model.maOrder) + 1;
  allocRealVector(model.polyProduct, scratch);
  allocRealVector(model.polyFactor, scratch);
  model.arTermCount = productTerms(model.arFactors, model.arFactorCount, model.arOrder, model.arTerms);
  model.maTermCount = productTerms(model.maFactors, model.maFactorCount, model.maOrder, model.maTerms);
  allocRealVector(model.extensionScratch, static_cast<std::int64_t>(model.backcastLength) + 1);
}

}  // namespace orlenta::arima
