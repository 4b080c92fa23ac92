// marquardt
#include "arima/marquardt.hpp"
