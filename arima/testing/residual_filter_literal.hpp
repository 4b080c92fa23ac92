// The residual filter written as a plain loop over every lag and every pass (up to 41): the
// reference the tests compare filterResiduals with.
#pragma once

#include "arima/model.hpp"

namespace orlenta::arima {

// filterResiduals' preconditions and results, computed without skipping a lag or a pass; for
// finite values filterResiduals gives the same bits. Throws std::invalid_argument for a model
// that was not prepared or a shorter e.
void filterResidualsLiteral(ArimaModel& model, RealVector& e);

}  // namespace orlenta::arima
