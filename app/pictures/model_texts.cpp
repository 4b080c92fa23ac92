#include "app/pictures/model_texts.hpp"

#include <algorithm>
#include <cctype>

namespace orlenta::pictures {

std::int32_t longestLag(std::initializer_list<std::string_view> texts) {
  std::int32_t longest = 0;
  for (const std::string_view text : texts) {
    std::int32_t number = 0;
    for (const char ch : text) {
      number = std::isdigit(static_cast<unsigned char>(ch)) != 0 ? std::min(number * 10 + (ch - '0'), 100000) : 0;
      longest = std::max(longest, number);
    }
  }
  return longest;
}

std::string modelCaption(std::string_view ar, std::string_view dif, std::string_view ma, bool logarithm) {
  std::string text;
  const auto part = [&text](const char* name, std::string_view value) {
    if (!value.empty()) (text += "  ").append(name).append(" ").append(value);
  };
  part("AR", ar);
  part("DIF", dif);
  part("MA", ma);
  if (logarithm) text += "  LOG";
  return text;
}

}  // namespace orlenta::pictures
