// The forecast fan's input from a workspace, for the Box-Jenkins window and the batch tool alike.
#pragma once

#include <string_view>

#include "app/pictures/forecast_picture.hpp"
#include "app/workspace.hpp"
#include "arima/reports/forecast_report.hpp"
#include "numeric/arrays.hpp"

namespace orlenta::pictures {

// The model's texts as the forecast was made from them.
struct ForecastModelTexts {
  std::string_view ar;
  std::string_view dif;
  std::string_view ma;
  bool logarithm = false;
};

// The fan of `result`, forecast on workSeries (the workspace's plotted series): the observations,
// the workspace's dates when it has a date column, the origin and rows, the model's longest lag as
// the season, and the title naming the selection, the origin and the model. The input refers to
// workSeries, the workspace and result, which must outlive it.
ForecastPictureInput forecastPictureInput(const app::Workspace& workspace, const RealVector& workSeries,
                                          const arima::ForecastResult& result, const ForecastModelTexts& model);

}  // namespace orlenta::pictures
