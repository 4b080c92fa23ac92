#include "toolkit/text/locale_settings.hpp"
