#include "cli/option_numbers.hpp"

#include "toolkit/text/conversion.hpp"

namespace orlenta::cli {

// Converts an option's number with the dialogs' string-to-integer conversion.
bool toInt(std::string_view option, std::string_view text, std::int32_t& out, std::string& error) {
  try {
    out = text::strToInt(text);
    return true;
  } catch (const text::ConversionError& e) {
    error = std::string(option) + ": " + e.what();
    return false;
  }
}

bool toFloat(std::string_view option, std::string_view text, double& out, std::string& error) {
  try {
    out = text::strToFloat(text, text::LocaleSettings{});
    return true;
  } catch (const text::ConversionError& e) {
    error = std::string(option) + ": " + e.what();
    return false;
  }
}

}  // namespace orlenta::cli
