#include "app/pictures/forecast_input.hpp"

#include <string>

#include "app/pictures/model_texts.hpp"

namespace orlenta::pictures {

ForecastPictureInput forecastPictureInput(const app::Workspace& workspace, const RealVector& workSeries,
                                          const arima::ForecastResult& result, const ForecastModelTexts& model) {
  ForecastPictureInput input;
  input.observations = workSeries.span();
  const bool dated = workspace.columnCount >= 2 && workspace.nobs >= 1 && workspace.dates.size() >= workspace.nobs;
  if (dated) input.dates = workspace.dates.span().first(static_cast<std::size_t>(workspace.nobs));
  input.origin = result.origin;
  input.rows = result.rows;
  input.season = longestLag({model.ar, model.dif, model.ma});
  input.titleLines = forecastTitle("Forecasts of " + workspace.address + " from case " + std::to_string(result.origin) +
                                   modelCaption(model.ar, model.dif, model.ma, model.logarithm));
  return input;
}

}  // namespace orlenta::pictures
