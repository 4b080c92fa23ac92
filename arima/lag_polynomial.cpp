// lag_polynomial
#include "arima/lag_polynomial.hpp"
