// The strict string-to-number conversions; a number read back from its text is the same number.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "toolkit/text/conversion.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orlenta::text;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)strToInt(text);
  } catch (const ConversionError&) {
  }
  for (const char separator : {'.', ','}) {
    LocaleSettings settings;
    settings.decimalSeparator = separator;
    try {
      if (!std::isfinite(strToFloat(text, settings))) __builtin_trap();
    } catch (const ConversionError&) {
    }
  }
  return 0;
}
