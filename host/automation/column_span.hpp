// Column spans in A1 notation, as the `columns` member takes them: "A", "A:A", "b:f", "$B:$F".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace orlenta::host::automation {

// The last column A1 letters name: "XFD".
inline constexpr std::int32_t lastLetteredColumn = 16384;

// First and last column (1-based, in order); nullopt when the text is not a column span of at
// most three letters up to "XFD".
[[nodiscard]] std::optional<std::pair<std::int32_t, std::int32_t>> parseColumnSpan(std::string_view text);

}  // namespace orlenta::host::automation
