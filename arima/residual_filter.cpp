// residual_filter
#include "arima/residual_filter.hpp"
