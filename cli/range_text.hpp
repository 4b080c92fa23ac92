// Reading a range argument in A1 notation: the host's reader.
#pragma once

#include "sheet/range_text.hpp"

namespace orlenta::cli {

using sheet::parseRangeText;

}  // namespace orlenta::cli
