#include "toolkit/text/format.hpp"
