#include "toolkit/text/conversion.hpp"
