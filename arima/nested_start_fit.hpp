// The automatic start of the estimate command: the order selection's multi-start scheme for one
// model.
#pragma once

#include <atomic>

#include "arima/model_definition.hpp"
#include "arima/multi_start_fit.hpp"
#include "arima/series_input.hpp"

namespace orlenta::arima {

// The scheme of multi_start_fit.hpp for one model: its nested models are those with the last lag
// of one AR or MA group (as typed) left out, each fitted from its own starts; the model then
// from its own starts and from theirs. For a model of the selection grid these are the grid's
// nested models, so the fit is the one the order selection ranks. model is prepared from definition
// and series and not fitted yet (as prepareArimaModel leaves it, paramCount >= 1); it and
// covariance are left as fitFromStarts leaves them. The cancel flag is checked between iterations.
MultiStartOutcome fitWithNestedStarts(ArimaModel& model, RealMatrix& covariance, const SeriesInput& series,
                                      const ModelDefinition& definition, const std::atomic<bool>* cancel = nullptr);

}  // namespace orlenta::arima
