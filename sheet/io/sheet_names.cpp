#include "sheet/io/sheet_names.hpp"

#include <cctype>
#include <set>
#include <stdexcept>

#include "sheet/io/format_problem.hpp"
#include "sheet/io/text_decoding.hpp"

namespace orlenta::sheet::io {
namespace {

constexpr std::string_view forbiddenCharacters = "[]:*?/\\";

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Length in UTF-16 units, the way the spreadsheet counts a name's characters.
std::size_t utf16Length(std::string_view text) {
  std::size_t length = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) length += byte >= 0xF0 ? 2 : 1;
  }
  return length;
}

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

std::optional<std::string> sheetNameProblem(std::string_view name) {
  const std::string quoted = "the sheet name '" + std::string(name) + "'";
  if (name.empty()) return "a sheet has an empty name, which XLSX cannot hold";
  if (!isValidUtf8(name)) return "a sheet name holds bytes that are not UTF-8 text, which XLSX cannot hold";
  if (utf16Length(name) > maxSheetNameLength)
    return quoted + " is longer than " + std::to_string(maxSheetNameLength) + " characters, which XLSX cannot hold";
  for (char c : name) {
    if (forbiddenCharacters.find(c) != std::string_view::npos)
      return quoted + " holds the character '" + std::string(1, c) + "', which XLSX cannot hold";
    if (isControl(c)) return quoted + " holds a control character, which XLSX cannot hold";
  }
  if (name.front() == '\'' || name.back() == '\'')
    return quoted + " begins or ends with an apostrophe, which XLSX cannot hold";
  if (lowered(name) == "history") return quoted + " is reserved in XLSX";
  return std::nullopt;
}

std::optional<std::string> sheetNamesProblem(const std::vector<std::string>& names) {
  std::set<std::string> seen;
  for (const std::string& name : names) {
    if (auto problem = sheetNameProblem(name)) return problem;
    if (!seen.insert(lowered(name)).second)
      return "two sheets are named '" + name + "' (ignoring case), which XLSX cannot hold";
  }
  return std::nullopt;
}

std::string sanitizeSheetName(std::string_view text) {
  std::string name;
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t sequence = 1;
    if (byte >= 0xC0) {
      while (i + sequence < text.size() && (static_cast<unsigned char>(text[i + sequence]) & 0xC0) == 0x80) ++sequence;
    }
    const std::size_t units = byte >= 0xF0 ? 2 : 1;
    if (length + units > maxSheetNameLength) break;
    const char c = text[i];
    if (sequence == 1 && (forbiddenCharacters.find(c) != std::string_view::npos || isControl(c)))
      name += '_';
    else
      name.append(text.substr(i, sequence));
    length += units;
    i += sequence;
  }
  while (!name.empty() && name.front() == '\'') name.erase(0, 1);
  while (!name.empty() && name.back() == '\'') name.pop_back();
  if (name.empty()) return "Sheet1";
  if (lowered(name) == "history") return name + "_";
  return name;
}

Sheet& appendFileSheet(Workbook& workbook, const std::string& name) {
  if (name.empty()) throw FormatProblem("a sheet of the file has no name");
  if (workbook.findSheet(name)) throw FormatProblem("the file has two sheets named '" + name + "'");
  return workbook.sheet(workbook.appendSheet(name));
}

}  // namespace orlenta::sheet::io
