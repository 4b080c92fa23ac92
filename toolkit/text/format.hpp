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
// case; optional "-" flag, width and precision.
std::string formatText(std::string_view format, std::initializer_list<FormatArg> args,
                       const LocaleSettings& settings = {});

}  // namespace orlenta::text
