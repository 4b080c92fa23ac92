// The numbers of the batch tool's options, converted as the dialogs convert their boxes; a text
// that is no number gives "OPTION: message" in error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orlenta::cli {

bool toInt(std::string_view option, std::string_view text, std::int32_t& out, std::string& error);
// "." is the decimal point whatever the locale, so scripts are portable.
bool toFloat(std::string_view option, std::string_view text, double& out, std::string& error);

}  // namespace orlenta::cli
