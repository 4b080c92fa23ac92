// The lag-list parser on any text, for both kinds of lists.
#include <cstdint>
#include <string_view>

#include "arima/lag_parser.hpp"
#include "arima/model_error.hpp"
#include "toolkit/text/conversion.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orlenta::arima;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool differencing : {false, true}) {
    LagList list = differencing ? makeDifferencingLagList() : makeCoefficientLagList();
    try {
      const std::int32_t groups =
          parseLagList(text, list, differencing ? LagTextKind::differencing : LagTextKind::coefficients, "AR");
      if (groups < 0 || groups > list.size()) __builtin_trap();
    } catch (const ModelError&) {
    } catch (const orlenta::text::ConversionError&) {
    }
  }
  return 0;
}
