// The host's reading of numeric text: a plain decimal number, optionally signed, with an
// optional exponent and surrounding blanks. Nothing else (no "nan", "inf", hex or thousands
// separators) counts, and a number that does not fit a finite double stays text.
#pragma once

#include <optional>
#include <string_view>

namespace orlenta::host {

[[nodiscard]] std::optional<double> parseNumericText(std::string_view text);

}  // namespace orlenta::host
