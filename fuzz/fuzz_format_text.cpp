// The printf-style formatter with a fuzzed format and up to three fuzzed arguments.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "toolkit/text/format.hpp"

namespace {

orlenta::text::FormatArg argument(orlenta::fuzz::FuzzInput& input) {
  switch (input.take<std::uint8_t>() % 3) {
    case 0:
      return input.take<std::int64_t>();
    case 1:
      return input.take<double>();
    default:
      return input.text();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orlenta::text;
  orlenta::fuzz::FuzzInput input(data, size);
  const auto count = input.take<std::uint8_t>() % 4;
  LocaleSettings settings;
  if (input.take<std::uint8_t>() % 2 == 1) settings.decimalSeparator = ',';
  const FormatArg a = argument(input);
  const FormatArg b = argument(input);
  const FormatArg c = argument(input);
  const std::string format(input.rest());
  try {
    switch (count) {
      case 0:
        (void)formatText(format, {}, settings);
        break;
      case 1:
        (void)formatText(format, {a}, settings);
        break;
      case 2:
        (void)formatText(format, {a, b}, settings);
        break;
      default:
        (void)formatText(format, {a, b, c}, settings);
    }
  } catch (const FormatError&) {
  }
  return 0;
}
