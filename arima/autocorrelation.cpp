// autocorrelation
#include "arima/autocorrelation.hpp"
