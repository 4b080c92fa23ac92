#include "sheet/io/csv_reader.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "sheet/io/date_serial.hpp"
#include "sheet/io/format_problem.hpp"
#include "sheet/io/number_formats.hpp"
#include "sheet/io/sheet_names.hpp"
#include "sheet/io/text_decoding.hpp"

namespace orlenta::sheet::io {
namespace {

constexpr std::array<char, 3> candidates = {'\t', ';', ','};  // in order of preference
constexpr std::size_t sampleRecords = 64;

std::string_view trimmed(std::string_view text, char separator) {
  auto blank = [separator](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The whole text as a finite number; a leading '+' is allowed.
std::optional<double> wholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The cell a field stands for; nullopt for an empty field.
std::optional<Cell> fieldCell(std::string_view field, char separator) {
  if (field.empty()) return std::nullopt;
  const std::string_view core = trimmed(field, separator);
  if (!core.empty() && core.front() <= '9') {
    if (auto number = wholeNumber(core)) return Cell::ofNumber(*number);
    // A decimal comma, as in "1234,5", where the comma is not the separator.
    if (separator != ',') {
      const std::size_t comma = core.find(',');
      if (comma != std::string_view::npos && core.find(',', comma + 1) == std::string_view::npos &&
          core.find('.') == std::string_view::npos) {
        std::string pointed(core);
        pointed[comma] = '.';
        if (comma > 0 && comma + 1 < pointed.size()) {
          if (auto number = wholeNumber(pointed)) return Cell::ofNumber(*number);
        }
      }
    }
    if (auto date = parseIsoDateTime(core)) {
      const std::string_view format = !date->hasTime     ? isoDateFormat
                                      : date->hasSeconds ? isoDateTimeFormat
                                                         : isoDateMinuteFormat;
      return Cell::ofNumber(date->serial, std::string(format));
    }
  }
  return Cell::ofText(std::string(field));
}

}  // namespace

char detectSeparator(std::string_view text) {
  // Count each candidate outside quotes in the first records.
  std::array<std::vector<std::size_t>, candidates.size()> counts;
  std::array<std::size_t, candidates.size()> current{};
  bool quoted = false;
  bool recordHasText = false;
  std::size_t records = 0;
  auto endRecord = [&] {
    if (recordHasText) {
      for (std::size_t k = 0; k < candidates.size(); ++k) counts[k].push_back(current[k]);
      ++records;
    }
    current.fill(0);
    recordHasText = false;
  };
  for (std::size_t i = 0; i < text.size() && records < sampleRecords; ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      recordHasText = true;
    } else if (!quoted && (c == '\n' || c == '\r')) {
      endRecord();
    } else {
      recordHasText = true;
      if (!quoted) {
        for (std::size_t k = 0; k < candidates.size(); ++k)
          if (c == candidates[k]) ++current[k];
      }
    }
  }
  endRecord();
  // A candidate found the same number of times in every record wins; else the one in most records.
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const auto& seen = counts[k];
    bool consistent = !seen.empty() && seen.front() > 0;
    for (std::size_t n : seen) consistent = consistent && n == seen.front();
    if (consistent) return candidates[k];
  }
  std::size_t best = candidates.size() - 1;
  std::size_t bestRecords = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    std::size_t withIt = 0;
    for (std::size_t n : counts[k]) withIt += n > 0 ? 1 : 0;
    if (withIt > bestRecords) {
      best = k;
      bestRecords = withIt;
    }
  }
  return candidates[best];
}

Workbook readCsv(std::string_view bytes, const std::string& sheetName, const ExpansionLimits& limits) {
  ExpansionBudget budget(limits);
  std::string text = decodeText(bytes);
  budget.take(text.size());
  // A first line "sep=;" names the separator, as spreadsheet exports write it.
  char separator = 0;
  if (text.size() >= 5 && text.compare(0, 4, "sep=") == 0 && (text.size() == 5 || text[5] == '\n' || text[5] == '\r')) {
    separator = text[4];
    std::size_t skip = 5;
    if (skip < text.size() && text[skip] == '\r') ++skip;
    if (skip < text.size() && text[skip] == '\n') ++skip;
    text.erase(0, skip);
  } else {
    separator = detectSeparator(text);
  }
  Workbook workbook;
  workbook.removeAllSheets();
  Sheet& sheet = appendFileSheet(workbook, sheetName);
  workbook.setActiveSheet(0);

  std::int64_t row = 1;
  std::int64_t column = 1;
  std::int64_t line = 1;  // physical line, for messages
  std::string unquoted;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    std::string_view field;
    std::size_t j = i;
    if (text[i] == '"') {
      unquoted.clear();
      const std::int64_t startLine = line;
      j = i + 1;
      for (;;) {
        const std::size_t quote = text.find('"', j);
        if (quote == std::string::npos)
          throw FormatProblem("a quoted field that starts on line " + std::to_string(startLine) + " never ends");
        unquoted.append(text, j, quote - j);
        for (std::size_t k = j; k < quote; ++k) line += text[k] == '\n' ? 1 : 0;
        if (quote + 1 < n && text[quote + 1] == '"') {
          unquoted += '"';
          j = quote + 2;
        } else {
          j = quote + 1;
          break;
        }
      }
      // Text after the closing quote belongs to the field, as spreadsheets read it.
      const std::size_t rest = j;
      while (j < n && text[j] != separator && text[j] != '\n' && text[j] != '\r') ++j;
      unquoted.append(text, rest, j - rest);
      field = unquoted;
    } else {
      while (j < n && text[j] != separator && text[j] != '\n' && text[j] != '\r') ++j;
      field = std::string_view(text).substr(i, j - i);
    }
    if (auto cell = fieldCell(field, separator)) {
      if (column > maxColumns)
        throw FormatProblem("line " + std::to_string(line) + " has more than " + std::to_string(maxColumns) +
                            " columns");
      if (row > maxRows) throw FormatProblem("the file has more than " + std::to_string(maxRows) + " rows");
      budget.storeCell(sheet, {static_cast<std::int32_t>(row), static_cast<std::int32_t>(column)}, std::move(*cell));
    }
    if (j >= n) break;
    if (text[j] == separator) {
      ++column;
      i = j + 1;
      continue;
    }
    // A line ends with LF, CRLF or a lone CR.
    i = j + 1;
    if (text[j] == '\r' && i < n && text[i] == '\n') ++i;
    ++row;
    ++line;
    column = 1;
  }
  return workbook;
}

}  // namespace orlenta::sheet::io
