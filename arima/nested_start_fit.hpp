// The automatic start of the estimate command: the order selection's multi-start scheme for one
// model.
#pragma once

#include <atomic>
#include <cstdint>

#include "arima/multi_start_fit.hpp"
#include "arima/panel_values.hpp"

namespace orlenta::arima {

// Lattices larger than this fit the model from the fixed and Hannan-Rissanen starts alone.
inline constexpr std::int64_t maxNestedModels = 4096;

// The model's AR and MA lag groups, each cut to a prefix of its lags as typed, make a lattice of
// nested models; for a model of the selection grid it is the grid below that model. Every member
// is fitted by the scheme (multi_start_fit.hpp), in order of its total number of lags, its warm
// starts from the members with one lag fewer in one group; the model itself is fitted last, and
// so gets the fit the order selection gives it. model is prepared from panel and series (as
// prepareArimaModel leaves it, paramCount >= 1); it and covariance are left as fitFromStarts
// leaves them. The cancel flag is checked between iterations.
MultiStartOutcome fitWithNestedStarts(ArimaModel& model, RealMatrix& covariance, const SeriesInput& series,
                                      const ModelPanelTexts& panel, const std::atomic<bool>* cancel = nullptr);

}  // namespace orlenta::arima
