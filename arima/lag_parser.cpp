// lag_parser
#include "arima/lag_parser.hpp"
