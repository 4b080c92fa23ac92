// The Box-Jenkins window's panels and workspace series as plain values, as the commands read them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "arima/series_preparation.hpp"
#include "numeric/arrays.hpp"

namespace orlenta::arima {

// The series the commands analyse: workSeries[1..nobs] in chronological order, and the address
// text of the selection it was read from.
struct SeriesInput {
  const RealVector& workSeries;
  std::int32_t nobs = 0;
  std::string_view address;
};

// What the lag boxes (Edit6, Edit1) and the number of forecasts (Edit2) hold when the window opens.
inline constexpr std::string_view lagsDefault = "24";
inline constexpr std::string_view horizonDefault = "12";

// Identification panel (IDPanel): the edit texts exactly as typed and the check-box state.
struct IdentificationPanelValues {
  std::string differencingText;       // Edit3
  bool logarithm = false;             // DIFIFLOG
  std::string lagsText{lagsDefault};  // Edit6
};

// Estimation panel (ESTPanel): ARED, DIFED, MAED, cstok, LOGOK, NBF, and Edit1.
struct EstimationPanelValues {
  ModelPanelTexts model;
  std::string residualLagsText{lagsDefault};  // Edit1
  // The "Best start" check box: fit from the order selection's starts (nested_start_fit.hpp)
  // instead of 0.1 for every coefficient.
  bool automaticStart = false;
};

// Forecast panel (FORPanel): Edit7, Edit8, Edit9, CheckBox3, CheckBox4, Edit10, CheckBox1, Edit2
// and Edit11.
struct ForecastPanelValues {
  ModelPanelTexts model;
  bool useLastEstimated = false;            // CheckBox1: read the model from the estimation panel
  std::string horizonText{horizonDefault};  // Edit2, the number of forecasts
  std::string originText = "NOBS";          // Edit11, the forecast origin (the window sets it to nobs)
};

// Box names used in the commands' refusal messages (the labels beside the boxes).
inline constexpr std::string_view differencingBoxName = "Difference(s) Factors";
inline constexpr std::string_view lagsBoxName = "Lags";
inline constexpr std::string_view residualLagsBoxName = "Residual Lags";
inline constexpr std::string_view horizonBoxName = "Number of forecasts";
inline constexpr std::string_view originBoxName = "Start at";

// Fixed user messages of the commands.
inline constexpr const char* noParameterMessage = "Model with No Parameter : Error!";
inline constexpr const char* noSeriesMessage = "No Range Selected!";

// How a command ended.
enum class CommandStatus {
  completed,  // the report (or table) is complete
  refused,    // a message was shown; the report keeps the lines the command had written
  abandoned,  // ended without a message (the forecast command swallows conversion errors)
};

}  // namespace orlenta::arima
