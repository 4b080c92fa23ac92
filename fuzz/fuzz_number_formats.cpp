// Picture formats ("#,##0.00"), date formats ("yyyy-MM-dd") and the general form of any value.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "toolkit/text/number_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orlenta::text;
  orlenta::fuzz::FuzzInput input(data, size);
  const auto value = input.take<double>();
  LocaleSettings settings;
  if (input.take<std::uint8_t>() % 2 == 1) {
    settings.decimalSeparator = ',';
    settings.thousandsSeparator = '.';
  }
  const std::string format(input.rest());
  (void)formatPicture(format, value, settings);
  (void)formatDate(format, value);
  (void)formatGeneral(value, settings);
  return 0;
}
