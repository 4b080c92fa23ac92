// The Box-Jenkins model record, its parameter table and its lag groups.
#pragma once

#include <cstdint>

#include "numeric/arrays.hpp"

namespace orlenta::arima {

// One estimated coefficient.
struct ModelParam {
  std::int32_t factor = 0;  // 1-based AR or MA group of the coefficient
  char kind = ' ';          // 'A' autoregressive, 'M' moving average (unset for the constant)
  std::int32_t lag = 0;     // the lag as typed
  double value = 0.0;       // current value; 0.1 when the model is prepared
};

// One parenthesised group of a lag text.
struct LagFactor {
  std::int32_t lagCount = 0;  // lags in the group
  IntVector lags;             // the lags in the order typed (room fixed at creation)
  RealVector coefs;           // coefs[i] belongs to lags[i]
  // AR and MA groups: the largest lag. Differencing groups: the degree of the product of
  // (1 - B^L) over the nonzero lags, i.e. their sum. -100 when the group has no lag.
  std::int32_t degree = 0;
};

using ParamTable = RecordArray<ModelParam>;
using LagList = RecordArray<LagFactor>;

// Capacities of the lag lists (identification uses the differencing capacity too).
inline constexpr std::int32_t difFactorCapacity = 3;
inline constexpr std::int32_t difLagCapacity = 5;
inline constexpr std::int32_t armaFactorCapacity = 5;
inline constexpr std::int32_t armaLagCapacity = 12;
inline constexpr std::int32_t coefCapacity = 12;
inline constexpr std::int32_t noLagDegree = -100;

// Largest back-forecast length and the starting value of every coefficient.
inline constexpr std::int64_t maxBackcastLength = 100000;
inline constexpr double startingParamValue = 0.1;

void allocParamTable(ParamTable& table, std::int64_t n);
void allocLagList(LagList& list, std::int64_t n);
// A list of `factors` groups, each with `lagRoom` lags and coefCapacity coefficients, all zero.
LagList makeLagList(std::int32_t factors, std::int32_t lagRoom);
inline LagList makeDifferencingLagList() { return makeLagList(difFactorCapacity, difLagCapacity); }
inline LagList makeCoefficientLagList() { return makeLagList(armaFactorCapacity, armaLagCapacity); }

// The model record. It owns every vector (RAII); series, backResiduals and residuals have
// obsCount + backcastLength elements once prepared.
struct ArimaModel {
  // Working series, newest first, less `centre`; back-forecasts after obsCount.
  RealVector series;
  RealVector source;           // caller's chronological copy; transformed in place by prepare
  RealVector backResiduals;    // residual-filter work vector
  std::int32_t extLength = 0;  // obsCount + back-forecast positions in use
  std::int32_t obsCount = 0;   // set by the caller to the series length, lowered by differencing
  ParamTable params;           // AR, then MA, then the constant
  std::int32_t paramCount = 0;
  std::int32_t arParamCount = 0;
  std::int32_t maParamCount = 0;
  std::int32_t backcastLength = 0;
  std::int32_t firstResidual = 0;
  RealVector residuals;  // residuals of the last filter run, newest first
  double rss = 0.0;
  std::int32_t iterationCount = 0;  // iterations made by the last marquardtFit
  std::int32_t hasConstant = 0;
  double mean = 0.0;  // mean of the differenced series before centring
  // What was subtracted from the working series: the mean, or 0 for a model without constant on a
  // differenced series (no drift). The constant parameter belongs to the centred series.
  double centre = 0.0;
  std::int32_t arFactorCount = 0;
  std::int32_t maFactorCount = 0;
  LagList difFactors;
  std::int32_t difFactorCount = 0;
  RealVector forecastPoly;  // AR operator times differencing operator (buildForecastPolynomial)
  std::int32_t forecastDegree = 0;
  LagList arFactors;
  LagList maFactors;
  std::int32_t arOrder = 0;   // P
  std::int32_t maOrder = 0;   // Q
  std::int32_t difOrder = 0;  // D, the sum of the nonzero differencing lags
  std::int32_t logTransform = 0;
  RealVector armaPoly;  // expanded AR in 1..P, expanded MA in P+1..P+Q

  // Scratch of the polynomial products, so that a filter run allocates nothing
  // (max(P, Q) + 1 elements each once prepared).
  RealVector polyProduct;
  RealVector polyFactor;

  // Lags k at which armaPoly's AR (and MA) coefficient can be nonzero given the groups' lags,
  // ascending; the filter skips the others. Set by prepareArimaModel.
  IntVector arTerms;
  std::int32_t arTermCount = 0;
  IntVector maTerms;
  std::int32_t maTermCount = 0;
  // backcastLength + 1 elements: the filter's trial extension of the next pass.
  RealVector extensionScratch;
};

// Starts a record from the series in chronological order: source = copy of y[1..n], obsCount = n.
ArimaModel makeArimaModel(const RealVector& y, std::int32_t n);

}  // namespace orlenta::arima
