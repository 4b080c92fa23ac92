// model
#include "arima/model.hpp"
