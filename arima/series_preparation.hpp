// Turning a typed model and a series into a prepared ArimaModel, and the shared series transforms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "arima/model.hpp"

namespace orlenta::arima {

// A model panel as typed (estimation panel ARED/DIFED/MAED/cstok/LOGOK/NBF, or the forecast
// panel Edit7/Edit8/Edit9/CheckBox3/CheckBox4/Edit10).
// What the back-forecast box holds when the window opens.
inline constexpr std::string_view backcastDefault = "0";

struct ModelPanelTexts {
  std::string arText{};
  std::string difText{};
  std::string maText{};
  bool constant = true;
  bool logarithm = false;
  std::string backcastText{backcastDefault};
};

// Box names used in refusal messages (the labels beside the boxes on both panels).
inline constexpr std::string_view arBoxName = "AR";
inline constexpr std::string_view difBoxName = "DIF";
inline constexpr std::string_view maBoxName = "MA";
inline constexpr std::string_view backcastBoxName = "BckFrcst";

// Prepares model (made by makeArimaModel: source and obsCount set, every other field zero):
// reverses source to newest first, reads the back-forecast length (|integer|, 64-bit absolute
// value), takes logs, parses and applies the differencing (a group is the product of (1 - B^L)
// over its nonzero lags), fills series (less its mean, except without constant on a differenced
// series; the amount is `centre`), parses AR and MA, lays out
// the parameter table (AR, MA, constant; every value 0.1) and creates armaPoly.
// Throws, in this order of the steps: orlenta::text::ConversionError for a back-forecast text
// that is not an integer; ModelError for a back-forecast length above 100,000, for logarithms
// of a value <= 0 (logFailureMessage), for a differencing text the parser refuses or that leaves
// fewer than 2 observations, for AR/MA texts the parser refuses, and for an AR
// or MA order at or above the effective number of observations. A model with no parameter is
// not refused here (paramCount = 0; the commands decide).
void prepareArimaModel(ArimaModel& model, const ModelPanelTexts& panel);

// y[i] = ln y[i] for i = 1..n; throws ModelError(logFailureMessage), y untouched, when a value
// is at or below 0 (or not a number).
void takeLogarithms(RealVector& y, std::int32_t n);

// Sum of the nonzero lags of groups 1..groupCount.
std::int64_t differencingLagSum(const LagList& list, std::int32_t groupCount);

// Differencing of a chronological series in place, as identification does it: for each group and
// each nonzero lag d in order, y[j] = y[j + d] - y[j] for j = 1..n - d, n lowered by d.
// Returns the new n. The caller has checked differencingLagSum < n.
std::int32_t differenceChronological(RealVector& y, std::int32_t n, const LagList& list, std::int32_t groupCount);

}  // namespace orlenta::arima
