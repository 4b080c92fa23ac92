// How a model is fitted: conditional least squares, exact maximum likelihood, or exact maximum
// likelihood started from the conditional fit.
#pragma once

#include <optional>
#include <string_view>

namespace orlenta::arima {

enum class FitMethod { css, ml, cssMl };

// "css", "ml", "css-ml": the names of the batch tool's --method and of the JSON.
constexpr std::string_view fitMethodName(FitMethod method) {
  switch (method) {
    case FitMethod::css:
      return "css";
    case FitMethod::ml:
      return "ml";
    case FitMethod::cssMl:
      return "css-ml";
  }
  return "css";
}

constexpr std::optional<FitMethod> fitMethodFromName(std::string_view name) {
  if (name == "css") return FitMethod::css;
  if (name == "ml") return FitMethod::ml;
  if (name == "css-ml") return FitMethod::cssMl;
  return std::nullopt;
}

constexpr bool isExactMethod(FitMethod method) { return method != FitMethod::css; }

}  // namespace orlenta::arima
