// series_preparation
#include "arima/series_preparation.hpp"
