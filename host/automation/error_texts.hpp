// The error texts of the automation objects, the same for every host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/variant.hpp"

namespace orlenta::host::automation::texts {

inline constexpr std::string_view cellCannotHoldObject = "Type mismatch: a cell cannot hold an object";
inline constexpr std::string_view noSuchColumn = "columns: the sheet has no such column";

// Application's Cells(row, column) beyond the sheet.
[[nodiscard]] std::string cellOutsideSheet(std::int32_t row, std::int32_t column);
// A range's Cells(row, column), as the caller passed them, beyond the sheet.
[[nodiscard]] std::string cellOutsideSheet(const Variant& row, const Variant& column, std::string_view rangeAddress);
[[nodiscard]] std::string notAColumnReference(std::string_view text);
[[nodiscard]] std::string noColumn(std::int32_t column);
[[nodiscard]] std::string selectFailed(std::string_view rangeAddress);

// A cell's `Value` that is not a number.
[[nodiscard]] std::string textIsNotANumber(std::string_view cellAddress, std::string_view text);
[[nodiscard]] std::string booleanIsNotANumber(std::string_view cellAddress, bool value);
// errorLiteral may be empty when the host does not tell which error it is.
[[nodiscard]] std::string errorIsNotANumber(std::string_view cellAddress, std::string_view errorLiteral);

}  // namespace orlenta::host::automation::texts
