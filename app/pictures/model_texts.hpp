// What pictures take from a model's texts: the longest lag they name ("(1)(12)" names 12), as the
// season a forecast picture shows a few of, and the model as a title shows it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orlenta::pictures {

// The largest number written in any of the texts (capped at 100,000), 0 when there is none.
std::int32_t longestLag(std::initializer_list<std::string_view> texts);

// "  AR (1)  DIF (1)(12)  MA (12)  LOG", leaving out the empty texts (and LOG when off).
std::string modelCaption(std::string_view ar, std::string_view dif, std::string_view ma, bool logarithm);

}  // namespace orlenta::pictures
