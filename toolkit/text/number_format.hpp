// Picture formats ("####.00", "#,##0.###", "0.0000", quoted literals), date formats of day
// serials ("M/d/yy", "mm/dd/yy"), and the shortest general form of a double.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/text/locale_settings.hpp"

namespace orlenta::text {

// The value through a picture, as spreadsheet cells and chart axes show numbers:
// - '0' a digit always shown, '#' a digit shown when significant (a leading zero at a '#' is
//   dropped unless a '0' stands left of it), so "####" of 0 is "" and "#.000" of 0.5 ".500";
//   integer digits beyond the picture's slots are all shown.
// - ',' anywhere before the point turns on thousands grouping with settings.thousandsSeparator.
// - The first '.' is the point, written as settings.decimalSeparator; after it the '0's are
//   decimals always shown and the '#'s decimals shown when not trailing zeros. The point is
//   left out when no decimal follows it ("#,##0.###" of 2 is "2").
// - "..." and '...' are literal text, a backslash makes the next character literal, every
//   other character stands as it is (so 'E' and '%' have no special meaning here).
// - Up to three sections split by ';': positive;negative;zero. The negative section is
//   written without a sign; without it a negative number gets a leading '-', except when it
//   rounds to zero. An empty picture gives formatGeneral.
// - Rounding is half away from zero from the exact value; NaN and infinities give "NAN",
//   "INF" and "-INF".
std::string formatPicture(std::string_view picture, double value, const LocaleSettings& settings = {});

// A day serial counted from 30 December 1899 (fraction = time of day) through a date format:
// d, dd, M/m, MM/mm, yy, yyyy (letters in either case: this formatter has no time tokens),
// with ddd/dddd and MMM/MMMM as English day and month names, "..." literal text and the
// other characters as they stand. As for OLE Automation dates, the day is the serial's
// integer part whatever its sign: -1 and -1.25 are both 29 December 1899. NaN, infinities and
// serials beyond a billion days give "".
std::string formatDate(std::string_view dateFormat, double serial);

// The shortest text of the value rounded to 15 significant digits, in the spreadsheet's
// general style: plain ("3.5", "0.1", "-7.25", "123456789012345") when the value is at least
// 1e-5 and has at most 15 integer digits, otherwise scientific with the exponent's sign and
// at least two digits ("1E+20", "1.25E-07"); settings.decimalSeparator as the point.
std::string formatGeneral(double value, const LocaleSettings& settings = {});

}  // namespace orlenta::text
