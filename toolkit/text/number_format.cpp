#include "toolkit/text/number_format.hpp"
