// The Box-Jenkins window's panels as the commands read them: the boxes' texts exactly as typed
// and the check boxes' states.
#pragma once

#include <string>
#include <string_view>

#include "arima/fit_method.hpp"
#include "arima/series_input.hpp"

namespace orlenta::arima {

// What the back-forecast box, the lag boxes and the number of forecasts hold when the window opens.
inline constexpr std::string_view backcastDefault = "0";
inline constexpr std::string_view lagsDefault = "24";
inline constexpr std::string_view horizonDefault = "12";

// The model boxes of the estimation or the forecast panel.
struct ModelPanelTexts {
  std::string arText{};
  std::string difText{};
  std::string maText{};
  bool constant = true;
  bool logarithm = false;
  std::string backcastText{backcastDefault};
};

// Identification panel: the differencing, the logarithm and the number of lags.
struct IdentificationPanelValues {
  std::string differencingText{};
  bool logarithm = false;
  std::string lagsText{lagsDefault};
};

// Estimation panel: the model and the number of residual lags.
struct EstimationPanelValues {
  ModelPanelTexts model;
  std::string residualLagsText{lagsDefault};
  FitMethod method = FitMethod::css;  // the "Method" choice
  // The "Best start" check box: fit from the order selection's starts (nested_start_fit.hpp)
  // instead of 0.1 for every coefficient.
  bool automaticStart = false;
};

// Forecast panel: the model, whether the estimation panel's model is used instead, the number of
// forecasts and the forecast origin.
struct ForecastPanelValues {
  ModelPanelTexts model;
  bool useLastEstimated = false;            // "Use last Estimated": read the model from the estimation panel
  std::string horizonText{horizonDefault};  // the number of forecasts
  std::string originText = "NOBS";          // "Start at", the forecast origin (the window sets it to nobs)
  FitMethod method = FitMethod::css;        // the "Method" choice
};

// Box names used in the commands' refusal messages (the labels beside the boxes).
inline constexpr std::string_view residualLagsBoxName = "Residual Lags";
inline constexpr std::string_view horizonBoxName = "Number of forecasts";
inline constexpr std::string_view originBoxName = "Start at";

}  // namespace orlenta::arima
