// Picture formats ("####.00", "#,##0.###", "0.0000", quoted literals), date formats of day
// serials ("M/d/yy", "mm/dd/yy"), and the shortest general form of a double.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/text/locale_settings.hpp"

namespace orlenta::text {

// The value through a picture: '0' a digit always shown, '#' a digit shown when significant,
// ',' in the integer part turns on thousands grouping, '.' the decimal point, "..." literal
// text. Rounds half away from zero.
std::string formatPicture(std::string_view picture, double value, const LocaleSettings& settings = {});

// A day serial counted from 30 December 1899 (fraction = time of day) through a date format:
// d, dd, M/m, MM/mm, yy, yyyy, with the other characters as they stand.
std::string formatDate(std::string_view dateFormat, double serial);

// The shortest text that reads back as the value, with at most 15 significant digits ("3.5").
std::string formatGeneral(double value, const LocaleSettings& settings = {});

}  // namespace orlenta::text
