#include "host/automation/error_texts.hpp"

namespace orlenta::host::automation::texts {

std::string cellOutsideSheet(std::int32_t row, std::int32_t column) {
  return "Cells(" + std::to_string(row) + ", " + std::to_string(column) + ") lies outside the sheet";
}

std::string cellOutsideSheet(const Variant& row, const Variant& column, std::string_view rangeAddress) {
  return "Cells(" + describe(row) + ", " + describe(column) + ") of " + std::string(rangeAddress) +
         " lies outside the sheet";
}

std::string notAColumnReference(std::string_view text) {
  return "columns: \"" + std::string(text) + "\" is not a column reference such as \"B:F\"";
}

std::string noColumn(std::int32_t column) { return "columns: no column " + std::to_string(column); }

std::string selectFailed(std::string_view rangeAddress) {
  return "Select failed: the range " + std::string(rangeAddress) + " is not on the active sheet";
}

std::string textIsNotANumber(std::string_view cellAddress, std::string_view text) {
  return "Type mismatch: cell " + std::string(cellAddress) + " holds the text \"" + std::string(text) +
         "\", which is not a number";
}

std::string booleanIsNotANumber(std::string_view cellAddress, bool value) {
  return "Type mismatch: cell " + std::string(cellAddress) + " holds the boolean " + (value ? "TRUE" : "FALSE") +
         ", which is not a number";
}

std::string errorIsNotANumber(std::string_view cellAddress, std::string_view errorLiteral) {
  if (errorLiteral.empty()) return "Type mismatch: cell " + std::string(cellAddress) + " holds an error value";
  return "Type mismatch: cell " + std::string(cellAddress) + " holds the error value " + std::string(errorLiteral);
}

}  // namespace orlenta::host::automation::texts
