#include <cmath>

#include "toolkit/text/decimal_digits.hpp"
#include "toolkit/text/number_format.hpp"
#include "toolkit/text/number_text.hpp"

namespace orlenta::text {

std::string formatGeneral(double value, const LocaleSettings& settings) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  return generalText(exactDigits(value), 15, settings.decimalSeparator);
}

}  // namespace orlenta::text
