// Fixed, scientific and general texts of exact decimal numbers, shared by the formatters.
#pragma once

#include <string>

#include "toolkit/text/decimal_digits.hpp"

namespace orlenta::text {

// "NAN", "INF" or "-INF".
std::string nonFiniteText(double value);

// `decimals` digits after `decimalSeparator`, rounded half away from zero; no minus sign when
// the rounded value is zero.
std::string fixedText(const DecimalDigits& exact, int decimals, char decimalSeparator);

// `significant` digits (at least one), then "E", the exponent's sign and at least
// `minExponentDigits` digits: 1e-6 with five digits is "1.0000E-006".
std::string scientificText(const DecimalDigits& exact, int significant, char decimalSeparator, int minExponentDigits);

// At most `significant` digits without trailing zeros: plain when the value is at least 1e-5 and
// has at most `significant` integer digits, otherwise "1.5E+20" / "1E-07" (exponent sign, two digits).
std::string generalText(const DecimalDigits& exact, int significant, char decimalSeparator);

}  // namespace orlenta::text
