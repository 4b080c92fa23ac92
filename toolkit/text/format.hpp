// printf-style formatting of reports, titles and readouts ("%8.2f", "%6D", "%8.5E", "%S").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "toolkit/text/locale_settings.hpp"

namespace orlenta::text {

// A format that does not match its arguments (unknown letter, missing or extra argument,
// a number for %s or a text for %d/%f/%e/%g).
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using FormatArg = std::variant<std::int64_t, double, std::string>;

// Conversions: %d (integer), %f (fixed), %e (scientific: precision = significant digits,
// exponent sign and at least three digits), %g (general), %s (text), %%; letters in either
// case; optional "-" flag (left align), width (minimum, padded with blanks) and precision.
// - %d takes integer arguments only (a double is an error); precision = minimum digits
//   ("%.3d" of 7 is "007"). There is no zero flag: "%02d" is width 2 padded with blanks.
// - %f, %e and %g take doubles and integers (integers are written from their exact digits).
//   Defaults: %f two decimals, %e and %g fifteen significant digits. %g is the general form
//   of formatGeneral with precision significant digits.
// - %s takes texts only; precision = maximum characters.
// - Numbers are rounded from their exact binary value, half away from zero: "%.2f" of 0.125
//   is "0.13", of 2.675 (just below 2.675) "2.67". A value that rounds to zero has no minus
//   sign. NaN and infinities are "NAN", "INF", "-INF" in the field. There is no length
//   limit on the result; widths and precisions above 100000 are a FormatError.
// - The decimal separator of %f, %e and %g is settings.decimalSeparator.
std::string formatText(std::string_view format, std::initializer_list<FormatArg> args,
                       const LocaleSettings& settings = {});

}  // namespace orlenta::text
