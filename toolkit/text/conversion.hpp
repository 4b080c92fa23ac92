// Strict string-to-number conversion of dialog fields, with the toolkit's standard error texts.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "numeric/refusal.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::text {

// what() is "'TEXT' is not a valid integer value" or "'TEXT' is not a valid floating point value".
class ConversionError : public Refusal {
 public:
  using Refusal::Refusal;
};

// Optional blanks (spaces, tabs), optional sign, decimal digits, optional blanks; must fit in 32 bits.
std::int32_t strToInt(std::string_view text);

// Optional blanks, optional sign, digits with the locale's decimal separator, optional exponent,
// optional blanks; finite results only ("1e999" fails, "1e-999" is 0). The separator is the
// only point accepted: with a comma separator "1.5" fails.
double strToFloat(std::string_view text, const LocaleSettings& settings = {});

}  // namespace orlenta::text
