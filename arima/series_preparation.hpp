// Turning a model and a series into a prepared ArimaModel, and the shared series transforms.
#pragma once

#include <cstdint>
#include <string_view>

#include "arima/model.hpp"
#include "arima/model_definition.hpp"

namespace orlenta::arima {

// The names the refusals give the model's parts (the labels beside the boxes that hold them).
inline constexpr std::string_view arBoxName = "AR";
inline constexpr std::string_view difBoxName = "DIF";
inline constexpr std::string_view maBoxName = "MA";
inline constexpr std::string_view backcastBoxName = "BckFrcst";

// Prepares model (made by makeArimaModel: source and obsCount set, every other field zero) for
// definition: reverses source to newest first, takes logs, applies the differencing (a group is the
// product of (1 - B^L) over its nonzero lags), fills series (less its mean, except without
// constant on a differenced series; the amount is `centre`), lays out the AR and MA groups and
// the parameter table (AR, MA, constant; every value 0.1) and creates armaPoly.
// Throws ModelError, in this order of the steps: a back-forecast length outside 0..100,000;
// logarithms of a value <= 0 (logFailureMessage); differencing groups fillLagList refuses or that
// leave fewer than 2 observations; AR or MA groups fillLagList refuses; an AR or MA order at or
// above the effective number of observations. A model with no parameter is not refused here
// (paramCount = 0; the commands decide).
void prepareArimaModel(ArimaModel& model, const ModelDefinition& definition);

// Steps of prepareArimaModel's refusals, for readers of the boxes' texts that refuse in its
// order before they read the boxes that come next: a back-forecast length outside 0..100,000
// (Box BckFrcst); a value of y[1..n] at or below 0, for logarithms (logFailureMessage);
// differencing that leaves fewer than 2 of n observations (Box DIF).
void checkBackcastLength(std::int64_t length);
void checkLogarithms(const RealVector& y, std::int32_t n);
void checkDifferencingLength(const LagGroups& dif, std::int32_t n);

// y[i] = ln y[i] for i = 1..n; throws ModelError(logFailureMessage), y untouched, when a value
// is at or below 0 (or not a number).
void takeLogarithms(RealVector& y, std::int32_t n);

// Sum of the nonzero lags of groups 1..groupCount (of all the groups).
std::int64_t differencingLagSum(const LagList& list, std::int32_t groupCount);
std::int64_t differencingLagSum(const LagGroups& groups);

// Differencing of a chronological series in place, as identification does it: for each group and
// each nonzero lag d in order, y[j] = y[j + d] - y[j] for j = 1..n - d, n lowered by d.
// Returns the new n. The caller has checked differencingLagSum < n.
std::int32_t differenceChronological(RealVector& y, std::int32_t n, const LagList& list, std::int32_t groupCount);

}  // namespace orlenta::arima
