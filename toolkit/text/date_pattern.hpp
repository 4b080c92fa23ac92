// Translation of a C library date format ("%m/%d/%Y") into the date tokens of formatDate.
#pragma once

#include <string>
#include <string_view>

namespace orlenta::text {

// "%d.%m.%Y" -> "dd.MM.yyyy"; letters of the text are quoted. A conversion with no date token
// (a time, a week number...) makes the result `fallback`.
std::string datePatternFromStrftime(std::string_view strftimeFormat, const std::string& fallback);

}  // namespace orlenta::text
